#pragma once
// One mimeapps.list file, edited line by line so that every section, entry
// and comment we do not change stays exactly as it was. Only the section
// "Default Applications" is read and written.

#include <QString>
#include <QStringList>
#include <optional>

class MimeAppsList {
public:
    // A missing file reads as an empty list; nothing when it exists but
    // cannot be read.
    static std::optional<MimeAppsList> read(const QString& path);

    // The desktop file names given as defaults for the type, in order.
    QStringList defaults(const QString& mimeType) const;
    // Replaces the type's entry; an empty list removes it.
    void setDefaults(const QString& mimeType, const QStringList& desktopIds);

    // Writes the file whole or not at all; false when it could not.
    bool write(const QString& path) const;

private:
    qsizetype sectionStart() const;
    qsizetype sectionEnd(qsizetype start) const;
    qsizetype entryLine(const QString& mimeType) const;

    QStringList m_lines;
};
