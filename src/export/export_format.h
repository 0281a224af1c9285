#pragma once
// The sequence text formats, in the order of the "Export Format" setting.

#include <QString>
#include <cstdint>

enum class ExportFormat : int32_t {
    line = 0,
    formatted = 1,
    fasta = 2,
    fastq = 3,
    embl = 4,
    genBank = 5,
    gcgRsf = 6,
};

inline constexpr int32_t exportFormatCount = 7;

// The stored number of a format; values above the last read as the last.
ExportFormat exportFormatFromValue(int32_t value);
// "Line", "Formatted Text", ... as the file dialogs list them.
QString exportFileTypeName(ExportFormat format);
// ".seq", ".txt", ... used when the user has not chosen an extension of his own.
QString defaultExportExtension(ExportFormat format);
