#pragma once
// Turns the settings into the caller's fields of a job block.

#include "lumicall_settings.h"

#include "lumiproc/lumiproc.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

// What a job needs beyond the two records. The account code is the
// service provider's: the caller takes it from the configuration.
struct LumicallConnection {
    QString proxyServer; // empty for a direct connection
    int32_t proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    QString accountCode;
};

// Sets every caller field except inputPath and outputFolder; the rest of
// the block is left as it is. A single-file job asks for an ABIF trace
// only, whatever the output settings say.
void fillJobBlock(LumicallJobBlock& block, bool singleFile, const LumicallSettings& basic,
                  const LumicallAdvancedSettings& advanced, const LumicallConnection& connection);

// Copies as much of text as fits before the closing zero; the rest of the
// field is zeroed.
template <std::size_t size>
void copyJobText(LmChar (&field)[size], const QString& text)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), size - 1);
    std::copy_n(text.utf16(), length, field);
    std::fill(field + length, field + size, LmChar(0));
}
