#pragma once
// What choosing a genetic code does to a document, and the state its
// "Set Genetic Code" entry shows. The command numbers of the entries belong
// to the command layer.

#include <cstdint>

class CGeneticCodeList;
struct TraceRecord;

struct GeneticCodeCommandState {
    bool enabled = false;
    bool checked = false;
};
// Enabled while the document holds a trace; the entry of its current code is checked.
GeneticCodeCommandState geneticCodeCommandState(const TraceRecord& record, int32_t codeIndex);

// Makes code k the document's code for translations. Not an edit: nothing to
// undo and the document stays unmodified; the caller updates every view
// without a hint. False (nothing changed) when k is not in the list.
bool chooseGeneticCode(TraceRecord& record, int32_t codeIndex, const CGeneticCodeList& codes);
