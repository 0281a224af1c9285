#include "lumiproc/seal.h"

#include "lumiproc/lumiproc.h"
#include "lumiproc_test_support.h"

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>

extern "C" size_t lumiprocBlockSizeInC(void);
extern "C" size_t lumiprocOffsetInC(int field);

namespace {
using namespace lumiproc_test;

class SealTest : public ::testing::Test {
protected:
    TempFolder temp;
    ScopedEnv dataHome {"XDG_DATA_HOME", temp.path() + "/data"};
    std::vector<unsigned char> plain {'j', 'o', 'b', 0, 1, 2, 3};

    std::string keyPath() const { return temp.path() + "/data/Tracora/seal.key"; }
};

TEST(JobBlockLayout, CAndCppSeeTheSameLayout)
{
    EXPECT_EQ(lumiprocBlockSizeInC(), 7120u);
    EXPECT_EQ(lumiprocOffsetInC(0), offsetof(LumicallJobBlock, resultLine));
    EXPECT_EQ(lumiprocOffsetInC(1), offsetof(LumicallJobBlock, accountCode));
    EXPECT_EQ(lumiprocOffsetInC(2), offsetof(LumicallJobBlock, fallbackAllowed));
    EXPECT_EQ(lumiprocOffsetInC(3), offsetof(LumicallJobBlock, resultCode));
    EXPECT_EQ(lumiprocOffsetInC(4), offsetof(JobRecord, size));
}

TEST_F(SealTest, OpensWhatItSealedAndNothingElse)
{
    auto sealed = tracora::sealBytes(plain.data(), plain.size());
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), plain.size() + 40u);
    auto opened = tracora::openSealedBytes(sealed->data(), sealed->size());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(std::equal(opened->begin(), opened->end(), plain.begin(), plain.end()));
    EXPECT_TRUE(keptOutOfCoreDumps(opened->data())) << "opened bytes are secret";

    EXPECT_FALSE(tracora::openSealedBytes(nullptr, sealed->size()));
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), 0));
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), sealed->size() - 1));
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), sealed->size(), "Lq7Rw"));
    for (size_t at : {size_t(0), size_t(24), sealed->size() - 1}) {
        auto altered = *sealed;
        altered[at] ^= 0x01;
        EXPECT_FALSE(tracora::openSealedBytes(altered.data(), altered.size())) << "byte " << at;
    }
}

TEST_F(SealTest, KeyIsOwnerOnlyAndAnotherKeyCannotOpen)
{
    auto sealed = tracora::sealBytes(plain.data(), plain.size());
    ASSERT_TRUE(sealed);
    struct stat key {}, folder {};
    ASSERT_EQ(stat(keyPath().c_str(), &key), 0);
    ASSERT_EQ(stat((temp.path() + "/data/Tracora").c_str(), &folder), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_EQ(key.st_size, 32);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(tracora::sealKeyPath().value_or(""), keyPath());

    // A key others may read is refused rather than used.
    chmod(keyPath().c_str(), 0644);
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), sealed->size()));
    chmod(keyPath().c_str(), 0600);

    std::filesystem::remove(keyPath());
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), sealed->size())) << "opening must not create a key";
    EXPECT_FALSE(exists(keyPath()));
    ASSERT_TRUE(tracora::sealBytes(plain.data(), plain.size()));
    EXPECT_FALSE(tracora::openSealedBytes(sealed->data(), sealed->size()));
}

TEST_F(SealTest, FirstUsesAtOnceAgreeOnOneKey)
{
    std::vector<std::optional<std::vector<unsigned char>>> sealed(8);
    std::vector<std::thread> threads;
    for (auto& slot : sealed)
        threads.emplace_back([&slot, this] { slot = tracora::sealBytes(plain.data(), plain.size()); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& one : sealed) {
        ASSERT_TRUE(one);
        EXPECT_TRUE(tracora::openSealedBytes(one->data(), one->size()));
    }
    EXPECT_EQ(folderEntries(temp.path() + "/data/Tracora"), std::vector<std::string> {"seal.key"});
}

} // namespace
