#include "result_listing.h"

#include <charconv>

namespace lumiproc {

std::optional<uint64_t> unpackedSize(std::string_view listing, uint64_t limit)
{
    // The archive's own properties (its physical size among them) come
    // before this line; the entries follow it.
    constexpr std::string_view entriesStart = "\n----------\n";
    constexpr std::string_view sizeKey = "Size = ";
    size_t start = listing.find(entriesStart);
    if (start == std::string_view::npos)
        return std::nullopt;
    listing.remove_prefix(start + entriesStart.size());
    uint64_t total = 0;
    int entries = 0;
    while (!listing.empty()) {
        size_t end = listing.find('\n');
        std::string_view line = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, sizeKey.size()) != sizeKey)
            continue;
        std::string_view digits = line.substr(sizeKey.size());
        uint64_t size = 0;
        auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (error != std::errc() || stop != digits.data() + digits.size() || size > limit - total)
            return std::nullopt;
        total += size;
        ++entries;
    }
    if (entries == 0)
        return std::nullopt;
    return total;
}

} // namespace lumiproc
