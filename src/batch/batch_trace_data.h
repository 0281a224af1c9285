#pragma once
// Batch trace data export: the processed signal heights of many trace files,
// each written as text beside its trace with the name ending in ".txt".

#include "batch_common.h"
#include "batch_overwrite.h"

#include <QStringList>

class CBatchInputs;

// One file: its processed channels only are read. A file without channels
// or sample points is skipped; read and write errors are shown. An output
// that is one of the batch's inputs (when given) is refused.
FileOutcome exportTraceDataFile(const QString& path, bool tabs, COverwriteConfirmation& confirmation,
                                const CBatchInputs* inputs = nullptr);
// The files in order until the user cancels.
BatchResult exportTraceDataFiles(const QStringList& files, bool tabs, COverwriteConfirmation& confirmation,
                                 const BatchProgress& progress = {});
// The command once its dialog is confirmed: the batch, then
// "Exported %d sequence%s".
BatchResult runBatchTraceDataExport(const QStringList& files, bool tabs, COverwritePrompt& prompt,
                                    const BatchProgress& progress = {});
