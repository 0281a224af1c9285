#pragma once
// The per-user profile: an INI file read and written through QSettings.
//
// Values live in named sections ("Settings" holds the program's settings).
// The empty section name stands for the file's top level, where versions
// before the "Settings" section kept their values; only the migration of
// those old values reads it.
//
// An old value counted only when it was a string; here that is a plain text
// value (not a list, byte array or other typed value).
//
// Reading never fails. A value that is missing or of the wrong type reads as
// "nothing" (std::nullopt) and the caller takes its default; an unreadable
// file reads as an empty one, a damaged one as far as its lines make sense.
// QSettings works on a private copy of the file; flush() (also called on
// destruction) installs that copy in the file's place through the safe
// writer, so a failed write leaves the previous file as it was and is
// reported.

#include "file.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

class QSettings;
class QTemporaryDir;

class CProfileStore {
public:
    // The program's own profile: $XDG_CONFIG_HOME/Ornivale/Tracora.conf
    // (normally ~/.config/Ornivale/Tracora.conf).
    static QString defaultPath();

    // Works on the INI file at path; it need not exist yet.
    explicit CProfileStore(const QString& path);
    ~CProfileStore();
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    const QString& path() const { return m_path; }

    bool contains(const QString& section, const QString& entry) const;

    // A 32-bit number written as decimal text, from −2147483648 to
    // 4294967295; values above 2147483647 wrap round as an unsigned 32-bit
    // registry number would.
    std::optional<int32_t> number(const QString& section, const QString& entry) const;
    // A plain text value; lists, byte arrays and other typed values do not count.
    std::optional<QString> text(const QString& section, const QString& entry) const;
    std::optional<QByteArray> binary(const QString& section, const QString& entry) const;

    // An old top-level value in the form the old versions wrote: a string
    // holding a decimal number, read like _wtoi (leading blanks, a sign,
    // digits up to the first other character; none gives 0; saturating).
    std::optional<int32_t> legacyNumber(const QString& entry) const;

    int32_t GetProfileInt(const QString& section, const QString& entry, int32_t defaultValue) const;
    QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue) const;

    void WriteProfileInt(const QString& section, const QString& entry, int32_t value);
    void WriteProfileString(const QString& section, const QString& entry, const QString& value);
    void WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
    // Drops a value from the file.
    void remove(const QString& section, const QString& entry);

    // Commits pending writes; false when the file could not be written.
    // The file is readable by its owner only, from its first byte on: it
    // may hold a password. A missing folder is made for the owner only.
    bool flush();
    // Why the last flush failed.
    const std::optional<CFileException>& lastError() const { return m_error; }

private:
    std::optional<QVariant> raw(const QString& section, const QString& entry) const;
    void write(const QString& section, const QString& entry, const QVariant& value);
    QString scratchFile(const QString& stem);
    void startOver();

    QString m_path;
    std::unique_ptr<QTemporaryDir> m_scratch; // holds the working copy
    QString m_copy;                           // the working copy QSettings reads and writes
    int m_scratchFiles = 0;
    bool m_unusable = false;                  // no working copy: nothing may be written
    QByteArray m_installed;                   // the file's bytes as last read or written
    std::optional<CFileException> m_error;
    std::unique_ptr<QSettings> m_settings;
};

// _wtoi-style reading of a decimal number at the start of a text.
int32_t leadingDecimal(const QString& text);
