#pragma once
// What the batch commands share: how one file ended, the tally of a batch,
// output names, the trims they apply and their closing messages.

#include "analysis/settings_adapter.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// How the batch step for one file ended. Only done counts in the summary;
// cancelled ends the batch.
enum class FileOutcome {
    done,
    skipped,   // nothing to do: an existing output kept, or no bases or signal to write
    failed,    // the input could not be read or the output not written (already reported)
    cancelled, // the user cancelled an overwrite question
};

struct BatchResult {
    int32_t count = 0;  // files done
    int32_t failed = 0; // files that failed
    bool cancelled = false;

    // Returns false when the batch must stop.
    bool add(FileOutcome outcome);
};

// Told before each file of a batch (index counts from 0); false stops the
// batch before that file, the files before it staying done and counted.
// Once the batch is over, however it ended, it is told once more with index
// equal to total and no path (the answer then does not matter). The
// window's progress dialog listens here; the command line does not.
using BatchProgress = std::function<bool(qsizetype index, qsizetype total, const QString& path)>;

// Runs step over the files in order until a step is cancelled or progress
// says stop; either way the result is marked cancelled.
BatchResult runFileSteps(const QStringList& files, const std::function<FileOutcome(const QString&)>& step,
                         const BatchProgress& progress = {});

// The output beside an input: a trace file extension ("abi", "ab1", "scf",
// "ztr", any case) is dropped, then extension (".scf") replaces the name's
// remaining extension when that equals it in any case, else is appended.
QString batchOutputName(const QString& inputPath, const QString& extension);

// "Converted %d sequence%s" / "Exported %d sequence%s".
QString convertedMessage(int32_t count);
QString exportedMessage(int32_t count);
// Shows a closing message with the information icon.
void showBatchSummary(const QString& text);
