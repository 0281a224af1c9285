/*
 * Builds the overwrite questions and turns the user's answers into per-file decisions.
 * COverwriteConfirmation holds the ask/always/never state across one batch, and a "to all" answer
 * changes it for every later file.
 */
#include "batch_overwrite.h"

#include "platform/ui_services.h"

#include <QFile>

QString overwriteQuestion(const QString& path)
{
    return QStringLiteral("File \"%1\" already exists. Overwrite?").arg(path);
}

QString replaceWithSequencesQuestion(const QString& path, uint64_t size)
{
    return QStringLiteral("Replace existing \"%1\" (%2 bytes) with exported sequences?").arg(path).arg(size);
}

std::optional<FileOutcome> refusedOutcome(OverwriteDecision decision)
{
    switch (decision) {
    case OverwriteDecision::abort:
        return FileOutcome::cancelled;
    case OverwriteDecision::skip:
        return FileOutcome::skipped;
    case OverwriteDecision::overwrite:
        break;
    }
    return std::nullopt;
}

OverwriteAnswer CMessageBoxOverwritePrompt::askOverwrite(const QString& path)
{
    switch (uiServices().messageBox(overwriteQuestion(path), MessageIcon::question, MessageButtons::yesNoCancel)) {
    case MessageAnswer::yes:
    // OK is accepted as yes. Any answer not handled here ends the batch as a cancel.
    case MessageAnswer::ok:
        return OverwriteAnswer::yes;
    case MessageAnswer::no:
        return OverwriteAnswer::no;
    case MessageAnswer::cancel:
        break;
    }
    return OverwriteAnswer::cancel;
}

bool CMessageBoxOverwritePrompt::askReplaceWithSequences(const QString& path, uint64_t size)
{
    const MessageAnswer answer =
        uiServices().messageBox(replaceWithSequencesQuestion(path, size), MessageIcon::question, MessageButtons::okCancel);
    return answer == MessageAnswer::ok || answer == MessageAnswer::yes;
}

bool outputExists(const QString& path)
{
    QFile file(path);
    // A file that exists but cannot be opened for reading counts as absent, so confirm writes over
    // it without asking.
    return file.open(QIODevice::ReadOnly);
}

COverwriteConfirmation::COverwriteConfirmation(COverwritePrompt* prompt, OverwriteState state)
    : m_prompt(prompt), m_state(prompt || state != OverwriteState::ask ? state : OverwriteState::never)
{
}

OverwriteDecision COverwriteConfirmation::confirm(const QString& path)
{
    // With always, existence is not checked at all; a missing file is overwritten in every state.
    if (m_state == OverwriteState::always || !outputExists(path))
        return OverwriteDecision::overwrite;
    if (m_state == OverwriteState::never)
        return OverwriteDecision::skip;
    switch (m_prompt->askOverwrite(path)) {
    case OverwriteAnswer::yesToAll:
        m_state = OverwriteState::always;
        [[fallthrough]];
    case OverwriteAnswer::yes:
        return OverwriteDecision::overwrite;
    case OverwriteAnswer::noToAll:
        m_state = OverwriteState::never;
        [[fallthrough]];
    case OverwriteAnswer::no:
        return OverwriteDecision::skip;
    case OverwriteAnswer::cancel:
        break;
    }
    return OverwriteDecision::abort;
}
