#pragma once
// File-name rules shared by the single exports and the batches.

#include <QString>

// True for "abi", "ab1", "scf" and "ztr" in any case (without the dot).
bool isTraceExtension(const QString& suffix);
// The path without its last extension when that is a trace file extension.
QString withoutTraceExtension(const QString& path);
// Puts extension (".fasta") on path: the name's last extension is replaced
// when it already equals it in any case, otherwise the extension is appended,
// so a.txt exported as FASTA becomes a.txt.fasta.
QString withExportExtension(const QString& path, const QString& extension);
// The name the Export dialog proposes for a document's path.
QString proposedSequenceExportName(const QString& documentPath);
// The name the Export Trace Data dialog proposes: trace extension removed,
// ".txt" appended unless the name already ends in it.
QString proposedTraceDataName(const QString& documentPath);
