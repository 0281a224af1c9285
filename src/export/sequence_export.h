#pragma once
// The Export command of a document once the user has chosen a file: the
// bases between the trims written in the chosen format.

#include "sequence_writer.h"

#include <QString>

struct TraceRecord;

// The values of the export dialog and the settings behind it.
struct SequenceExportSettings {
    ExportFormat format = ExportFormat::fasta; // "Export Format"
    ExportLayout layout;                       // "Export Block", "Export BPL", "Export Numbering"
    QString extension;                         // "Export Extension%d" of the format; empty for the default
    bool append = false;                       // "Append to existing file", kept while the program runs
};

struct SequenceExportResult {
    bool written = false; // false when a file error was shown
    QString path;         // the chosen name with the format's extension
    ExportLayout layout;  // the layout to store back into the settings
};

// The run of edited bases that lies between the trims.
struct BaseRange {
    int32_t first = 0;
    int32_t count = 0;
};
BaseRange basesBetweenTrims(const TraceRecord& record);

// The extension of the settings' format with its leading dot.
QString exportExtension(const SequenceExportSettings& settings);

// Writes the record's bases between the trims to chosenPath (after putting
// the format's extension on it). A new file replaces the old one only once
// it is complete. In append mode an existing file gets CR LF and the
// sequence at its end; a failed append cuts the file back to its old length.
// File errors are shown through the UI services.
SequenceExportResult exportSequence(const TraceRecord& record, const QString& chosenPath,
                                    const SequenceExportSettings& settings);
