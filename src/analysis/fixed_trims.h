#pragma once
// The fixed trims: cut a number of bases from the 5' end and keep a number
// of bases after the left trim. A pure rule on the record, used when a file
// is opened and by the batch conversion.

#include <cstdint>

struct TraceRecord;

// trim5: bases cut at the start ("Export Trim 5"); length: bases kept after
// the left trim ("Export Length"); 0 (or less) leaves that end alone. Only
// ends without a trim get one; the vector mark of an end set here is
// cleared. When the kept length reaches the last base or beyond, nothing is
// cut at the right end (the right trim stays -1).
void applyFixedTrims(TraceRecord& record, int32_t trim5, int32_t length);
