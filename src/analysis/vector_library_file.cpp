#include "vector_library_file.h"

#include "utf16_lines.h"

#include "platform/profile_store.h"
#include "platform/safe_write.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <array>

#ifndef TRACORA_DATA_DIR
#define TRACORA_DATA_DIR "/usr/local/share/tracora"
#endif

namespace {
// An old single-vector value held at most 100 characters with its terminator.
constexpr qsizetype kMaxLegacyLength = 99;

QStringView withoutTrailingSpaces(QStringView text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

void readFlags(QStringView field, VectorEntry& entry)
{
    if (field.size() < 2)
        return;
    entry.hidden = field[0] > u'0';
    const char16_t location = field[1].unicode();
    if (location >= u'0' && location <= u'9')
        entry.location = location - u'0' < kVectorLocationCount ? location - u'0' : kVectorAtEitherEnd;
}

void appendUtf16Le(QByteArray& bytes, QStringView text)
{
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
}

QString vectorLineText(const VectorEntry& entry)
{
    const bool knownLocation = entry.location >= 0 && entry.location < kVectorLocationCount;
    const int32_t location = knownLocation ? entry.location : kVectorAtEitherEnd;
    return entry.description + u';' + (entry.enabled ? u'1' : u'0') + QString::fromUtf8(entry.sequence)
           + u';' + QString::number(entry.id) + u';' + (entry.hidden ? u'1' : u'0')
           + QChar(char16_t(u'0' + location)) + u'\n';
}

std::optional<QString> usableLegacyValue(const LegacyVectorValue& value, const QString& name)
{
    const std::optional<QString> text = value(name);
    if (!text || text->isEmpty() || text->size() > kMaxLegacyLength || text->contains(QChar(0)))
        return std::nullopt;
    return text;
}
} // namespace

std::optional<VectorEntry> parseVectorLine(QStringView line)
{
    const QList<QStringView> fields = line.split(u';');
    if (fields.size() < 2)
        return std::nullopt;
    // The description is written as it stands, so one holding ";" has more
    // fields than the four of a full line: those before the last three are
    // all description.
    const qsizetype tail = fields.size() > 4 ? fields.size() - 3 : 1;
    qsizetype descriptionEnd = -1;
    for (qsizetype field = 0; field < tail; ++field)
        descriptionEnd = line.indexOf(u';', descriptionEnd + 1);
    VectorEntry entry;
    entry.description = withoutTrailingSpaces(line.first(descriptionEnd)).toString();
    const QStringView enabledAndSequence = fields[tail];
    entry.enabled = leadingDecimal(enabledAndSequence.toString()) != 0;
    entry.sequence = enabledAndSequence.isEmpty() ? QByteArray() : enabledAndSequence.sliced(1).toUtf8();
    entry.location = kVectorAtEitherEnd;
    if (fields.size() > tail + 1)
        entry.id = std::max(leadingDecimal(fields[tail + 1].toString()), -1);
    if (fields.size() > tail + 2)
        readFlags(fields[tail + 2], entry);
    return entry;
}

std::vector<VectorEntry> readVectorEntries(QIODevice& device)
{
    std::vector<VectorEntry> entries;
    readUtf16Lines(device, [&entries](QStringView line) {
        // A file edited by hand may have CR LF line ends; the CR would
        // otherwise end up in the last field, often the sequence.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (auto entry = parseVectorLine(line))
            entries.push_back(std::move(*entry));
        return true;
    });
    for (VectorEntry& entry : entries)
        if (entry.id < 0)
            entry.id = newVectorIdentifier(entry.description);
    return entries;
}

QByteArray vectorLibraryBytes(const std::vector<VectorEntry>& entries)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const VectorEntry& entry : entries)
        appendUtf16Le(bytes, vectorLineText(entry));
    return bytes;
}

QString vectorLibraryUserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tracora");
}

QStringList vectorLibraryProgramFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(TRACORA_DATA_DIR);
    return folders;
}

QStringList defaultVectorLibraryFolders()
{
    return QStringList{vectorLibraryUserFolder()} + vectorLibraryProgramFolders();
}

std::vector<VectorEntry> importLegacyVectors(const LegacyVectorValue& value)
{
    struct Kind {
        std::array<const char*, 3> names;
        const char* description;
        int32_t location;
    };
    static const std::array<Kind, 2> kinds{{
        {{"Vector5", "Vector51", "Vector52"}, "Vector5_%1", kVectorAt5Prime},
        {{"Vector3", "Vector31", "Vector32"}, "Vector3_%1", kVectorAt3Prime},
    }};
    std::vector<VectorEntry> entries;
    if (!value)
        return entries;
    for (const Kind& kind : kinds) {
        for (int k = 0; k < int(kind.names.size()); ++k) {
            const std::optional<QString> text = usableLegacyValue(value, QString::fromLatin1(kind.names[size_t(k)]));
            if (!text)
                continue;
            VectorEntry entry;
            entry.description = QString::fromLatin1(kind.description).arg(k);
            entry.enabled = true;
            entry.location = kind.location;
            entry.sequence = text->toUtf8();
            entry.id = newVectorIdentifier(entry.description);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

CVectorSeqs loadVectorLibrary(const QStringList& folders, const LegacyVectorValue& legacy)
{
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        QFile file(QDir(folder).filePath(QString::fromUtf16(kVectorLibraryFileName)));
        if (file.open(QIODevice::ReadOnly))
            return CVectorSeqs(readVectorEntries(file));
    }
    return CVectorSeqs(importLegacyVectors(legacy));
}

bool saveVectorLibrary(const CVectorSeqs& library, const QString& folder)
{
    if (folder.isEmpty() || !makeFolders(folder))
        return false;
    try {
        replaceFile(QDir(folder).filePath(QString::fromUtf16(kVectorLibraryFileName)),
                    vectorLibraryBytes(library.entries()));
    } catch (const CFileException&) {
        return false;
    }
    return true;
}
