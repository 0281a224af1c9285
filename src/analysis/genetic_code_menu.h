#pragma once
// The "Set Genetic Code" menu and what choosing a code does to a document.
//
// Only 30 command identifiers are reserved for the menu (32865-32894), while
// the list may hold 50 codes. The first 30 codes get a menu command each;
// codes from the 31st on are offered by a "More genetic codes..." chooser
// that lists the whole list.

#include <cstdint>

class CGeneticCodeList;
struct TraceRecord;

constexpr int32_t kFirstGeneticCodeCommand = 32865;
constexpr int32_t kGeneticCodeCommandCount = 30;

// The menu command of code k, or -1 when k has none.
int32_t geneticCodeCommand(int32_t codeIndex);
// The code a menu command chooses, or -1 for any other command.
int32_t geneticCodeOfCommand(int32_t commandId);
// How many codes of the list appear in the menu, and whether the chooser
// for the rest is needed.
int32_t menuGeneticCodeCount(const CGeneticCodeList& codes);
bool needsMoreGeneticCodesChooser(const CGeneticCodeList& codes);

struct GeneticCodeCommandState {
    bool enabled = false;
    bool checked = false;
};
GeneticCodeCommandState geneticCodeCommandState(const TraceRecord& record, int32_t codeIndex);

// Makes code k the document's code for translations. Not an edit: nothing to
// undo and the document stays unmodified; the caller updates every view
// without a hint. False (nothing changed) when k is not in the list.
bool chooseGeneticCode(TraceRecord& record, int32_t codeIndex, const CGeneticCodeList& codes);
