// Where the job's secrets live and what is left of them afterwards: the
// opened block and the proxy password sit on pages left out of core dumps,
// and after a job through a proxy no copy of the password is anywhere in the
// process's memory, libcurl's included.

#include "lumiproc_test_support.h"

#include "lumiproc/job_context.h"
#include "lumiproc/secret_memory.h"
#include "lumiproc/text_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <unistd.h>

namespace {
using namespace lumiproc_test;

#define SAMPLE_OR_SKIP(variable, name)                                                    \
    std::string variable = sampleInput(name);                                             \
    if (variable.empty())                                                                 \
        GTEST_SKIP() << "the shared traces are missing: " << TRACORA_SHARED_TRACES;

// Every text looked for is kept xor-ed with this, so the test's own copy of
// a needle is never what it finds.
constexpr unsigned char kMask = 0xA5;
using Masked = std::vector<unsigned char>;

struct Needle {
    std::string name;
    Masked masked;
};

struct Region {
    uintptr_t start;
    uintptr_t end;
};

// Readable mappings of this process, read whole before any is scanned.
// Nothing of the program's is larger than 64 GiB; what is, is the
// sanitizer's shadow of terabytes, which holds no data of its own.
std::vector<Region> readableRegions()
{
    constexpr uintptr_t kLargestScanned = uintptr_t(64) << 30;
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long start = 0, end = 0;
        char readable = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %c", &start, &end, &readable) == 3 && readable == 'r'
            && end > start && end - start <= kLargestScanned)
            regions.push_back({start, end});
    }
    return regions;
}

// Where a needle occurs in this process's readable memory, as "name at
// address". Memory is read through /proc/self/mem, which reports a page it
// cannot read instead of faulting, and masked before it is searched.
std::vector<std::string> findInOwnMemory(const std::vector<Needle>& needles)
{
    constexpr size_t kChunk = size_t(1) << 20;
    size_t overlap = 0;
    for (const Needle& needle : needles)
        overlap = std::max(overlap, needle.masked.size());
    std::vector<std::string> found;
    int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0)
        return {"(no /proc/self/mem)"};
    std::vector<unsigned char> chunk(kChunk + overlap);
    for (const Region& region : readableRegions()) {
        for (uintptr_t at = region.start; at < region.end; at += kChunk) {
            size_t wanted = static_cast<size_t>(std::min<uintptr_t>(kChunk + overlap, region.end - at));
            ssize_t got = pread(memory, chunk.data(), wanted, static_cast<off_t>(at));
            if (got <= 0)
                break;
            auto end = chunk.begin() + got;
            std::for_each(chunk.begin(), end, [](unsigned char& byte) { byte ^= kMask; });
            for (const Needle& needle : needles) {
                std::boyer_moore_horspool_searcher searcher(needle.masked.begin(), needle.masked.end());
                for (auto hit = std::search(chunk.begin(), end, searcher); hit != end;
                     hit = std::search(hit + 1, end, searcher)) {
                    size_t offset = static_cast<size_t>(hit - chunk.begin());
                    if (offset < kChunk) // else the next chunk finds it
                        found.push_back(needle.name + " at " + std::to_string(at + offset));
                }
            }
            // Masked memory that held a masked needle now holds the plain
            // one: cleared, so that reading this buffer's own pages finds
            // nothing.
            std::fill(chunk.begin(), chunk.end(), 0);
        }
    }
    close(memory);
    return found;
}

// A password of random letters, made at run time and only ever held masked.
Masked randomMaskedPassword(size_t length)
{
    std::random_device random;
    std::uniform_int_distribution<int> letter('a', 'z');
    Masked masked;
    for (size_t i = 0; i < length; ++i)
        masked.push_back(static_cast<unsigned char>(letter(random) ^ kMask));
    return masked;
}

Masked maskedUtf16(const Masked& maskedAscii)
{
    Masked out;
    for (unsigned char byte : maskedAscii) {
        out.push_back(byte);
        out.push_back(kMask); // the high byte, 0
    }
    return out;
}

// Base64 of the masked text, masked in turn.
Masked maskedBase64(const Masked& masked)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Masked out;
    for (size_t i = 0; i < masked.size(); i += 3) {
        const size_t taken = std::min<size_t>(3, masked.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < taken ? static_cast<uint32_t>(masked[i + k] ^ kMask) : 0);
        for (size_t k = 0; k < 4; ++k) {
            char digit = k <= taken ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
            out.push_back(static_cast<unsigned char>(digit ^ kMask));
        }
    }
    return out;
}

Masked maskedText(const std::string& text)
{
    Masked out;
    for (char c : text)
        out.push_back(static_cast<unsigned char>(static_cast<unsigned char>(c) ^ kMask));
    return out;
}

std::string unmasked(const Masked& masked)
{
    std::string out;
    for (unsigned char byte : masked)
        out += static_cast<char>(byte ^ kMask);
    return out;
}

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

class SecretMemoryTest : public JobTest {};

TEST_F(SecretMemoryTest, NoCopyOfTheProxyPasswordOutlivesTheJob)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& proxy = startDouble();
    writeConfig("server.TRC01 = lumicall.invalid:80");
    const std::string user = "proxyuser";
    const Masked password = randomMaskedPassword(40);
    // A freed block's first bytes are taken over by the heap's own
    // bookkeeping, so the password's second half is what a leak leaves.
    const Masked secondHalf(password.begin() + 20, password.end());
    Masked credentials = maskedText(user + ":");
    credentials.insert(credentials.end(), password.begin(), password.end());
    const std::vector<Needle> needles = {
        {"UTF-8 password", secondHalf},
        {"UTF-16 password", maskedUtf16(secondHalf)},
        {"Basic credentials", maskedBase64(credentials)},
    };
    ASSERT_EQ(findInOwnMemory(needles), std::vector<std::string> {}) << "no match before the job";

    LumicallJobBlock block = defaultBlock(input);
    setField(block.proxyServer, LM_LONG_TEXT, "http://127.0.0.1");
    block.proxyPort = proxy.port();
    setField(block.proxyUser, LM_LONG_TEXT, user);
    for (size_t i = 0; i < password.size(); ++i)
        block.proxyPassword[i] = static_cast<LmChar>(password[i] ^ kMask);
    auto line = run(block);
    tracora::wipeMemory(&block, sizeof block);

    EXPECT_EQ(findInOwnMemory(needles), std::vector<std::string> {});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->substr(0, 10), "0\tSuccess\t");
    auto requests = proxy.requests();
    ASSERT_FALSE(requests.empty());
    for (const DoubleRequest& request : requests)
        EXPECT_EQ(request.proxyAuthorization, "Basic " + unmasked(needles[2].masked)) << "the password was used";
}

} // namespace
