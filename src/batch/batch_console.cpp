/*
 * Runs the command-line batches without a window. runConsoleBatch first checks that the needed
 * words are there, then hands off to the conversion, the sequence export or the trace data export.
 * Each runner opens a batch AppSession, which loads the settings, then runs its files and shows a
 * count summary. It finishes through endSession, so settings that fail to be written back turn the
 * exit status into 1. The switch letters choose the overwrite behaviour (w) and, per runner, the
 * output type or format.
 */
#include "batch_console.h"

#include "app_session.h"
#include "batch_convert.h"
#include "batch_export.h"
#include "batch_trace_data.h"

#include "analysis/vector_library.h"
#include "platform/profile_store.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {
// /e: the digits 0 ... 5 choose Line, FASTA, FASTQ, EMBL, GenBank and GCG RSF.
constexpr std::array<int32_t, 6> exportFormatOfDigit = {0, 2, 3, 4, 5, 6};

// Skipped and cancelled files leave the status at 0; only a failed file gives 1.
int exitStatus(const BatchResult& result)
{
    return result.failed > 0 ? 1 : 0;
}

void showError(const QString& message)
{
    uiServices().messageBox(message, MessageIcon::warning);
}

// A batch whose settings could not be written back has failed too.
int endSession(AppSession& session, int status)
{
    if (session.end())
        return status;
    showError(QStringLiteral("The settings could not be saved to \"%1\".").arg(CProfileStore::defaultPath()));
    return 1;
}

// Without a w, outputs are never replaced; no prompt object is passed on the console, so no
// question can be asked.
OverwriteState consoleOverwrite(const QString& options)
{
    return options.contains(QLatin1Char('w')) ? OverwriteState::always : OverwriteState::never;
}

// --- /c ---

int runConversion(const CommandLine& line)
{
    // Any digit 1 to 9 among the letters chooses SCF output; with no digit, or only 0, the output
    // is ABIF (".ab1").
    const bool toScf = std::any_of(line.batchOptions.begin(), line.batchOptions.end(),
                                   [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    COverwriteConfirmation confirmation(nullptr, consoleOverwrite(line.batchOptions));
    AppSession session(SessionKind::batch);
    const BatchResult result = convertFiles(line.batchWords, toScf ? ConversionTarget::scf : ConversionTarget::abif,
                                            BatchTrimSettings::fromSettings(), applicationVectorSeqs(), confirmation);
    showBatchSummary(convertedMessage(result.count));
    return endSession(session, exitStatus(result));
}

// --- /e ---

void chooseExportFormat(const QString& options)
{
    // This runs after the session has loaded the settings, so the load cannot overwrite the
    // choice. Each digit 0 to 5 writes the setting, so with several digits the last one wins; with
    // none, the saved format stays.
    for (const QChar c : options)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('5'))
            settings::exportFormat = exportFormatOfDigit[size_t(c.unicode() - '0')];
}

int runSequenceExport(const CommandLine& line)
{
    const QString& options = line.batchOptions;
    const bool oneFile = options.contains(QLatin1Char('a'));
    // With a, the first word is the single output file; without it, the first word is the
    // extension each input's own output gets.
    const QString output = line.batchWords.value(0);
    const QStringList files = line.batchWords.mid(1);
    // This check runs before the session is made, so a bad extension returns without loading or
    // saving the settings.
    if (!oneFile && !output.startsWith(QLatin1Char('.')))
        return reportUsageError(QStringLiteral("the output extension \"%1\" does not begin with \".\"").arg(output));
    AppSession session(SessionKind::batch);
    chooseExportFormat(options);
    const OverwriteState overwrite = consoleOverwrite(options);
    // With one output file and no w, an existing file stops the whole export at the start. The
    // session is still ended, so the settings are written back.
    if (oneFile && overwrite == OverwriteState::never && outputExists(output)) {
        showError(QStringLiteral("\"%1\" already exists; nothing was exported (w replaces it).").arg(output));
        return endSession(session, 1);
    }
    BatchExportSettings settings = BatchExportSettings::fromSettings();
    BatchResult result;
    if (oneFile) {
        result = exportSequencesToOneFile(output, files, settings);
    } else {
        settings.extension = output;
        COverwriteConfirmation confirmation(nullptr, overwrite);
        result = exportSequencesToOwnFiles(files, settings, confirmation);
    }
    showBatchSummary(exportedMessage(result.count));
    return endSession(session, exitStatus(result));
}

// --- -d ---

int runTraceDataExport(const CommandLine& line)
{
    COverwriteConfirmation confirmation(nullptr, consoleOverwrite(line.batchOptions));
    // A t anywhere among the letters sets the tabs flag passed to exportTraceDataFiles.
    const bool tabs = line.batchOptions.contains(QLatin1Char('t'));
    AppSession session(SessionKind::batch);
    const BatchResult result = exportTraceDataFiles(line.batchWords, tabs, confirmation);
    showBatchSummary(exportedMessage(result.count));
    return endSession(session, exitStatus(result));
}

// What each batch needs on the command line before anything is read.
std::optional<QString> missingWords(const CommandLine& line)
{
    // For -e the first word is the output and is not a trace file. For example, words ".fa a.ab1"
    // give files 1, and ".fa" alone gives 0, which is reported as no trace files.
    const qsizetype files = line.batchWords.size() - (line.action == CommandAction::exportSequences ? 1 : 0);
    if (line.action == CommandAction::exportSequences && line.batchWords.isEmpty())
        return QStringLiteral("-e needs an output (an extension, or a file with a) and trace files");
    if (files <= 0)
        return QStringLiteral("no trace files given");
    return std::nullopt;
}
} // namespace

bool isConsoleBatch(CommandAction action)
{
    return action == CommandAction::convert || action == CommandAction::exportSequences ||
           action == CommandAction::exportTraceData;
}

int runConsoleBatch(const CommandLine& line)
{
    if (const auto missing = missingWords(line))
        return reportUsageError(*missing);
    switch (line.action) {
    case CommandAction::convert:
        return runConversion(line);
    case CommandAction::exportSequences:
        return runSequenceExport(line);
    case CommandAction::exportTraceData:
        return runTraceDataExport(line);
    // This is reached only for an action that isConsoleBatch rejects, and it is reported as a
    // usage error.
    default:
        return reportUsageError(QStringLiteral("not a batch"));
    }
}
