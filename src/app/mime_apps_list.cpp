/*
 * Edits a desktop association file of key=value lines as a list of text lines, changing only the
 * one entry asked for inside the [Default Applications] section, so every other line is written
 * back as read. read loads the lines, defaults and setDefaults find the section and the entry
 * afresh on each call by scanning, and write saves the whole list at once.
 */
#include "mime_apps_list.h"

#include "platform/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Compared with trimmed lines, so indentation around the header is allowed but its case must
// match.
const QString defaultsSection = QStringLiteral("[Default Applications]");

bool isSectionHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// The key of a "key=value" line; empty for comments and other lines.
QString keyOf(const QString& line)
{
    if (line.trimmed().startsWith(QLatin1Char('#')))
        return {};
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // A line starting with '=' has no key; "text/plain = a.desktop;" gives "text/plain".
    return equals > 0 ? line.left(equals).trimmed() : QString();
}
} // namespace

std::optional<MimeAppsList> MimeAppsList::read(const QString& path)
{
    MimeAppsList list;
    QFile file(path);
    // A missing file starts an empty list, while one that exists but cannot be opened gives
    // nullopt.
    if (!file.exists())
        return list;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    list.m_lines = text.split(QLatin1Char('\n'));
    // Splitting "a\nb\n" yields "a", "b", ""; dropping the last empty part lets write, which ends
    // every line with '\n', give back the same text.
    if (!list.m_lines.isEmpty() && list.m_lines.last().isEmpty())
        list.m_lines.removeLast();
    return list;
}

qsizetype MimeAppsList::sectionStart() const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].trimmed() == defaultsSection)
            return i;
    }
    return -1;
}

qsizetype MimeAppsList::sectionEnd(qsizetype start) const
{
    // The end is exclusive: the next header's index or the line count.
    qsizetype end = start + 1;
    while (end < m_lines.size() && !isSectionHeader(m_lines[end]))
        ++end;
    return end;
}

qsizetype MimeAppsList::entryLine(const QString& mimeType) const
{
    const qsizetype start = sectionStart();
    if (start < 0)
        return -1;
    const qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (keyOf(m_lines[i]) == mimeType)
            return i;
    }
    return -1;
}

QStringList MimeAppsList::defaults(const QString& mimeType) const
{
    const qsizetype line = entryLine(mimeType);
    if (line < 0)
        return {};
    const QString& text = m_lines[line];
    // The value after the first '='; "a.desktop; b.desktop;" gives both ids trimmed, empty parts
    // skipped.
    const QString value = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    QStringList ids;
    for (const QString& id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids << id.trimmed();
    return ids;
}

void MimeAppsList::setDefaults(const QString& mimeType, const QStringList& desktopIds)
{
    const QString entry = mimeType + QLatin1Char('=') + desktopIds.join(QLatin1Char(';')) + QLatin1Char(';');
    const qsizetype line = entryLine(mimeType);
    if (line >= 0) {
        // An empty id list removes an existing entry; with no entry there is nothing to do.
        if (desktopIds.isEmpty())
            m_lines.removeAt(line);
        else
            m_lines[line] = entry;
        return;
    }
    if (desktopIds.isEmpty())
        return;
    qsizetype start = sectionStart();
    if (start < 0) {
        // A new section goes at the end, after a blank line unless the file is empty or already
        // ends blank.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << defaultsSection;
        start = m_lines.size() - 1;
    }
    // After the section's last entry, before the blank lines that part it from the next.
    qsizetype at = sectionEnd(start);
    // With header, "x=a;", "", "[Added Associations]" sectionEnd is 3 and the blank line moves the
    // entry to 2; for a section just appended the loop does not run and the entry is appended.
    while (at > start + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

bool MimeAppsList::write(const QString& path) const
{
    // A missing folder is created first; if that fails nothing is written and false is returned.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QByteArray bytes;
    for (const QString& line : m_lines)
        bytes += (line + QLatin1Char('\n')).toUtf8();
    // Other programs' associations live in this file too: a failed write
    // must leave it whole.
    try {
        replaceFile(path, bytes);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
