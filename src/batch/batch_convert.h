#pragma once
// Batch conversion: many trace files opened one after the other as
// documents, trimmed as the batch settings ask, and written beside their
// source as ABIF (".ab1") or SCF (".scf").

#include "batch_common.h"
#include "batch_overwrite.h"

#include <QStringList>

class CVectorSeqs;

enum class ConversionTarget { abif, scf };

// ".ab1" or ".scf".
QString conversionExtension(ConversionTarget target);
// What the dialog's "Convert To:" starts with: ABIF after the SCF filter
// ("Open Type" 2), SCF otherwise.
ConversionTarget initialConversionTarget(int32_t openType);

// One file. An input that cannot be opened, or an output that cannot be
// written, is reported and fails; an existing output is overwritten,
// skipped or ends the batch as confirmation decides.
FileOutcome convertFile(const QString& path, ConversionTarget target, const BatchTrimSettings& trims,
                        const CVectorSeqs& library, COverwriteConfirmation& confirmation);
// The files in order until the user cancels.
BatchResult convertFiles(const QStringList& files, ConversionTarget target, const BatchTrimSettings& trims,
                         const CVectorSeqs& library, COverwriteConfirmation& confirmation,
                         const BatchProgress& progress = {});
// The Batch Conversion command once its dialog is confirmed (the trims come
// from the settings); ends with "Converted %d sequence%s", also after Cancel.
BatchResult runBatchConversion(const QStringList& files, ConversionTarget target, COverwritePrompt& prompt,
                               const BatchProgress& progress = {});
