#pragma once
// Everything the core layers need from the user goes through this interface:
// the GUI, the command-line batch and the tests each supply their own.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

enum class MessageIcon { none, information, warning, error, question };
enum class MessageButtons { ok, okCancel, yesNo, yesNoCancel };
enum class MessageAnswer { ok, cancel, yes, no };

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual MessageAnswer messageBox(const QString& text, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::ok) = 0;
    virtual void beep() = 0;
};

// The services in force; a console implementation until someone installs another.
UiServices& uiServices();
// Installs services (not owned); nullptr goes back to the console.
void setUiServices(UiServices* services);

// Messages go to standard error. A question gets the configured answer, or
// the negative one (No, Cancel) when none was configured: a batch run never
// waits for a person.
class ConsoleUiServices : public UiServices {
public:
    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void beep() override {}
    void setQuestionAnswer(MessageAnswer answer) { m_answer = answer; m_answerSet = true; }

private:
    MessageAnswer m_answer = MessageAnswer::no;
    bool m_answerSet = false;
};

// For tests: records every message and answers questions from a queue
// (Ok / Yes / the first button when the queue is empty).
class ScriptedUiServices : public UiServices {
public:
    struct Message {
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer messageBox(const QString& text, MessageIcon icon, MessageButtons buttons) override;
    void beep() override { ++beeps; }
    void queueAnswer(MessageAnswer answer) { answers.push_back(answer); }

    std::vector<Message> messages;
    std::deque<MessageAnswer> answers;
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
