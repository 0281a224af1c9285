#include "platform/ui/qt_ui_services.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Answers the next modal message box by clicking one of its buttons, and
// says afterwards whether there was a box to answer.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton button)
    {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = {box->text(), box->icon(), box->standardButtons()};
            answered = true;
            if (button == QMessageBox::NoButton)
                box->reject(); // Escape or the window's close button
            else
                box->button(button)->click();
        });
    }
    struct Seen {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    } seen;
    bool answered = false;
};

TEST(QtUiServices, MessageBoxShowsTextIconButtonsAndReturnsTheAnswer)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::StandardButton click;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageIcon::question, MessageButtons::yesNoCancel, QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MessageAnswer::no},
        {MessageIcon::warning, MessageButtons::yesNo, QMessageBox::Yes, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No, MessageAnswer::yes},
        {MessageIcon::error, MessageButtons::okCancel, QMessageBox::Cancel, QMessageBox::Critical,
         QMessageBox::Ok | QMessageBox::Cancel, MessageAnswer::cancel},
        {MessageIcon::information, MessageButtons::ok, QMessageBox::Ok, QMessageBox::Information,
         QMessageBox::Ok, MessageAnswer::ok},
        // Closed without a button: the way out of the box.
        {MessageIcon::question, MessageButtons::yesNoCancel, QMessageBox::NoButton, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MessageAnswer::cancel},
    };
    QtUiServices services;
    for (const Case& c : cases) {
        MessageBoxAnswerer answerer(c.click);
        const MessageAnswer answer = services.messageBox("Save changes to a.ab1?", c.icon, c.buttons);
        ASSERT_TRUE(answerer.answered);
        EXPECT_EQ(answerer.seen.text, "Save changes to a.ab1?");
        EXPECT_EQ(answerer.seen.icon, c.qtIcon);
        EXPECT_EQ(answerer.seen.buttons, c.qtButtons);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(QtUiServices, SaveDialogNeitherConfirmsOverwriteNorAddsASuffix)
{
    SaveFileRequest request;
    request.title = "Export";
    request.folder = QDir::tempPath();
    request.fileName = "a.fasta";
    request.filters = {{"Line (*.txt)", "*.txt"}, {"FASTA", "*.fasta;*.fa"}};
    request.selectedFilter = 2;
    const auto dialog = makeSaveFileDialog(request);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_EQ(dialog->windowTitle(), "Export");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Line (*.txt)", "FASTA (*.fasta *.fa)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "FASTA (*.fasta *.fa)");
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
}

TEST(QtUiServices, OpenDialogAllowsSeveralFilesWhenAsked)
{
    OpenFileRequest request;
    request.filters = {{"Trace Files", "*.ab1;*.scf;*.ztr"}, {"All Files (*.*)", "*"}};
    request.selectedFilter = 9; // out of range: left at the first
    EXPECT_EQ(makeOpenFileDialog(request)->fileMode(), QFileDialog::ExistingFile);
    request.multiple = true;
    const auto dialog = makeOpenFileDialog(request);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Trace Files (*.ab1 *.scf *.ztr)", "All Files (*)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "Trace Files (*.ab1 *.scf *.ztr)");
}

TEST(QtUiServices, ClipboardTextAndImageRoundTrip)
{
    QtUiServices services;
    ScopedUiServices scope(services);
    ASSERT_TRUE(services.setClipboardText("ACGTN\r\n"));
    EXPECT_EQ(services.clipboardText(), "ACGTN\r\n");

    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(copyImageToClipboard(picture));
    const QImage back = QGuiApplication::clipboard()->image();
    EXPECT_EQ(back.size(), QSize(7, 3));
    EXPECT_EQ(back.pixelColor(6, 2), QColor(Qt::red));
    EXPECT_FALSE(services.setClipboardImage("not a picture"));
}

// Stands in for the browser: records the addresses the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(QtUiServices, OpenUrlHandsTheAddressToTheDesktop)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    QtUiServices services;
    const bool opened = services.openUrl("https://blast.example.org/Blast.cgi?CMD=Put&QUERY=ACGT");
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_TRUE(opened);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].query(), "CMD=Put&QUERY=ACGT");
}

} // namespace

#include "qt_ui_services_test.moc"
