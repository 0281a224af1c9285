#pragma once

#include <cstdint>

class CInputFile;

enum class TraceFormat { Unrecognised = 0, Scf = 1, Abif = 2, Ztr = 3, Zip = 6, BinHex = 7 };

// Looks at the first bytes of the file and decides which reader handles it;
// sets baseOffset and dataLength where the trace data sits behind a wrapper.
TraceFormat detectFormat(CInputFile& file);

// The same decision over bytes already in memory: the first bytes of a file
// (up to 512) and the file's whole length. Sets *baseOffset when it applies.
TraceFormat detectFormatIn(const uint8_t* head, uint32_t headLength, uint32_t fileLength, uint32_t* baseOffset);
