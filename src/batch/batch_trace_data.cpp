/*
 * Exports the processed channels of trace files as text files beside them, one file at a time.
 * exportTraceDataFile reads the trace, skips a trace with no channels or points, asks the shared
 * overwrite confirmation about the ".txt" name, and refuses an output that is one of the batch's
 * inputs before writing. Read and write errors go to a message box and end that file as failed
 * instead of leaving the function. exportTraceDataFiles builds the input set once and hands each
 * file to runFileSteps. runBatchTraceDataExport also makes the confirmation and shows the summary.
 */
#include "batch_trace_data.h"

#include "batch_light_read.h"
#include "batch_output.h"

#include "export/trace_data_writer.h"
#include "platform/exception.h"
#include "platform/file.h"
#include "platform/ui_services.h"

#include <new>

FileOutcome exportTraceDataFile(const QString& path, bool tabs, COverwriteConfirmation& confirmation,
                                const CBatchInputs* inputs)
{
    CTraces traces;
    // Only CException and std::bad_alloc are caught here; any other exception leaves the function.
    try {
        traces = readProcessedChannels(path);
    } catch (const CException& error) {
        uiServices().messageBox(error.message(), MessageIcon::warning);
        return FileOutcome::failed;
    } catch (const std::bad_alloc&) {
        uiServices().messageBox(QStringLiteral("Out of memory."), MessageIcon::warning);
        return FileOutcome::failed;
    }
    // A trace with zero channels or zero points writes nothing and counts as skipped, not failed.
    if (traces.channelCount <= 0 || traces.pointCount <= 0)
        return FileOutcome::skipped;
    const QString output = batchOutputName(path, QStringLiteral(".txt"));
    // When refusedOutcome yields an outcome, the file ends with it; an empty optional lets the
    // export go on.
    if (const auto refused = refusedOutcome(confirmation.confirm(output)))
        return *refused;
    // inputs may be null, as the header's default allows; then this check is left out.
    if (inputs && inputs->contains(output)) {
        uiServices().messageBox(outputIsInputMessage(output), MessageIcon::warning);
        return FileOutcome::failed;
    }
    try {
        // Only CFileException is caught around the write.
        writeBatchOutput(output, traceDataText(traces, tabs));
    } catch (const CFileException& error) {
        uiServices().messageBox(error.message(), MessageIcon::warning);
        return FileOutcome::failed;
    }
    return FileOutcome::done;
}

BatchResult exportTraceDataFiles(const QStringList& files, bool tabs, COverwriteConfirmation& confirmation,
                                 const BatchProgress& progress)
{
    // Built once from the whole list, so every file's output is checked against every file of the
    // batch.
    const CBatchInputs inputs(files);
    return runFileSteps(
        files, [&](const QString& file) { return exportTraceDataFile(file, tabs, confirmation, &inputs); },
        progress);
}

BatchResult runBatchTraceDataExport(const QStringList& files, bool tabs, COverwritePrompt& prompt,
                                    const BatchProgress& progress)
{
    // One confirmation object, starting at ask, is passed by reference to every file, so its state
    // carries from one file to the next.
    COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
    const BatchResult result = exportTraceDataFiles(files, tabs, confirmation, progress);
    // The summary is shown whatever the result, with the count the batch reports.
    showBatchSummary(exportedMessage(result.count));
    return result;
}
