#pragma once
// Asking before a batch replaces a file that already exists. One answer
// state lives for one batch command: after "Yes To All" nothing more is
// asked and every file is replaced, after "No To All" every existing file is
// skipped.

#include "batch_common.h"

#include <QString>
#include <cstdint>
#include <optional>

enum class OverwriteAnswer { yes, no, yesToAll, noToAll, cancel };
enum class OverwriteState { ask, always, never };
enum class OverwriteDecision { overwrite, skip, abort };

// How a file's batch step ends when the question refused its output; none
// when the output may be written.
std::optional<FileOutcome> refusedOutcome(OverwriteDecision decision);

// The two questions of the batches. The window's dialogs implement them;
// the default asks through the UI services.
class COverwritePrompt {
public:
    virtual ~COverwritePrompt() = default;
    // "File "%s" already exists. Overwrite?" with Yes, No, Yes To All,
    // No To All and Cancel.
    virtual OverwriteAnswer askOverwrite(const QString& path) = 0;
    // "Replace existing "%s" (%llu bytes) with exported sequences?" with
    // Yes and Cancel; true for Yes.
    virtual bool askReplaceWithSequences(const QString& path, uint64_t size) = 0;
};

// Message boxes of the UI services: Yes, No and Cancel (no "to all"
// answers), and OK/Cancel for the one-file question.
class CMessageBoxOverwritePrompt : public COverwritePrompt {
public:
    OverwriteAnswer askOverwrite(const QString& path) override;
    bool askReplaceWithSequences(const QString& path, uint64_t size) override;
};

QString overwriteQuestion(const QString& path);
QString replaceWithSequencesQuestion(const QString& path, uint64_t size);

// Whether a file is there to be overwritten: it exists and can be opened.
bool outputExists(const QString& path);

class COverwriteConfirmation {
public:
    // prompt may be null when the state is never ask.
    COverwriteConfirmation(COverwritePrompt* prompt, OverwriteState state);

    // Overwrite when the file does not exist, when the state says always or
    // the user says yes; skip when the state says never or the user says no;
    // abort when the user cancels.
    OverwriteDecision confirm(const QString& path);
    OverwriteState state() const { return m_state; }

private:
    COverwritePrompt* m_prompt;
    OverwriteState m_state;
};
