// Where the job's secrets live: the opened block and the proxy password sit
// on pages left out of core dumps.

#include "lumiproc_test_support.h"

#include "lumiproc/job_context.h"
#include "lumiproc/text_convert.h"

#include <memory>

namespace {
using namespace lumiproc_test;

TEST(SecretMemory, OpenedBlockAndPasswordAreLeftOutOfCoreDumps)
{
    lumiproc::JobContext job;
    const auto* blockBytes = reinterpret_cast<const unsigned char*>(&job.block);
    EXPECT_TRUE(keptOutOfCoreDumps(blockBytes));
    EXPECT_TRUE(keptOutOfCoreDumps(blockBytes + sizeof job.block - 1)) << "the block's last page as well";
    const char16_t field[] = u"secret";
    auto password = lumiproc::secretFieldUtf8(field, 7);
    EXPECT_TRUE(keptOutOfCoreDumps(password.data()));

    auto ordinary = std::make_unique<LumicallJobBlock>();
    EXPECT_FALSE(keptOutOfCoreDumps(ordinary.get())) << "the heap is dumped as usual";
}

TEST(SecretMemory, PasswordFieldBecomesTerminatedUtf8)
{
    struct Case {
        std::u16string field;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Tr\u00e4ce \U0001F9EC \u20ac", "Tr\xc3\xa4" "ce \xf0\x9f\xa7\xac \xe2\x82\xac"},
        {std::u16string(1, char16_t(0xDC00)) + u"x", "\xef\xbf\xbdx"},
    };
    for (const Case& c : cases) {
        auto converted = lumiproc::secretFieldUtf8(c.field.c_str(), c.field.size() + 1);
        std::string expected = c.utf8 + '\0';
        EXPECT_EQ(std::string(converted.begin(), converted.end()), expected);
    }
    const char16_t full[3] = {u'a', u'b', u'c'};
    auto converted = lumiproc::secretFieldUtf8(full, 3);
    EXPECT_EQ(std::string(converted.begin(), converted.end()), std::string("abc", 4))
        << "no terminator: stops at the field's end";
}

} // namespace
