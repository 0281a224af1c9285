/*
 * Checks the fixed 552-byte message that one running instance receives from another. It holds
 * seven little-endian 32-bit options at offsets 0 to 24, a one-byte flag at 28, three zero bytes,
 * and then the path as UTF-16 units from offset 32. The path field holds 260 units including its
 * NUL, and 32 + 2 × 260 = 552. So a path of 259 units round-trips, while longer, empty or
 * NUL-containing paths are refused. Decoding rejects any other size, a path field with no NUL, and
 * an empty path.
 */
#include "app/instance_message.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {
StartupOptions sampleOptions()
{
    StartupOptions options;
    options.goToBase = 120;
    options.frame = -1;
    options.reverse = 1;
    options.left = 10;
    options.top = -1;
    options.width = 800;
    options.height = 600;
    options.separateInstance = 1;
    return options;
}

int32_t intAt(const QByteArray& bytes, int offset)
{
    // offset counts bytes from the start of the message.
    return qFromLittleEndian<int32_t>(bytes.constData() + offset);
}

uint16_t unitAt(const QByteArray& bytes, int index)
{
    // index counts UTF-16 units from the start of the path field at byte 32.
    return qFromLittleEndian<uint16_t>(bytes.constData() + 32 + 2 * index);
}
} // namespace

TEST(InstanceMessage, LaysOutOptionsThenPathAsLittleEndianFields)
{
    const std::optional<QByteArray> bytes = encodeInstanceMessage(sampleOptions(), QStringLiteral("/t/é.ab1"));
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 552);
    EXPECT_EQ(intAt(*bytes, 0), 120);
    EXPECT_EQ(intAt(*bytes, 4), -1);
    EXPECT_EQ(intAt(*bytes, 8), 1);
    EXPECT_EQ(intAt(*bytes, 12), 10);
    EXPECT_EQ(intAt(*bytes, 16), -1);
    EXPECT_EQ(intAt(*bytes, 20), 800);
    EXPECT_EQ(intAt(*bytes, 24), 600);
    EXPECT_EQ(bytes->at(28), 1);
    EXPECT_EQ(bytes->mid(29, 3), QByteArray(3, '\0'));
    EXPECT_EQ(unitAt(*bytes, 0), u'/');
    // After "/t/" the é is a single unit, 0x00E9, at index 3.
    EXPECT_EQ(unitAt(*bytes, 3), 0x00E9);
    EXPECT_EQ(unitAt(*bytes, 7), u'1');
    // NUL-terminated and padded with zeros to the end.
    EXPECT_EQ(bytes->mid(32 + 2 * 8), QByteArray(552 - 32 - 16, '\0'));
}

TEST(InstanceMessage, RoundTripsOptionsAndPaths)
{
    const QString longest(259, QLatin1Char('x'));
    // The emoji path needs a surrogate pair, two units for one character.
    for (const QString& path : {QStringLiteral("a"), QStringLiteral("/home/u/traces/Probe 7 – ÄÖ.ztr"),
                                QStringLiteral("/tmp/\U0001F9EC.scf"), longest}) {
        const std::optional<QByteArray> bytes = encodeInstanceMessage(sampleOptions(), path);
        ASSERT_TRUE(bytes) << qPrintable(path);
        const std::optional<InstanceMessage> message = decodeInstanceMessage(*bytes);
        ASSERT_TRUE(message) << qPrintable(path);
        EXPECT_EQ(message->path, path);
        EXPECT_EQ(message->options, sampleOptions());
    }
}

TEST(InstanceMessage, RefusesPathsThatDoNotFit)
{
    const StartupOptions options;
    EXPECT_FALSE(encodeInstanceMessage(options, QString(260, QLatin1Char('x'))));
    EXPECT_FALSE(encodeInstanceMessage(options, QString()));
    EXPECT_FALSE(encodeInstanceMessage(options, QString::fromUtf16(u"a\0b", 3)));
}

TEST(InstanceMessage, RejectsMalformedMessages)
{
    const QByteArray good = *encodeInstanceMessage(StartupOptions{}, QStringLiteral("/t/a.ab1"));
    QByteArray unterminated = good;
    for (int i = 0; i < 260; ++i)
        qToLittleEndian<uint16_t>(u'y', unterminated.data() + 32 + 2 * i);
    QByteArray emptyPath = good;
    // Zeroing the first unit empties the path without changing the size.
    emptyPath[32] = 0;
    emptyPath[33] = 0;

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte short", good.left(551)},
        {"one byte long", good + QByteArray(1, '\0')},
        {"no terminator in the path field", unterminated},
        {"empty path", emptyPath},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodeInstanceMessage(c.bytes)) << c.name;
}
