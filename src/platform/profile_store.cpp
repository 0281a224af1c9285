#include "profile_store.h"

#include "file_name.h"
#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>

#include <sys/stat.h>

namespace {
std::optional<QByteArray> fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Where QSettings reads nothing and cannot write: for a store without a
// working copy, which must never replace the file.
QString unusableFile()
{
    return QStringLiteral("/dev/null/Tracora.conf");
}

// A private folder for the working copy: in the temporary folder, else
// beside the file itself.
std::unique_ptr<QTemporaryDir> scratchFolder(const QString& path)
{
    auto scratch = std::make_unique<QTemporaryDir>();
    if (scratch->isValid())
        return scratch;
    return std::make_unique<QTemporaryDir>(QFileInfo(path).absolutePath() + QStringLiteral("/.Tracora-XXXXXX"));
}

// QSettings reports no failure when the end of its file could not be
// written, so what it wrote is read back (under a name of its own, which
// QSettings has not seen) and must hold exactly the values in memory.
bool readsBackAs(const QString& checkPath, const QByteArray& bytes, const QSettings& held)
{
    bool same = writeWhole(checkPath, bytes);
    if (same) {
        const QSettings check(checkPath, QSettings::IniFormat);
        QStringList keys = held.allKeys();
        QStringList found = check.allKeys();
        keys.sort();
        found.sort();
        same = keys == found && std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
                   return check.value(key) == held.value(key);
               });
    }
    QFile::remove(checkPath);
    return same;
}

// Private: a file that may hold a password.
constexpr unsigned kProfileMode = 0600;

bool isPrivateFile(const QString& path)
{
    struct stat info {};
    return ::stat(encodeFileName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & 07777) == kProfileMode;
}
} // namespace

QString CProfileStore::defaultPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Ornivale/Tracora.conf");
}

// QSettings writes its file itself, with no say in how; so it gets a copy
// in a private folder of its own, and flush() puts the result in place.
CProfileStore::CProfileStore(const QString& path) : m_path(path), m_scratch(scratchFolder(path))
{
    m_copy = scratchFile(QStringLiteral("Tracora"));
    m_installed = fileBytes(path).value_or(QByteArray());
    // Without a whole copy the values read are not all there are: such a
    // store must never replace the file.
    m_unusable = m_copy == unusableFile() || (QFileInfo::exists(path) && !writeWhole(m_copy, m_installed));
    if (m_unusable)
        m_copy = unusableFile();
    m_settings = std::make_unique<QSettings>(m_copy, QSettings::IniFormat);
}

CProfileStore::~CProfileStore()
{
    flush();
}

static QString keyOf(const QString& section, const QString& entry)
{
    return section.isEmpty() ? entry : section + QLatin1Char('/') + entry;
}

std::optional<QVariant> CProfileStore::raw(const QString& section, const QString& entry) const
{
    const QString key = keyOf(section, entry);
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key);
}

bool CProfileStore::contains(const QString& section, const QString& entry) const
{
    return m_settings->contains(keyOf(section, entry));
}

std::optional<int32_t> CProfileStore::number(const QString& section, const QString& entry) const
{
    const std::optional<QString> stored = text(section, entry);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const qlonglong value = stored->trimmed().toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<QString> CProfileStore::text(const QString& section, const QString& entry) const
{
    const std::optional<QVariant> stored = raw(section, entry);
    if (!stored || stored->typeId() != QMetaType::QString)
        return std::nullopt;
    return stored->toString();
}

std::optional<QByteArray> CProfileStore::binary(const QString& section, const QString& entry) const
{
    const std::optional<QVariant> stored = raw(section, entry);
    if (!stored || stored->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return stored->toByteArray();
}

std::optional<int32_t> CProfileStore::legacyNumber(const QString& entry) const
{
    const std::optional<QString> stored = text(QString(), entry);
    if (!stored)
        return std::nullopt;
    return leadingDecimal(*stored);
}

int32_t CProfileStore::GetProfileInt(const QString& section, const QString& entry, int32_t defaultValue) const
{
    return number(section, entry).value_or(defaultValue);
}

QString CProfileStore::GetProfileString(const QString& section, const QString& entry,
                                        const QString& defaultValue) const
{
    return text(section, entry).value_or(defaultValue);
}

void CProfileStore::write(const QString& section, const QString& entry, const QVariant& value)
{
    m_settings->setValue(keyOf(section, entry), value);
}

// Numbers go in as text so that a value reads back the same before and
// after the file has been written and read again.
void CProfileStore::WriteProfileInt(const QString& section, const QString& entry, int32_t value)
{
    write(section, entry, QString::number(value));
}

void CProfileStore::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    write(section, entry, value);
}

void CProfileStore::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    write(section, entry, value);
}

void CProfileStore::remove(const QString& section, const QString& entry)
{
    m_settings->remove(keyOf(section, entry));
}

bool CProfileStore::flush()
{
    m_error.reset();
    m_settings->sync();
    if (m_unusable) {
        m_error = CFileException(CFileException::generic, m_path, QStringLiteral("no private working copy could be made"));
        return false;
    }
    if (!QFileInfo::exists(m_copy) && m_settings->status() != QSettings::AccessError)
        return true; // nothing stored yet, and nothing to store
    // A format error is left over from reading a damaged file, which the
    // write replaces; only an access error means nothing was written.
    const std::optional<QByteArray> bytes = fileBytes(m_copy);
    if (m_settings->status() == QSettings::AccessError || !bytes ||
        !readsBackAs(scratchFile(QStringLiteral("check")), *bytes, *m_settings)) {
        m_error = CFileException(CFileException::diskFull, m_path,
                                 QStringLiteral("the settings could not be written in full"));
        startOver();
        return false;
    }
    if (*bytes == m_installed && isPrivateFile(m_path))
        return true;
    ReplaceOptions options;
    options.mode = kProfileMode;
    try {
        makeFolders(QFileInfo(m_path).absolutePath());
        replaceFile(m_path, *bytes, options);
    } catch (const CFileException& error) {
        m_error = error;
        return false;
    }
    m_installed = *bytes;
    return true;
}

QString CProfileStore::scratchFile(const QString& stem)
{
    // QSettings remembers files by name; each gets a name it has not seen.
    if (!m_scratch->isValid())
        return unusableFile();
    return m_scratch->filePath(QStringLiteral("%1-%2.conf").arg(stem).arg(++m_scratchFiles));
}

// QSettings takes what it wrote for written: a new copy, with every value
// waiting to be written, lets the next flush try again in full.
void CProfileStore::startOver()
{
    const QStringList keys = m_settings->allKeys();
    QVariantList values;
    for (const QString& key : keys)
        values << m_settings->value(key);
    m_settings.reset();
    QFile::remove(m_copy);
    m_copy = scratchFile(QStringLiteral("Tracora"));
    m_settings = std::make_unique<QSettings>(m_copy, QSettings::IniFormat);
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_settings->setValue(keys[i], values[i]);
}

int32_t leadingDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || (text[i] >= QLatin1Char('\t') && text[i] <= QLatin1Char('\r'))))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > limit)
            magnitude = limit;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
