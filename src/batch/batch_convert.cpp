/*
 * Converts trace files one by one to ABIF or SCF, each written beside its input. convertFile opens
 * the document, asks the confirmation about the output name, trims the document in memory as the
 * batch trim settings say, and writes it. Errors are shown in a message box and count as failed
 * files. convertFiles runs convertFile through runFileSteps, and runBatchConversion is the
 * windowed form, which asks about every existing output and shows the summary.
 */
#include "batch_convert.h"

#include "batch_output.h"

#include "analysis/fixed_trims.h"
#include "analysis/vector_library.h"
#include "analysis/vector_trim.h"
#include "document/trace_file.h"
#include "formats/abif_writer.h"
#include "formats/run_date_time.h"
#include "formats/scf_writer.h"
#include "platform/exception.h"
#include "platform/file.h"
#include "platform/ui_services.h"

#include <new>

namespace {
// Vector, quality and fixed trims, each when its setting asks; then the
// trimmed bases go when the fixed trims are on or another trim took effect.
void trimForConversion(CTraceFile& document, const BatchTrimSettings& trims, const CVectorSeqs& library)
{
    TraceRecord& record = document.mutableRecord();
    // Fixed trims alone are enough for the trimmed bases to be deleted; a vector search causes
    // deletion only when it found a vector.
    bool deleteTrimmed = trims.fixedTrims;
    if (trims.removeVector) {
        const VectorTrimResult vector = vectorTrim(record, library, trims.vectorScore);
        applyTrimState(record, vector.trims);
        deleteTrimmed = deleteTrimmed || vector.found;
    }
    if (trims.trimQuality && record.hasQuality) {
        // Ends that a vector (or the file) trimmed already keep their trims.
        applyTrimState(record, qualityTrim(record, trims.quality, false));
        // Once the quality trim has run, the trimmed bases are always deleted, even if it moved no
        // end.
        deleteTrimmed = true;
    }
    // The fixed trims are applied last, after the vector and quality trims.
    if (trims.fixedTrims)
        applyFixedTrims(record, trims.trim5, trims.length);
    if (deleteTrimmed)
        document.DeleteTrimmedBases();
}

void writeConverted(const QString& output, const TraceRecord& record, ConversionTarget target,
                    const QString& sourcePath)
{
    if (target == ConversionTarget::abif) {
        writeBatchOutput(output, [&](CFile& file) { writeAbif(file, record); });
        return;
    }
    const QByteArray image = scfFileImage(record, sourcePath, RunDateTime::current());
    // An empty image means the trace does not fit an SCF file. It becomes a file exception, so
    // convertFile reports it like a write error.
    if (image.isEmpty())
        throw CFileException(CFileException::generic, output, QStringLiteral("The trace is too large for an SCF file"));
    writeBatchOutput(output, image);
}
} // namespace

QString conversionExtension(ConversionTarget target)
{
    return target == ConversionTarget::scf ? QStringLiteral(".scf") : QStringLiteral(".ab1");
}

ConversionTarget initialConversionTarget(int32_t openType)
{
    // An openType of 2 starts with ABIF; any other value starts with SCF.
    return openType == 2 ? ConversionTarget::abif : ConversionTarget::scf;
}

FileOutcome convertFile(const QString& path, ConversionTarget target, const BatchTrimSettings& trims,
                        const CVectorSeqs& library, COverwriteConfirmation& confirmation)
{
    CTraceFile document;
    if (!document.OnOpenDocument(path))
        return FileOutcome::failed; // the document has said why
    document.SetPathName(path);
    const QString output = batchOutputName(path, conversionExtension(target));
    // The overwrite question comes before any trimming, so a refused output costs no work; the
    // refusal becomes the outcome that refusedOutcome gives.
    if (const auto refused = refusedOutcome(confirmation.confirm(output)))
        return *refused;
    try {
        trimForConversion(document, trims, library);
        writeConverted(output, document.record(), target, path);
    } catch (const CException& error) {
        uiServices().messageBox(error.message(), MessageIcon::warning);
        return FileOutcome::failed;
    } catch (const std::bad_alloc&) {
        uiServices().messageBox(QStringLiteral("Out of memory."), MessageIcon::warning);
        return FileOutcome::failed;
    }
    return FileOutcome::done;
}

BatchResult convertFiles(const QStringList& files, ConversionTarget target, const BatchTrimSettings& trims,
                         const CVectorSeqs& library, COverwriteConfirmation& confirmation,
                         const BatchProgress& progress)
{
    return runFileSteps(
        files, [&](const QString& file) { return convertFile(file, target, trims, library, confirmation); },
        progress);
}

BatchResult runBatchConversion(const QStringList& files, ConversionTarget target, COverwritePrompt& prompt,
                               const BatchProgress& progress)
{
    // The window always asks through the prompt when an output exists, unlike the console, which
    // passes no prompt.
    COverwriteConfirmation confirmation(&prompt, OverwriteState::ask);
    const BatchResult result = convertFiles(files, target, BatchTrimSettings::fromSettings(),
                                            applicationVectorSeqs(), confirmation, progress);
    showBatchSummary(convertedMessage(result.count));
    return result;
}
