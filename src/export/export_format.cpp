#include "export_format.h"

#include <algorithm>

namespace {
struct FormatEntry {
    const char* typeName;
    const char* extension;
};

constexpr FormatEntry formatTable[exportFormatCount] = {
    {"Line", ".seq"},   {"Formatted Text", ".txt"}, {"FASTA", ".fasta"}, {"FASTQ", ".fastq"},
    {"EMBL", ".embl"}, {"GenBank", ".gb"},         {"GCG RSF", ".rsf"},
};

const FormatEntry& entryOf(ExportFormat format)
{
    return formatTable[size_t(exportFormatFromValue(int32_t(format)))];
}
} // namespace

ExportFormat exportFormatFromValue(int32_t value)
{
    // A negative value can only come from a damaged settings file; it gets
    // the first format rather than writing nothing at all.
    return ExportFormat(std::clamp(value, 0, exportFormatCount - 1));
}

QString exportFileTypeName(ExportFormat format)
{
    return QString::fromLatin1(entryOf(format).typeName);
}

QString defaultExportExtension(ExportFormat format)
{
    return QString::fromLatin1(entryOf(format).extension);
}
