// The chunk data decoders, byte by byte, and each encoder of the test
// builder undone by them alone and in layers.

#include "formats/ztr_decode.h"
#include "ztr_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {
// The decoded block without its three trailing zeros, which are checked here.
std::optional<QByteArray> decoded(const QByteArray& block)
{
    auto d = decodeChunkData(reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size()));
    if (!d)
        return std::nullopt;
    EXPECT_EQ(d->bytes.size(), size_t(d->length) + 3);
    EXPECT_EQ(d->bytes[d->length], 0);
    EXPECT_EQ(d->bytes[d->length + 1], 0);
    EXPECT_EQ(d->bytes[d->length + 2], 0);
    return QByteArray(reinterpret_cast<const char*>(d->bytes.data()), qsizetype(d->length));
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

struct ByteCase {
    const char* name;
    const char* input;    // hex
    const char* expected; // hex, or nullptr when the block is refused
};

class ZtrDecodeBytes : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ZtrDecodeBytes, DecodesOrRefuses)
{
    const ByteCase& c = GetParam();
    auto result = decoded(hex(c.input));
    if (c.expected == nullptr) {
        EXPECT_FALSE(result.has_value());
    } else {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->toHex(' '), hex(c.expected).toHex(' '));
    }
}

const ByteCase byteCases[] = {
    {"RawKeptWhole", "00 01 02", "00 01 02"},
    {"EmptyBlock", "", nullptr},
    {"UnknownFormat3", "03 00 00", nullptr},
    {"UnknownFormat73", "49 00 00", nullptr},
    {"UnknownFormat255", "ff 00", nullptr},
    // RLE: little-endian length 6, guard 96; "96 00" is one guard byte, "96 03 42" three 42s.
    {"RleGuardThenZeroIsGuardByte", "01 06000000 96 00 96 00 41 96 03 42", "00 96 41 42 42 42"},
    {"RleStopsAtLength", "01 03000000 96 00 96 05 42", "00 42 42"},
    {"RleGuardAtEndStops", "01 05000000 96 00 41 96", "00 41"},
    {"RleRunCountAtEndStops", "01 05000000 96 00 41 96 04", "00 41"},
    {"RleLengthAtLimit", "01 00000010 96 00 41", "00 41"},
    {"RleLengthAboveLimit", "01 01000010 96 00 41", nullptr},
    {"RleHeaderCut", "01 06000000", nullptr},
    {"ZlibHeaderCut", "02 06000000 78", nullptr},
    {"ZlibDictionaryIdCut", "02 06000000 78 20 00 00", nullptr},
    {"ZlibLengthAboveLimit", "02 01000010 78 9c 63 00 00 00 01 00 01", nullptr},
    {"ZlibGarbage", "02 04000000 78 9c ff ff ff ff", nullptr},
    {"Delta1LevelZeroSumsNothing", "40 00 00 05 07", "00 05 07"},
    {"Delta1LevelOne", "40 01 00 05 02", "00 05 07"},
    {"Delta1LevelTwo", "40 02 00 05 fc", "00 05 06"},
    {"Delta1WrapsAt8Bits", "40 01 00 ff 02", "00 ff 01"},
    {"Delta1LevelFour", "40 04 00 05", nullptr},
    {"Delta1WithoutLevel", "40", nullptr},
    {"Delta2LevelOneDropsOddByte", "41 01 0000 0005 0002 ff", "0000 0005 0007"},
    {"Delta2WrapsAt16Bits", "41 01 0000 ffff 0002", "0000 ffff 0001"},
    {"Delta2LevelZero", "41 00 0000 ffff 0002", "0000 ffff 0002"},
    {"Delta2LevelFour", "41 04 0000", nullptr},
    {"Delta4LevelOne", "42 01 0000 00000000 00000005 00000002", "00000000 00000005 00000007"},
    {"Delta4WrapsAt32Bits", "42 01 0000 00000000 ffffffff 00000002", "00000000 ffffffff 00000001"},
    {"Delta4LastValueCutShortIsZeroFilled", "42 00 0000 00000000 0001", "00000000 00010000"},
    {"Delta4LevelFour", "42 04 0000 00000000", nullptr},
    {"SixteenToEightSignExtends", "46 00 05 ff 7f 80 12 34", "0000 0005 ffff 007f 1234"},
    {"SixteenToEightEscapeCutShort", "46 00 05 80 12", "0000 0005"},
    {"SixteenToEightEscapeWithoutBytes", "46 00 80", "0000"},
    {"ThirtyTwoToEight", "47 00 fe 80 01020304", "00000000 fffffffe 01020304"},
    {"ThirtyTwoToEightEscapeCutShort", "47 00 80 010203", "00000000"},
    {"FollowTooShortForItsTable", "48 00", nullptr},
    {"IchebWithoutWords", "4a 00", nullptr},
    {"IchebOddByteLeftOver", "4a 00 0000 0005 ff", "0000 0005"},
    // ICHEB: padding, the first word byte-swapped, three running sums, then each word
    // plus a prediction. For a, b, c at 100 and d 0 the prediction is 128;
    // for four 100s it is 100 (worked out by hand from the formula).
    {"IchebSmallValues", "4a 00 0000 0064 0000 0000 ffe4 0000", "0000 0064 0064 0064 0064 0064"},
    {"IchebFirstWordSwapped", "4a 00 1200 0005", "0012 0017"},
    // At 60000 the terms pass 2^26 and are scaled: the prediction is 77007
    // (11471 in 16 bits) after a 0 and 59972 for four 60000s.
    {"IchebLargeValuesScaled", "4a 00 0000 ea60 0000 0000 bd91 001c 001c", "0000 ea60 ea60 ea60 ea60 ea60 ea60"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ZtrDecodeBytes, ::testing::ValuesIn(byteCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ZtrDecode, FollowUndoesTheTable)
{
    // Table x -> x + 1; output 00 05 06: differences (1 - 5) and (6 - 6).
    QByteArray block(1, char(72));
    for (int x = 0; x < 256; ++x)
        block.append(char(x + 1));
    block.append(hex("00 fc 00"));
    auto result = decoded(block);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toHex(' '), QByteArray("00 05 06"));
}

TEST(ZtrDecode, ZlibStreamsAreCheckedAgainstTheirLength)
{
    const QByteArray block = ztr::samples({1, 2, 3, 400, 500, 600});
    const QByteArray packed = ztr::zlib(block);
    EXPECT_EQ(decoded(packed), block);

    QByteArray tooShort = packed;
    tooShort.replace(1, 4, ztr::le32(uint32_t(block.size() - 1)));
    EXPECT_FALSE(decoded(tooShort).has_value()) << "more data than the length announces";

    QByteArray longer = packed;
    longer.replace(1, 4, ztr::le32(uint32_t(block.size() + 5)));
    EXPECT_EQ(decoded(longer), block + QByteArray(5, '\0')) << "the announced length, zero-filled";

    // Without its checksum the stream is complete; cut into the data it is not.
    EXPECT_EQ(decoded(packed.left(packed.size() - 4)), block);
    EXPECT_FALSE(decoded(packed.left(packed.size() - 6)).has_value());

    // A preset dictionary identifier is skipped, not used.
    QByteArray withId = packed.left(5) + char(0x78) + char(0xbb) + ztr::be32(0x01020304) + packed.mid(7);
    EXPECT_EQ(decoded(withId), block);
}

TEST(ZtrDecode, EveryEncoderIsUndone)
{
    // Runs, guard bytes, small and large values and a wrap past 16 bits.
    std::vector<int> values = {0, 0, 0, 0, 0, 0x96, 0x9696, 1, 2, 3, 127, 128, 0x7fff, 0x8000, 0xffff, 40000, 5};
    for (int i = 0; i < 40; ++i)
        values.push_back((i * 977) % 3000);
    const QByteArray block = ztr::samples(values); // 2 + 2 * 57 bytes: a multiple of 4
    ASSERT_EQ(block.size() % 4, 0);

    const std::vector<std::pair<const char*, std::function<QByteArray(const QByteArray&)>>> encoders = {
        {"rle", [](const QByteArray& b) { return ztr::rle(b); }},
        {"rle guard 0", [](const QByteArray& b) { return ztr::rle(b, 0); }},
        {"zlib", ztr::zlib},
        {"delta1", [](const QByteArray& b) { return ztr::delta1(b, 1); }},
        {"delta1 level 3", [](const QByteArray& b) { return ztr::delta1(b, 3); }},
        {"delta2 level 2", [](const QByteArray& b) { return ztr::delta2(b, 2); }},
        {"delta4 level 3", [](const QByteArray& b) { return ztr::delta4(b, 3); }},
        {"16to8", ztr::to8From16},
        {"32to8", ztr::to8From32},
        {"follow1", ztr::follow1},
        {"zlib(16to8(delta2))", [](const QByteArray& b) { return ztr::zlib(ztr::to8From16(ztr::delta2(b, 3))); }},
        {"rle(follow1(delta1))", [](const QByteArray& b) { return ztr::rle(ztr::follow1(ztr::delta1(b, 2))); }},
        {"zlib(32to8(delta4))", [](const QByteArray& b) { return ztr::zlib(ztr::to8From32(ztr::delta4(b, 1))); }},
    };
    for (const auto& [name, encode] : encoders) {
        const QByteArray packed = encode(block);
        EXPECT_NE(packed, block) << name;
        EXPECT_EQ(decoded(packed), block) << name;
    }
}

TEST(ZtrDecode, LayersAreBounded)
{
    QByteArray block = ztr::raw("abc");
    for (int i = 0; i < ztrMaxLayers; ++i)
        block = ztr::delta1(block, 0);
    EXPECT_EQ(decoded(block), ztr::raw("abc"));
    EXPECT_FALSE(decoded(ztr::delta1(block, 0)).has_value());
}

TEST(ZtrDecode, LayerResultStartsWithTheNextFormat)
{
    const QByteArray inner = ztr::delta1(ztr::raw("xyz"), 1);
    const QByteArray outer = ztr::rle(inner);
    auto one = decodeZtrLayer(std::span(reinterpret_cast<const uint8_t*>(outer.constData()), size_t(outer.size())));
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(one->data()), qsizetype(one->size())), inner);
}
} // namespace
