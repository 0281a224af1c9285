// A write that fails half way (the disk fills up) leaves the file being
// replaced exactly as it was. The failure is made by a file size limit in a
// child process, so the test runs alike for every user, root included.

#include "document_fixture.h"

#include "document/save_dialog.h"
#include "platform/ui_services.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body in a child whose files may not grow past limit bytes (writes
// beyond fail with EFBIG instead of killing it) and returns its exit code.
int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// 0 when saving failed as it should: false returned, one warning naming the
// target, the document still modified under its old name.
int expectReportedFailure(CTraceFile& doc, ScriptedUiServices& ui, const QString& target, bool saveAs,
                          const QString& oldPath)
{
    const bool saved = saveAs ? doc.OnFileSaveAs() : doc.OnFileSave();
    if (saved)
        return 1;
    if (ui.messages.empty() || !ui.messages.back().text.contains(target))
        return 2;
    if (ui.messages.back().icon != MessageIcon::warning)
        return 3;
    if (!doc.IsModified() || doc.GetPathName() != oldPath)
        return 4;
    return 0;
}

TEST(WriteFailure, DiskFullHalfWayLeavesTheTargetByteForByte)
{
    SKIP_WITHOUT_SHARED_TRACES();
    const std::pair<const char*, int32_t> cases[] = {{"3730.ab1", kSaveAbif}, {"3730.scf", kSaveScf}};
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString target = copySharedTrace(QString::fromLatin1(name), folder);
        const QByteArray before = fileBytes(target);
        const QString other = folder.filePath(withSaveExtension(QStringLiteral("other"), type));
        {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(before.left(100));
        }

        ScriptedUiServices ui;
        ScopedUiServices scope(ui);
        CTraceFile doc;
        ASSERT_TRUE(doc.OpenFile(target));
        ASSERT_EQ(doc.record().saveType, type);
        doc.InsertBase(0, 'A', 1);
        const rlim_t limit = rlim_t(before.size() / 2);

        // A plain Save over the document's own file.
        EXPECT_EQ(runWithFileSizeLimit(limit, [&] { return expectReportedFailure(doc, ui, target, false, target); }), 0);
        // Save As over another file, the overwrite confirmed.
        ui.queueSaveAnswer(other, type);
        ui.queueAnswer(MessageAnswer::ok);
        EXPECT_EQ(runWithFileSizeLimit(limit, [&] { return expectReportedFailure(doc, ui, other, true, target); }), 0);

        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(fileBytes(other), before.left(100));
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("gen*")}).isEmpty());
        // Without the limit the same save goes through.
        EXPECT_TRUE(doc.OnFileSave());
        EXPECT_NE(fileBytes(target), before);
    }
}

} // namespace
