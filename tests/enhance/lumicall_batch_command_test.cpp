// The batch command: the file chooser with its output folder strip, the
// settings it remembers, and a batch window that is already showing.

#include "lumicall_fixture.h"

#include "enhance/lumicall_batch_command.h"
#include "enhance/lumicall_batch_dlg.h"
#include "enhance/lumicall_select_dlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The exact label text that the strip above the chooser must show.
const QString stripLabel =
    QStringLiteral("Output folder (optional - default action is to move original files to subfolder 'original')");

// Finds the browse button by its "..." text. Returns null when no button has that text.
QPushButton* browseButton(const CLumicallSelectDlg& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("..."))
            return button;
    return nullptr;
}

class LumicallBatchCommandTest : public LumicallFixture {
protected:
    // Deletes any batch window a test left open before the base teardown. When no window is open
    // this is a delete of null, which does nothing.
    void TearDown() override
    {
        delete lumicallBatchWindow();
        LumicallFixture::TearDown();
    }

    // Answers the next file chooser from the event loop: the files chosen
    // by name and the output folder typed, or a cancel when files is empty.
    void answerChooser(const QStringList& files, const QString& output)
    {
        // The zero-delay timer fires from the event loop, so it finds the chooser once a modal
        // loop is showing it. Title and folder are recorded before the answer. The names are
        // quoted and joined with spaces, the form a file dialog takes for several files.
        QTimer::singleShot(0, [this, files, output] {
            auto* chooser = dynamic_cast<CLumicallSelectDlg*>(QApplication::activeModalWidget());
            if (!chooser) {
                ADD_FAILURE() << "no file chooser";
                return;
            }
            ++choosersShown;
            chooserTitle = chooser->windowTitle();
            chooserFolder = chooser->directory().absolutePath();
            if (files.isEmpty()) {
                chooser->reject();
                return;
            }
            chooser->outputBox()->setText(output);
            QStringList quoted;
            for (const QString& file : files)
                quoted << QLatin1Char('"') + QFileInfo(file).fileName() + QLatin1Char('"');
            chooser->selectFile(quoted.join(QLatin1Char(' ')));
            // QFileDialog takes the chosen names in its accept.
            static_cast<QDialog*>(chooser)->accept();
        });
    }

    // Filled by answerChooser each time it finds a chooser.
    int choosersShown = 0;
    QString chooserTitle;
    QString chooserFolder;
};

TEST_F(LumicallBatchCommandTest, StripChoosesTheOutputFolder)
{
    CLumicallSelectDlg dialog(nullptr, QString(), QString(), QStringLiteral("/recent"));
    bool labelled = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || label->text() == stripLabel;
    EXPECT_TRUE(labelled);
    QPushButton* browse = browseButton(dialog);
    ASSERT_NE(browse, nullptr);

    // Folder answers are taken in order: first "/chosen", then a cancel. The requests show where
    // each picker started: at the recent folder while the box is empty, and at the box's text
    // after that.
    m_ui.folderAnswers.push_back(QStringLiteral("/chosen"));
    browse->click();
    EXPECT_EQ(dialog.outputDir(), QStringLiteral("/chosen"));
    m_ui.folderAnswers.push_back(std::nullopt);
    browse->click();
    EXPECT_EQ(dialog.outputDir(), QStringLiteral("/chosen")); // cancelled: kept
    ASSERT_EQ(m_ui.folderRequests.size(), 2u);
    EXPECT_EQ(m_ui.folderRequests[0], QStringLiteral("/recent")); // an empty box starts at the recent folder
    EXPECT_EQ(m_ui.folderRequests[1], QStringLiteral("/chosen"));

    // A 300-character output folder is cut to 259 characters, as the loaded folders are.
    dialog.outputBox()->setText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dialog.outputDir().size(), 259);
}

TEST_F(LumicallBatchCommandTest, ChosenFilesRunAndTheFoldersAreRemembered)
{
    const QStringList files = traceFiles(2);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startDouble();
    const QString folder = QFileInfo(files[0]).absolutePath();
    const QString out = QString::fromStdString(outputFolder());
    answerChooser(files, out);
    // The chooser opens in the recent file's folder because no folder is remembered. After
    // acceptance, both the output folder and the input folder are stored in the settings.
    runLumicallBatchCommand(nullptr, files[0]);

    EXPECT_EQ(chooserTitle, QStringLiteral("Select Files To Process with Lumicall"));
    EXPECT_EQ(chooserFolder, folder); // no remembered folder: the recent file's
    EXPECT_EQ(enhancementSettings().basic.outputDir, out);
    EXPECT_EQ(enhancementSettings().basic.lastDir, folder);
    CLumicallBatchDlg* window = lumicallBatchWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The batch runs in the window, which shows "Done." once both rows are processed and their
    // enhanced copies are in the output folder.
    ASSERT_TRUE(waitFor([&] { return window->textLine()->text() == QStringLiteral("Done."); }));
    EXPECT_EQ(window->rows()->rowCount(), 2);
    for (const QString& file : files)
        EXPECT_TRUE(isEnhancedTrace(out + QLatin1Char('/') + QFileInfo(file).fileName()));

    // While the window shows, the command only brings it to the front.
    runLumicallBatchCommand(nullptr, files[0]);
    EXPECT_EQ(choosersShown, 1);
    EXPECT_EQ(lumicallBatchWindow(), window);
}

// A cancelled chooser opens no window and leaves the stored output folder "/kept" and the empty
// input folder as they were.
TEST_F(LumicallBatchCommandTest, CancelledChooserChangesNothing)
{
    enhancementSettings().basic.outputDir = QStringLiteral("/kept");
    answerChooser({}, QString());
    runLumicallBatchCommand(nullptr, QString());
    EXPECT_EQ(choosersShown, 1);
    EXPECT_EQ(lumicallBatchWindow(), nullptr);
    EXPECT_EQ(enhancementSettings().basic.outputDir, QStringLiteral("/kept"));
    EXPECT_TRUE(enhancementSettings().basic.lastDir.isEmpty());
}

} // namespace
