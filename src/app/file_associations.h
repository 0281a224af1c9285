#pragma once
// The trace file types in the freedesktop shell: a MIME type for each kind
// of trace, a desktop file "tracora.desktop" that opens them, and the
// user's choice of default program in $XDG_CONFIG_HOME/mimeapps.list. An
// extension counts as associated when this program is the default for its
// MIME type. Everything written lives in the user's own folders.
//
// Use at start-up:
//   const XdgFolders xdg = XdgFolders::fromEnvironment();
//   if (uninstalling) { uninstallAssociations(xdg); return; }
//   bool changed = registerFileTypes(xdg, QCoreApplication::applicationFilePath());
//   if (firstRun) changed |= associateOnFirstRun(xdg, settings::filesAssocs);
//   if (changed) notifyShell(xdg);

#include <QString>
#include <QStringList>
#include <cstdint>

struct XdgFolders {
    QString dataHome;       // $XDG_DATA_HOME, normally ~/.local/share
    QString configHome;     // $XDG_CONFIG_HOME, normally ~/.config
    QStringList dataDirs;   // $XDG_DATA_DIRS, normally /usr/local/share:/usr/share
    QStringList configDirs; // $XDG_CONFIG_DIRS, normally /etc/xdg

    static XdgFolders fromEnvironment();
};

inline const QString desktopFileId = QStringLiteral("tracora.desktop");

// The MIME type of a trace extension (".ab1", ".abi", ".scf", ".ztr", in
// any case); empty for others.
QString traceMimeType(const QString& extension);

// The bit of the setting "Files Assocs" that records the extension; 0 for none.
int32_t associationBit(const QString& extension);

// The installed desktop file that opens the type by default: the first one
// named in the mimeapps.list files, in the order the shell reads them,
// whose desktop file exists. Empty when there is none.
QString defaultApplication(const XdgFolders& xdg, const QString& mimeType);

enum class AssociationForm { gentle, forced };
enum class AssociationResult {
    associated,   // this program is now the default
    otherProgram, // left to the installed program that is the default
    failed,       // the user's mimeapps.list could not be read or written
};

// Makes this program the default for the extension's type. The gentle form
// leaves a type whose default is another installed program; the forced form
// takes it over.
AssociationResult associateExtension(const XdgFolders& xdg, const QString& extension, AssociationForm form);

// Gives the type back: drops this program from the user's defaults for it
// when it is the first named there. Another program's default stays. False
// when the user's mimeapps.list could not be read or written.
bool removeAssociation(const XdgFolders& xdg, const QString& extension);

// Records the outcome in the "Files Assocs" bits: set when associated,
// cleared when left to another program, kept as it was when it failed.
void recordAssociation(int32_t& filesAssocs, const QString& extension, AssociationResult result);

// The first run after installation: ".ab1" and ".ztr" in the gentle form,
// recorded in filesAssocs. True when something changed.
bool associateOnFirstRun(const XdgFolders& xdg, int32_t& filesAssocs);

// Writes the user's desktop file (opening files with programPath), the MIME
// definitions and the program icon under $XDG_DATA_HOME, each only when it
// differs. Nothing is written when programPath is the installed program,
// whose own files are in the system folders. True when a file changed.
bool registerFileTypes(const XdgFolders& xdg, const QString& programPath);

// The program is being removed: gives back ".abi", ".ab1", ".scf" and
// ".ztr" and deletes the files registerFileTypes wrote.
void uninstallAssociations(const XdgFolders& xdg);

// Lets the shell rebuild its caches of the user's MIME types and desktop
// files, without waiting for it.
void notifyShell(const XdgFolders& xdg);

// The text of the user's desktop file for programPath.
QString desktopEntryText(const QString& programPath);
