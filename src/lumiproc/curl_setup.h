#pragma once
// libcurl set up once for the process, with memory functions that zero every
// block before it goes back to the heap: libcurl keeps copies of the proxy
// password (and of the Basic credentials made from it) in memory of its own.

namespace lumiproc {

// Call before any other libcurl call of the library.
void setUpCurlOnce();

} // namespace lumiproc
