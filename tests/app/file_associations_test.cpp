/*
 * Tests how the program registers itself as the handler for three trace MIME types under the XDG
 * rules, with every folder those rules read moved into one temporary tree. SetUp installs a
 * desktop entry for another viewer system-wide, writes a small shell script as the program, and
 * calls registerFileTypes once, so each test starts with the program's desktop entry and MIME
 * package already in the user's data folder. Each test then sets a system default, asks for a
 * gentle or forced association, a removal or an uninstall, and reads the user's mimeapps.list back
 * byte for byte. Where xdg-mime, desktop-file-validate or update-mime-database is installed, its
 * answer is checked as well; otherwise those checks are skipped.
 */
#include "app/file_associations.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString abif = QStringLiteral("application/x-abif-trace");
const QString scf = QStringLiteral("application/x-scf-trace");
const QString ztr = QStringLiteral("application/x-ztr-trace");
const QString other = QStringLiteral("other.desktop");

// Creates the parent folders first, because none of the XDG folders exist yet in a fresh temporary
// tree.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// A missing or unreadable file reads as empty, so contains() checks on a list that was never
// written simply fail.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A user's folders in a temporary tree, with one other trace viewer
// installed system-wide.
class AssociationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All four XDG locations sit under root, so nothing the tests write reaches the real
        // user's configuration.
        xdg.dataHome = root.filePath(QStringLiteral("data"));
        xdg.configHome = root.filePath(QStringLiteral("config"));
        xdg.dataDirs = {root.filePath(QStringLiteral("system"))};
        xdg.configDirs = {root.filePath(QStringLiteral("etc"))};
        // An installed entry for another viewer, so that a system default naming other.desktop
        // points at a program that exists.
        writeFile(xdg.dataDirs[0] + QStringLiteral("/applications/other.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\n");
        program = root.filePath(QStringLiteral("bin/tracora"));
        writeFile(program, "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Writes the desktop entry and MIME package under dataHome before any test runs; the
        // desktop-file test reads that entry, and the uninstall test checks that it is gone.
        registerFileTypes(xdg, program);
    }

    QString userList() const { return xdg.configHome + QStringLiteral("/mimeapps.list"); }
    // The system's choice of default, as an administrator would set it.
    void systemDefault(const QString& mimeType, const QString& desktopId)
    {
        // Each call replaces the whole system list, so a test can give a system default to only
        // one type.
        writeFile(xdg.configDirs[0] + QStringLiteral("/mimeapps.list"),
                  QStringLiteral("[Default Applications]\n%1=%2;\n").arg(mimeType, desktopId).toUtf8());
    }

    // What xdg-utils reports as the default, when it is installed.
    std::optional<QString> xdgMimeDefault(const QString& mimeType) const
    {
        // Returning nullopt when xdg-mime is absent lets the callers skip the cross-check instead
        // of failing.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (tool.isEmpty())
            return std::nullopt;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these desktop-session variables, xdg-mime uses its generic lookup, which reads
        // the mimeapps.list files, instead of handing the query to a desktop's own tool.
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            env.remove(QLatin1String(name));
        // Points the tool at the temporary tree, so it sees the same files that the code under
        // test wrote.
        env.insert(QStringLiteral("XDG_DATA_HOME"), xdg.dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdg.configHome);
        env.insert(QStringLiteral("XDG_DATA_DIRS"), xdg.dataDirs.join(QLatin1Char(':')));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), xdg.configDirs.join(QLatin1Char(':')));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
        process.waitForFinished();
        // Trimmed of the trailing newline; an empty string means that the tool found no default.
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir root;
    XdgFolders xdg;
    QString program;
};
} // namespace

TEST_F(AssociationTest, GentleFormTakesATypeWithoutAnInstalledDefault)
{
    // This system default names a desktop file that is installed nowhere, so the gentle form
    // treats the type as having no default and takes it.
    systemDefault(abif, QStringLiteral("uninstalled.desktop"));
    EXPECT_EQ(associateExtension(xdg, QStringLiteral(".ab1"), AssociationForm::gentle), AssociationResult::associated);
    EXPECT_EQ(defaultApplication(xdg, abif), desktopFileId);
    EXPECT_TRUE(readFile(userList()).contains("application/x-abif-trace=tracora.desktop;"));
    if (const std::optional<QString> reported = xdgMimeDefault(abif)) {
        EXPECT_EQ(*reported, desktopFileId);
    }
    // Asking again writes nothing new and still counts.
    const QByteArray before = readFile(userList());
    EXPECT_EQ(associateExtension(xdg, QStringLiteral(".abi"), AssociationForm::gentle), AssociationResult::associated);
    EXPECT_EQ(readFile(userList()), before);
}

