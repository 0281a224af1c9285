#pragma once
// The UI services of the windowed program: Qt message boxes and dialogs, the
// system clipboard and the desktop's browser. Dialogs are owned by the
// active window, so they stay in front of it.

#include "platform/ui_services.h"

#include <QImage>
#include <memory>

class QFileDialog;
class QMessageBox;

class QtUiServices : public UiServices {
public:
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void beep() override;
    std::optional<SaveFileChoice> saveFileDialog(const SaveFileRequest& request) override;
    std::optional<OpenFileChoice> openFileDialog(const OpenFileRequest& request) override;
    std::optional<QString> folderDialog(const QString& title, const QString& folder) override;
    std::optional<ColorRef> chooseColor(ColorRef initial) override;
    bool setClipboardText(const QString& text) override;
    QString clipboardText() override;
    bool setClipboardImage(const QByteArray& png) override;
    bool openUrl(const QString& url) override;
};

// Puts a picture on the clipboard through the services in force.
bool copyImageToClipboard(const QImage& image);

// The dialogs as the services show them; apart so that their set-up can be
// checked without showing them.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MessageIcon icon, MessageButtons buttons);
std::unique_ptr<QFileDialog> makeSaveFileDialog(const SaveFileRequest& request);
std::unique_ptr<QFileDialog> makeOpenFileDialog(const OpenFileRequest& request);
// The name filter Qt shows for a type: its description with the patterns
// in parentheses, as Qt reads them.
QString qtNameFilter(const FileDialogFilter& filter);
