#pragma once
// Before a document is closed or replaced: the question whether to save
// its changes.

class CTraceFile;

// True when the document may go: it was not modified, the user saved it,
// or chose not to. False when the user cancelled or the save failed.
bool saveModified(CTraceFile& document);
