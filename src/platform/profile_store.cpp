#include "profile_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

QString CProfileStore::defaultPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Ornivale/Tracora.conf");
}

CProfileStore::CProfileStore(const QString& path)
    : m_path(path), m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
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

bool CProfileStore::flush()
{
    m_settings->sync();
    // A format error is left over from reading a damaged file, which the
    // write has just replaced; only an access error means nothing was written.
    const bool written = m_settings->status() != QSettings::AccessError;
    if (QFileInfo::exists(m_path))
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return written;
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
