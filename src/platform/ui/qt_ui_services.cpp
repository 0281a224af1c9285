#include "qt_ui_services.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::none:
        return QMessageBox::NoIcon;
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::warning:
        return QMessageBox::Warning;
    case MessageIcon::error:
        return QMessageBox::Critical;
    case MessageIcon::question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok:
        return QMessageBox::Ok;
    case MessageButtons::okCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Closing the box by its window button or Escape counts as its way out:
// Cancel where there is one, else No (Yes/No) or Ok.
MessageAnswer answerOf(int clicked, MessageButtons buttons)
{
    switch (clicked) {
    case QMessageBox::Ok:
        return MessageAnswer::ok;
    case QMessageBox::Yes:
        return MessageAnswer::yes;
    case QMessageBox::No:
        return MessageAnswer::no;
    case QMessageBox::Cancel:
        return MessageAnswer::cancel;
    default:
        break;
    }
    switch (buttons) {
    case MessageButtons::ok:
        return MessageAnswer::ok;
    case MessageButtons::yesNo:
        return MessageAnswer::no;
    case MessageButtons::okCancel:
    case MessageButtons::yesNoCancel:
        return MessageAnswer::cancel;
    }
    return MessageAnswer::cancel;
}

QStringList nameFilters(const std::vector<FileDialogFilter>& filters)
{
    QStringList names;
    for (const FileDialogFilter& filter : filters)
        names.push_back(qtNameFilter(filter));
    return names;
}

void applyFilters(QFileDialog& dialog, const std::vector<FileDialogFilter>& filters, int selected)
{
    const QStringList names = nameFilters(filters);
    if (names.isEmpty())
        return;
    dialog.setNameFilters(names);
    if (selected >= 1 && selected <= names.size())
        dialog.selectNameFilter(names[selected - 1]);
}

// The 1-based number of the type the user left selected.
int chosenFilter(const QFileDialog& dialog, const std::vector<FileDialogFilter>& filters)
{
    const int index = nameFilters(filters).indexOf(dialog.selectedNameFilter());
    return index < 0 ? 1 : index + 1;
}

void prepareFileDialog(QFileDialog& dialog, const QString& title, const QString& folder)
{
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
}

} // namespace

QString qtNameFilter(const FileDialogFilter& filter)
{
    // The description may already name its patterns ("ABI File (*.ab1)"):
    // those are replaced by the real ones, in the form Qt reads.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString label = filter.description;
    label.remove(trailingPatterns);
    const QString patterns = filter.pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    return label + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
}

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), QGuiApplication::applicationDisplayName(), text,
                                             qtButtons(buttons), QApplication::activeWindow());
    return box;
}

std::unique_ptr<QFileDialog> makeSaveFileDialog(const SaveFileRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The caller adds the extension of the chosen type and asks before
    // replacing a file, so the dialog must do neither.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setDefaultSuffix(QString());
    prepareFileDialog(*dialog, request.title, request.folder);
    applyFilters(*dialog, request.filters, request.selectedFilter);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

std::unique_ptr<QFileDialog> makeOpenFileDialog(const OpenFileRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    prepareFileDialog(*dialog, request.title, request.folder);
    applyFilters(*dialog, request.filters, request.selectedFilter);
    return dialog;
}

MessageAnswer QtUiServices::messageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    const auto box = makeMessageBox(text, icon, buttons);
    box->exec();
    return answerOf(box->standardButton(box->clickedButton()), buttons);
}

void QtUiServices::beep()
{
    QApplication::beep();
}

std::optional<SaveFileChoice> QtUiServices::saveFileDialog(const SaveFileRequest& request)
{
    const auto dialog = makeSaveFileDialog(request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return SaveFileChoice{dialog->selectedFiles().front(), chosenFilter(*dialog, request.filters)};
}

std::optional<OpenFileChoice> QtUiServices::openFileDialog(const OpenFileRequest& request)
{
    const auto dialog = makeOpenFileDialog(request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return OpenFileChoice{dialog->selectedFiles(), chosenFilter(*dialog, request.filters)};
}

std::optional<QString> QtUiServices::folderDialog(const QString& title, const QString& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<ColorRef> QtUiServices::chooseColor(ColorRef initial)
{
    const QColor start(redOf(initial), greenOf(initial), blueOf(initial));
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return makeColorRef(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

bool QtUiServices::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QString QtUiServices::clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool QtUiServices::setClipboardImage(const QByteArray& png)
{
    QImage image;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !image.loadFromData(png, "PNG"))
        return false;
    clipboard->setImage(image);
    return true;
}

bool QtUiServices::openUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

bool copyImageToClipboard(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    return uiServices().setClipboardImage(png);
}