TEST_F(AssociationTest, GentleFormLeavesAnotherProgramsDefaultAndRecordsIt)
{
    systemDefault(abif, other);
    // 1 | 2 | 8 is 11 and the expected 2 | 8 is 10: only the lowest bit clears, since the gentle
    // form left the ABIF type with the installed viewer, and the other set bits stay.
    int32_t filesAssocs = 1 | 2 | 8;
    // Reports success even though one of the types was left alone.
    EXPECT_TRUE(associateOnFirstRun(xdg, filesAssocs));
    EXPECT_EQ(filesAssocs, 2 | 8) << ".ab1 is recorded as not associated, .ztr as associated";
    EXPECT_EQ(defaultApplication(xdg, abif), other);
    EXPECT_EQ(defaultApplication(xdg, ztr), desktopFileId);
    // Nothing about the ABIF type goes into the user's list, so the system's choice keeps working.
    EXPECT_FALSE(readFile(userList()).contains("x-abif-trace"));
    if (const std::optional<QString> reported = xdgMimeDefault(abif)) {
        EXPECT_EQ(*reported, other);
    }
}

TEST_F(AssociationTest, ForcedFormTakesTheTypeOver)
{
    systemDefault(abif, other);
    // The forced form takes the type even from a default that names an installed program.
    EXPECT_EQ(associateExtension(xdg, QStringLiteral(".ab1"), AssociationForm::forced), AssociationResult::associated);
    EXPECT_EQ(defaultApplication(xdg, abif), desktopFileId);
    if (const std::optional<QString> reported = xdgMimeDefault(abif)) {
        EXPECT_EQ(*reported, desktopFileId);
    }
}

TEST_F(AssociationTest, RemovalGivesTheTypeBackAndKeepsTheRestOfTheFile)
{
    systemDefault(scf, other);
    // The user's own comment, the other sections and the other entries must survive both the
    // association and its removal.
    const QByteArray userText = "# mine\n[Added Associations]\ntext/plain=editor.desktop;\n\n"
                                "[Default Applications]\nimage/png=viewer.desktop;\n\n[Other]\nkey=value\n";
    writeFile(userList(), userText);
    ASSERT_EQ(associateExtension(xdg, QStringLiteral(".scf"), AssociationForm::forced), AssociationResult::associated);
    // The new entry is added as the last line of the existing Default Applications section, before
    // its blank line, and no second section is made.
    EXPECT_EQ(readFile(userList()),
              "# mine\n[Added Associations]\ntext/plain=editor.desktop;\n\n"
              "[Default Applications]\nimage/png=viewer.desktop;\napplication/x-scf-trace=tracora.desktop;\n\n"
              "[Other]\nkey=value\n");

    EXPECT_TRUE(removeAssociation(xdg, QStringLiteral(".scf")));
    // Removal gives back the file exactly as the user wrote it, and the default falls back to the
    // system's choice.
    EXPECT_EQ(readFile(userList()), userText);
    EXPECT_EQ(defaultApplication(xdg, scf), other);
}

TEST_F(AssociationTest, RemovalLeavesAnotherProgramsDefaultAlone)
{
    // The program's id is listed second, after another program's. Removal still reports success,
    // but it leaves this line, whose default is the other program, as it was.
    const QByteArray userText = "[Default Applications]\napplication/x-ztr-trace=other.desktop;tracora.desktop;\n";
    writeFile(userList(), userText);
    EXPECT_TRUE(removeAssociation(xdg, QStringLiteral(".ztr")));
    EXPECT_EQ(readFile(userList()), userText);
}

TEST_F(AssociationTest, UninstallRemovesTheUsersAssociationsAndFiles)
{
    // The results are ignored; the test only needs all three types taken before the uninstall.
    for (const char* extension : {".ab1", ".scf", ".ztr"})
        associateExtension(xdg, QLatin1String(extension), AssociationForm::forced);
    uninstallAssociations(xdg);
    EXPECT_FALSE(readFile(userList()).contains("tracora.desktop"));
    EXPECT_FALSE(QFile::exists(xdg.dataHome + QStringLiteral("/applications/tracora.desktop")));
    EXPECT_FALSE(QFile::exists(xdg.dataHome + QStringLiteral("/mime/packages/tracora.xml")));
    // This test sets no system default, so once the user's entries are gone no type has a default
    // at all.
    for (const QString& type : {abif, scf, ztr})
        EXPECT_TRUE(defaultApplication(xdg, type).isEmpty()) << qPrintable(type);
}

