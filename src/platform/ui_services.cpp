#include "ui_services.h"

#include <cstdio>

namespace {
UiServices* g_services = nullptr;

MessageAnswer negativeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok:
        return MessageAnswer::ok;
    case MessageButtons::okCancel:
        return MessageAnswer::cancel;
    case MessageButtons::yesNo:
        return MessageAnswer::no;
    case MessageButtons::yesNoCancel:
        return MessageAnswer::cancel;
    }
    return MessageAnswer::cancel;
}

// The front of an answer queue; a cancel when it is empty.
template <class T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers)
{
    if (answers.empty())
        return std::nullopt;
    std::optional<T> answer;
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

MessageAnswer firstAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::yesNo || buttons == MessageButtons::yesNoCancel ? MessageAnswer::yes
                                                                                       : MessageAnswer::ok;
}
} // namespace

UiServices& uiServices()
{
    static ConsoleUiServices console;
    return g_services ? *g_services : console;
}

void setUiServices(UiServices* services)
{
    g_services = services;
}

MessageAnswer ConsoleUiServices::messageBox(const QString& text, MessageIcon, MessageButtons buttons)
{
    QByteArray line = text.toUtf8();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    if (buttons == MessageButtons::ok)
        return MessageAnswer::ok;
    return m_answerSet ? m_answer : negativeAnswer(buttons);
}

std::optional<SaveFileChoice> ConsoleUiServices::saveFileDialog(const SaveFileRequest&)
{
    if (m_saveAnswer.path.isEmpty())
        return std::nullopt;
    const SaveFileChoice answer = m_saveAnswer;
    m_saveAnswer = {};
    return answer;
}

bool ConsoleUiServices::setClipboardText(const QString& text)
{
    m_clipboardText = text;
    return true;
}

bool ConsoleUiServices::openUrl(const QString& url)
{
    std::fprintf(stderr, "%s\n", url.toUtf8().constData());
    std::fflush(stderr);
    return false;
}

std::optional<OpenFileChoice> ScriptedUiServices::openFileDialog(const OpenFileRequest& request)
{
    openRequests.push_back(request);
    return nextAnswer(openAnswers);
}

std::optional<QString> ScriptedUiServices::folderDialog(const QString&, const QString& folder)
{
    folderRequests.push_back(folder);
    return nextAnswer(folderAnswers);
}

std::optional<ColorRef> ScriptedUiServices::chooseColor(ColorRef initial)
{
    colorRequests.push_back(initial);
    return nextAnswer(colorAnswers);
}

bool ScriptedUiServices::setClipboardText(const QString& text)
{
    if (!clipboardWorks)
        return false;
    clipboard = text;
    return true;
}

bool ScriptedUiServices::setClipboardImage(const QByteArray& png)
{
    if (!clipboardWorks)
        return false;
    clipboardImage = png;
    return true;
}

bool ScriptedUiServices::openUrl(const QString& url)
{
    openedUrls.push_back(url);
    return true;
}

std::optional<SaveFileChoice> ScriptedUiServices::saveFileDialog(const SaveFileRequest& request)
{
    saveRequests.push_back(request);
    if (saveAnswers.empty())
        return std::nullopt;
    const SaveFileChoice answer = saveAnswers.front();
    saveAnswers.pop_front();
    if (answer.path.isEmpty())
        return std::nullopt;
    return answer;
}

MessageAnswer ScriptedUiServices::messageBox(const QString& text, MessageIcon icon, MessageButtons buttons)
{
    messages.push_back({text, icon, buttons});
    if (buttons == MessageButtons::ok)
        return MessageAnswer::ok;
    if (answers.empty())
        return firstAnswer(buttons);
    MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

ScopedUiServices::ScopedUiServices(UiServices& services) : m_previous(g_services)
{
    g_services = &services;
}

ScopedUiServices::~ScopedUiServices()
{
    g_services = m_previous;
}
