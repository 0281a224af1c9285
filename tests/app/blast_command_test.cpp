// The BLAST search command in the main window offscreen: enabled only with
// a trace, and its request opened in the browser for the window's document.

#include "app/main_frame.h"
#include "app/tracora_app.h"

#include "analysis/genetic_code_list.h"
#include "blast/blast_dlg.h"
#include "blast/blast_query.h"
#include "blast/blast_settings.h"
#include "document/trace_file.h"
#include "platform/command_ids.h"
#include "platform/ui/command_binder.h"
#include "platform/ui_services.h"
#include "support/shared_traces.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh application with default BLAST settings except a known service URL, so
// the opened request can be compared by its start; the settings held before are put back in
// TearDown.
class BlastSearchFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SHARED_TRACES();
        setApplicationGeneticCodes(loadGeneticCodes({QStringLiteral(TRACORA_RESOURCES)}));
        saved = blastSettings();
        blastSettings() = BlastSettings{};
        blastSettings().blastUrl = QStringLiteral("https://blast.example.org/Blast.cgi");
        app = std::make_unique<CTracoraApp>();
    }
    void TearDown() override
    {
        // Windows are deleted before the application, and the BLAST settings are restored last.
        for (CMainFrame* frame : std::vector<CMainFrame*>(CMainFrame::windows()))
            delete frame;
        app.reset();
        blastSettings() = saved;
    }
    CMainFrame* openCopy(const QString& shared)
    {
        // The trace is copied into the temporary folder before opening, so the shared file itself
        // is never opened.
        const QString target = copySharedTrace(shared, dir.filePath(shared));
        return app->OpenDocumentWindow(target, false, true, nullptr);
    }

    QTemporaryDir dir;
    ScriptedUiServices ui;
    ScopedUiServices useScripted{ui};
    std::unique_ptr<CTracoraApp> app;
    BlastSettings saved;
};

TEST_F(BlastSearchFrame, IsEnabledOnlyWithATrace)
{
    CMainFrame* frame = openCopy(QStringLiteral("3730.ab1"));
    ASSERT_NE(frame, nullptr);
    QAction* search = frame->menu().actions.at(ID_FILE_BLAST_SEARCH);
    // updateAll refreshes the enabled state, so it is called again after the document is closed.
    frame->commands().updateAll();
    EXPECT_TRUE(search->isEnabled());
    frame->commands().run(ID_FILE_CLOSE);
    frame->commands().updateAll();
    EXPECT_FALSE(search->isEnabled());
}

TEST_F(BlastSearchFrame, SendOpensTheDocumentsQueryInTheBrowser)
{
    CMainFrame* frame = openCopy(QStringLiteral("3730.ab1"));
    ASSERT_NE(frame, nullptr);
    bool shown = false;
    // A zero timer fires once the modal dialog's own event loop is running, so it finds the dialog
    // as the active modal widget and clicks Send.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CBlastDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->sendButton()->click();
    });
    frame->commands().run(ID_FILE_BLAST_SEARCH);
    EXPECT_TRUE(shown) << "the dialog did not open";
    ASSERT_EQ(ui.openedUrls.size(), 1u);
    const QString url = ui.openedUrls[0];
    EXPECT_TRUE(url.startsWith(QStringLiteral("https://blast.example.org/Blast.cgi?CMD=Put&PROGRAM=blastn")));
    // Without trims beyond a few bases the whole sequence goes, gaps left out.
    QByteArray bases = queryBases(frame->document().record());
    bases.replace("-", "").replace(" ", "");
    ASSERT_FALSE(bases.isEmpty());
    EXPECT_TRUE(url.endsWith(QString::fromLatin1(bases))) << url.toStdString();
}
} // namespace
