#pragma once
// The BLAST search command: the dialog for a record's query, then the
// request opened in the user's web browser or posted by the program.

class QWidget;
struct TraceRecord;

// Runs the dialog for the record's bases and, on "Send", opens the
// service's address with the whole request in the default browser, or
// starts a direct submission when the user turned the browser off.
void runBlastSearch(const TraceRecord& record, QWidget* owner);
