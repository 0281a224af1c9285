// File names from the file system survive the way through QString byte for
// byte, and valid UTF-8 reads as the characters it spells.

#include "platform/file_name.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace {

QString units(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text += QChar(code);
    return text;
}

struct NameCase {
    const char* what;
    QByteArray bytes;
    QString decoded;
};

TEST(FileName, DecodesValidUtf8AndEscapesEveryOtherByte)
{
    const NameCase cases[] = {
        {"ASCII", "trace.ab1", QStringLiteral("trace.ab1")},
        {"UTF-8", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.ab1", QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.ab1")},
        {"byte 0xff", "a\xff.ab1", QStringLiteral("a") + QChar(0xDCFF) + QStringLiteral(".ab1")},
        {"Latin-1 e acute", "caf\xe9", QStringLiteral("caf") + QChar(0xDCE9)},
        {"overlong slash", "\xc0\xaf", units({0xDCC0, 0xDCAF})},
        {"encoded surrogate", "\xed\xa0\x80", units({0xDCED, 0xDCA0, 0xDC80})},
        {"above U+10FFFF", "\xf4\x90\x80\x80",
         units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
        {"cut short", "x\xe2\x82", units({u'x', 0xDCE2, 0xDC82})},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decodeFileName(c.bytes), c.decoded);
        EXPECT_EQ(encodeFileName(c.decoded), c.bytes);
    }
}

TEST(FileName, EveryByteRoundTrips)
{
    for (int b = 1; b < 256; ++b) {
        const QByteArray bytes = QByteArray("x") + char(b) + "y";
        ASSERT_EQ(encodeFileName(decodeFileName(bytes)), bytes) << b;
    }
}

// A proper pair whose low half lies in the escape range is a character.
TEST(FileName, ASurrogatePairIsNoEscapedByte)
{
    const QString name = QString::fromUtf8("\xf0\x9f\xb2\x80"); // U+1FC80: low half U+DC80
    EXPECT_EQ(encodeFileName(name), name.toUtf8());
}

} // namespace
