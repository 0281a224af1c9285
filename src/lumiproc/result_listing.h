#pragma once
// What a result archive would unpack to, read from the archiver's technical
// listing before anything is unpacked: a few kilobytes can hold gigabytes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumiproc {

// The unpacked size of a whole result may not pass this.
inline constexpr uint64_t kLargestUnpackedResult = uint64_t(64) << 20;

// The sum of the sizes of the entries of a "7za l -slt" listing; none when it
// lists no entry or a size that is not a plain number, or when the sum would
// pass limit.
std::optional<uint64_t> unpackedSize(std::string_view listing, uint64_t limit);

} // namespace lumiproc
