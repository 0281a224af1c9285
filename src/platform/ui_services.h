#pragma once
// Everything the core layers need from the user goes through this interface:
// the GUI, the command-line batch and the tests each supply their own.

#include "settings_types.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

enum class MessageIcon { none, information, warning, error, question };
enum class MessageButtons { ok, okCancel, yesNo, yesNoCancel };
enum class MessageAnswer { ok, cancel, yes, no };

// One entry of a file dialog's type list: the text shown ("ABI File (*.ab1)")
// and the name pattern it selects ("*.ab1").
struct FileDialogFilter {
    QString description;
    QString pattern;
};

// What a save-file dialog opens with.
struct SaveFileRequest {
    QString title;      // empty: the platform's own title
    QString folder;     // the folder shown first; empty: the current one
    QString fileName;   // the name proposed, without folder
    std::vector<FileDialogFilter> filters;
    int selectedFilter = 1; // 1-based, as the type lists are numbered
};

// The name the user confirmed (as typed, with folder) and the type chosen.
struct SaveFileChoice {
    QString path;
    int filter = 1; // 1-based
};

// What an open-file dialog opens with.
struct OpenFileRequest {
    QString title;  // empty: the platform's own title
    QString folder; // the folder shown first; empty: the current one
    std::vector<FileDialogFilter> filters;
    int selectedFilter = 1; // 1-based
    bool multiple = false;  // more than one file may be chosen
};

// The files chosen (with folders; one unless several were allowed) and the type chosen.
struct OpenFileChoice {
    QStringList paths;
    int filter = 1; // 1-based
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual MessageAnswer messageBox(const QString& text, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::ok) = 0;
    virtual void beep() = 0;
    // A save-file dialog; nullopt when cancelled. The caller adds extensions
    // and asks before overwriting, so the dialog itself must not (a Qt
    // dialog runs with DontConfirmOverwrite and no default suffix).
    virtual std::optional<SaveFileChoice> saveFileDialog(const SaveFileRequest& request) = 0;
    // An open-file dialog; nullopt when cancelled.
    virtual std::optional<OpenFileChoice> openFileDialog(const OpenFileRequest& request) = 0;
    // A folder chooser starting in folder; nullopt when cancelled.
    virtual std::optional<QString> folderDialog(const QString& title, const QString& folder) = 0;
    // The colour chooser showing initial; nullopt when cancelled.
    virtual std::optional<ColorRef> chooseColor(ColorRef initial) = 0;
    // False when the clipboard could not be written.
    virtual bool setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // A picture as PNG bytes, so this interface stays free of the GUI
    // libraries; the widget half has a QImage form of it.
    virtual bool setClipboardImage(const QByteArray& png) = 0;
    // Opens an address in the user's web browser; false when none could be started.
    virtual bool openUrl(const QString& url) = 0;
};

// The services in force; a console implementation until someone installs another.
UiServices& uiServices();
// Installs services (not owned); nullptr goes back to the console.
void setUiServices(UiServices* services);

// Messages go to standard error. A question gets the configured answer, or
// the negative one (No, Cancel) when none was configured: a batch run never
// waits for a person. A save dialog is cancelled unless an answer was
// preset; a preset answer serves the next dialog only, so a refused
// overwrite cannot bring the same answer round again. Every other dialog is
// cancelled; the clipboard is one held by this object; an address to open
// is written to standard error, since there is no browser to start.
class ConsoleUiServices : public UiServices {
public:
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void beep() override {}
    std::optional<SaveFileChoice> saveFileDialog(const SaveFileRequest& request) override;
    std::optional<OpenFileChoice> openFileDialog(const OpenFileRequest&) override { return std::nullopt; }
    std::optional<QString> folderDialog(const QString&, const QString&) override { return std::nullopt; }
    std::optional<ColorRef> chooseColor(ColorRef) override { return std::nullopt; }
    bool setClipboardText(const QString& text) override;
    QString clipboardText() override { return m_clipboardText; }
    bool setClipboardImage(const QByteArray&) override { return false; }
    bool openUrl(const QString& url) override;
    void setQuestionAnswer(MessageAnswer answer) { m_answer = answer; m_answerSet = true; }
    void setSaveFileAnswer(const SaveFileChoice& choice) { m_saveAnswer = choice; }

private:
    MessageAnswer m_answer = MessageAnswer::no;
    bool m_answerSet = false;
    SaveFileChoice m_saveAnswer; // an empty path: none
    QString m_clipboardText;
};

// For tests: records every message and answers questions from a queue
// (Ok / Yes / the first button when the queue is empty). Dialogs record
// their requests and take their answers from queues, cancelling when a
// queue is empty; the clipboard and the opened addresses are recorded.
class ScriptedUiServices : public UiServices {
public:
    struct Message {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void beep() override { ++beeps; }
    // Records the request; answers from saveAnswers, cancelling when it is empty.
    std::optional<SaveFileChoice> saveFileDialog(const SaveFileRequest& request) override;
    std::optional<OpenFileChoice> openFileDialog(const OpenFileRequest& request) override;
    std::optional<QString> folderDialog(const QString& title, const QString& folder) override;
    std::optional<ColorRef> chooseColor(ColorRef initial) override;
    bool setClipboardText(const QString& text) override;
    QString clipboardText() override { return clipboard; }
    bool setClipboardImage(const QByteArray& png) override;
    bool openUrl(const QString& url) override;
    void queueAnswer(MessageAnswer answer) { answers.push_back(answer); }
    void queueSaveAnswer(const QString& path, int filter) { saveAnswers.push_back({path, filter}); }
    void queueSaveCancel() { saveAnswers.push_back({}); }

    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
    std::vector<SaveFileRequest> saveRequests;
    std::deque<SaveFileChoice> saveAnswers; // an empty path cancels
    std::vector<OpenFileRequest> openRequests;
    std::deque<std::optional<OpenFileChoice>> openAnswers;
    std::vector<QString> folderRequests; // the start folders
    std::deque<std::optional<QString>> folderAnswers;
    std::vector<ColorRef> colorRequests; // the initial colours
    std::deque<std::optional<ColorRef>> colorAnswers;
    QString clipboard;
    QByteArray clipboardImage;
    bool clipboardWorks = true; // false: every clipboard write fails
    std::vector<QString> openedUrls;
    int beeps = 0;
};

// Installs services for the lifetime of a scope and restores the previous ones.
class ScopedUiServices {
public:
    explicit ScopedUiServices(UiServices& services);
    ~ScopedUiServices();
    ScopedUiServices(const ScopedUiServices&) = delete;
    ScopedUiServices& operator=(const ScopedUiServices&) = delete;

private:
    UiServices* m_previous;
};
