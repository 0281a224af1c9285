/*
 * Runs a batch step over a list of files, with an optional progress callback, and tallies how each
 * file ended. It also builds output names beside the inputs and the closing summary texts.
 * runFileSteps passes each step's outcome to BatchResult::add, which both counts it and tells the
 * loop whether to continue.
 */
#include "batch_common.h"

#include "export/export_paths.h"
#include "platform/ui_services.h"

bool BatchResult::add(FileOutcome outcome)
{
    switch (outcome) {
    case FileOutcome::done:
        ++count;
        break;
    case FileOutcome::failed:
        ++failed;
        break;
    case FileOutcome::skipped:
        break;
    // Cancelled only sets the flag and adds nothing to either count; returning false makes
    // runFileSteps stop before the next file.
    case FileOutcome::cancelled:
        cancelled = true;
        return false;
    }
    return true;
}

BatchResult runFileSteps(const QStringList& files, const std::function<FileOutcome(const QString&)>& step,
                         const BatchProgress& progress)
{
    BatchResult result;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (progress && !progress(i, files.size(), files[i])) {
            result.cancelled = true;
            break;
        }
        if (!result.add(step(files[i])))
            break;
    }
    // This closing call comes however the loop ended, with index equal to total and an empty path,
    // and its answer is ignored.
    if (progress)
        progress(files.size(), files.size(), QString());
    return result;
}

QString batchOutputName(const QString& inputPath, const QString& extension)
{
    return withExportExtension(withoutTraceExtension(inputPath), extension);
}

namespace {
QString countedMessage(const char* verb, int32_t count)
{
    // The plural follows the count: 1 gives "Converted 1 sequence", while 0 or 3 give "Converted 0
    // sequences" and "Converted 3 sequences".
    return QStringLiteral("%1 %2 sequence%3")
        .arg(QLatin1String(verb))
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}
} // namespace

QString convertedMessage(int32_t count)
{
    return countedMessage("Converted", count);
}

QString exportedMessage(int32_t count)
{
    return countedMessage("Exported", count);
}

void showBatchSummary(const QString& text)
{
    uiServices().messageBox(text, MessageIcon::information);
}