TEST_F(AssociationTest, UnwritableMimeAppsListFailsAndKeepsTheRecord)
{
    // A plain file at configHome's own path means neither that folder nor its mimeapps.list can be
    // made, so the association has to fail.
    writeFile(xdg.configHome, "a file where the folder should be");
    int32_t filesAssocs = 1;
    const AssociationResult result = associateExtension(xdg, QStringLiteral(".ab1"), AssociationForm::gentle);
    EXPECT_EQ(result, AssociationResult::failed);
    // A failed attempt leaves the value at 1, unlike a gentle refusal, which clears the bit.
    recordAssociation(filesAssocs, QStringLiteral(".ab1"), result);
    EXPECT_EQ(filesAssocs, 1);
}

TEST_F(AssociationTest, DesktopFileOpensFilesWithTheRunningProgram)
{
    const QString desktopPath = xdg.dataHome + QStringLiteral("/applications/tracora.desktop");
    const QByteArray text = readFile(desktopPath);
    // %F is the desktop-entry field code for a list of local files; the path before it is the
    // program that was given to registerFileTypes.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=%1 %F\n").arg(program).toUtf8()));
    EXPECT_TRUE(text.contains("MimeType=application/x-abif-trace;application/x-scf-trace;application/x-ztr-trace;"));
    EXPECT_FALSE(registerFileTypes(xdg, program)) << "an unchanged registration writes nothing";

    // Characters the Exec line reserves are quoted and escaped.
    EXPECT_TRUE(desktopEntryText(QStringLiteral("/opt/t-1/tracora")).contains(QStringLiteral("Exec=/opt/t-1/tracora %F\n")));
    // The space forces quotes. Inside them $ and " each take a backslash, and the desktop file's
    // string escaping doubles that backslash into \\. The % becomes %%, because a single % starts
    // a field code.
    EXPECT_TRUE(desktopEntryText(QStringLiteral("/o p/$a\"b%c"))
                    .contains(QStringLiteral("Exec=\"/o p/\\\\$a\\\\\"b%%c\" %F\n")));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        EXPECT_EQ(QProcess::execute(validator, {desktopPath}), 0);
    }
}

TEST_F(AssociationTest, MimeDefinitionsRecogniseTracesByNameAndContent)
{
    // The MIME package is only a source; update-mime-database has to compile it before any lookup
    // can use it.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty())
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    ASSERT_EQ(QProcess::execute(updater, {xdg.dataHome + QStringLiteral("/mime")}), 0);

    const QString files = root.filePath(QStringLiteral("files"));
    // The four cases named without an extension can match only by their content, and the macbinary
    // case puts the same ABIF bytes after a 128-byte prefix. The named cases hold only filler
    // bytes, so only their names can match, and named.ZTR checks that matching by name ignores
    // case.
    const struct {
        const char* name;
        QByteArray bytes;
        QString type;
    } cases[] = {
        {"abif", QByteArray("ABIF\x00\x65", 6) + QByteArray(200, '\x01'), abif},
        {"macbinary", QByteArray(128, '\0') + QByteArray("ABIF\x00\x65", 6) + QByteArray(200, '\x01'), abif},
        {"scf", QByteArray(".scf") + QByteArray(200, '\x01'), scf},
        {"ztr", QByteArray("\xaeZTR\r\n\x1a\n\x01\x02", 10) + QByteArray(200, '\x01'), ztr},
        {"named.ab1", QByteArray(200, '\x01'), abif},
        {"named.ZTR", QByteArray(200, '\x01'), ztr},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdg.dataHome);
    // The system data folders are narrowed to /usr/share, with the test's definitions in the
    // user's data home.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
    for (const auto& c : cases) {
        const QString path = files + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.bytes);
        QProcess helper;
        helper.setProcessEnvironment(env);
        // The lookup runs in a separate helper process, which gets this environment and prints the
        // type it finds; each case must finish and print exactly the expected type.
        helper.start(QStringLiteral(APP_TEST_HELPER), {QStringLiteral("mimetype"), path});
        ASSERT_TRUE(helper.waitForFinished());
        EXPECT_EQ(QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed(), c.type) << c.name;
    }
}
