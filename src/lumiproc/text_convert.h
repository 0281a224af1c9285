#pragma once
// The job block carries UTF-16 text; the file system, the archiver and HTTP
// want UTF-8. Malformed input becomes U+FFFD rather than failing a job.

#include "secret_memory.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lumiproc {

std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

// A zero-terminated text field of the block, read no further than its
// capacity even when the terminator is missing.
std::u16string fieldText(const char16_t* field, std::size_t capacity);
// The same field as zero-terminated UTF-8, made straight into secret memory
// with no other copy on the way: for the proxy password.
tracora::SecretBytes secretFieldUtf8(const char16_t* field, std::size_t capacity);

} // namespace lumiproc
