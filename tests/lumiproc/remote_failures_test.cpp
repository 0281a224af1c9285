// Jobs that fail: records that cannot be opened, failed attempts with their
// codes, the fallback host and the copy a failed job still delivers.

#include "lumiproc/seal.h"

#include "lumiproc_test_support.h"

#include <filesystem>

namespace {
using namespace lumiproc_test;

#define SAMPLE_OR_SKIP(variable, name)                                                    \
    std::string variable = sampleInput(name);                                             \
    if (variable.empty())                                                                 \
        GTEST_SKIP() << "the shared traces are missing: " << TRACORA_SHARED_TRACES;

std::string headOf(const std::optional<std::string>& line)
{
    if (!line)
        return "(null)";
    auto fields = splitFields(*line);
    return fields.size() < 4 ? *line : fields[0] + "\t" + fields[1] + "\t" + fields[2] + "\t" + fields[3];
}

class RemoteFailureTest : public JobTest {
protected:
    // A failed job still leaves the unchanged input under its name, and one
    // log line with the failure.
    void expectFailureDelivered(const std::string& input, const std::string& head)
    {
        EXPECT_EQ(readFile(outputFolder() + "/sample.ab1"), readFile(input));
        std::string log = readFile(outputFolder() + "/lumicall.log");
        EXPECT_NE(log.find("\r\n" + head + "\t"), std::string::npos) << log;
        EXPECT_TRUE(folderEntries(workFolder()).empty());
    }
};

TEST_F(RemoteFailureTest, RecordsThatCannotBeOpenedGiveNullAndWriteNothing)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    LumicallJobBlock block = defaultBlock(input);
    auto sealed = tracora::sealBytes(&block, sizeof block);
    auto foreign = tracora::sealBytes(&block, sizeof block, "Other");
    uint8_t shortBlock[16] = {};
    auto tooShort = tracora::sealBytes(shortBlock, sizeof shortBlock);
    ASSERT_TRUE(sealed && foreign && tooShort);

    const JobRecord records[] = {
        {nullptr, 0},
        {nullptr, static_cast<uint32_t>(sealed->size())},
        {sealed->data(), 0},
        {foreign->data(), static_cast<uint32_t>(foreign->size())},
        {tooShort->data(), static_cast<uint32_t>(tooShort->size())},
    };
    EXPECT_EQ(lmRemoteRun(nullptr), nullptr);
    for (const JobRecord& record : records)
        EXPECT_EQ(lmRemoteRun(&record), nullptr);
    lmRemoteFree(nullptr);

    // Sealed under a key that is no longer the user's.
    std::filesystem::remove(tracora::sealKeyPath().value());
    ASSERT_TRUE(tracora::sealBytes(&block, sizeof block));
    JobRecord oldKey {sealed->data(), static_cast<uint32_t>(sealed->size())};
    EXPECT_EQ(lmRemoteRun(&oldKey), nullptr);

    EXPECT_TRUE(folderEntries(outputFolder()).empty());
    EXPECT_TRUE(folderEntries(workFolder()).empty());
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(RemoteFailureTest, RefusedUploadGives44AndTheUnchangedCopy)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--put-status", "500"});
    auto line = run(defaultBlock(input));
    EXPECT_EQ(headOf(line), "44\tRemote server error\t0\t0");
    EXPECT_EQ(service.count("PUT"), 5) << "five attempts";
    EXPECT_EQ(service.count("GET"), 0);
    expectFailureDelivered(input, "44\tRemote server error\t0\t0");
}

TEST_F(RemoteFailureTest, FailedJobWithOutputPathEqualToInputGives42)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--put-status", "500"});
    std::string original = readFile(input);
    LumicallJobBlock block = defaultBlock(input);
    setField(block.outputFolder, LM_LONG_TEXT, inputFolder());
    auto line = run(block);
    EXPECT_EQ(headOf(line), "42\tBad commandline arguments\t0\t0");
    EXPECT_EQ(readFile(input), original);
    EXPECT_EQ(folderEntries(inputFolder()), (std::vector<std::string> {"lumicall.log", "sample.ab1"}));
}

TEST_F(RemoteFailureTest, FiveFailedAttemptsMoveThisAndLaterJobsToTheFallbackHost)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& regular = startDouble({"--put-status", "500"});
    EnhanceDouble& fallback = startDouble({"--put-status", "500"});
    writeConfig("server.TRC01 = " + regular.hostAndPort() + " " + fallback.hostAndPort());
    LumicallJobBlock block = defaultBlock(input);
    block.fallbackAllowed = 1;
    EXPECT_EQ(headOf(run(block)), "44\tRemote server error\t0\t0");
    EXPECT_EQ(regular.count("PUT"), 3);
    EXPECT_EQ(fallback.count("PUT"), 2);

    block.fallbackAllowed = 0; // the switch, once set, stays set for the process
    EXPECT_EQ(headOf(run(block)), "44\tRemote server error\t0\t0");
    EXPECT_EQ(regular.count("PUT"), 3);
    EXPECT_EQ(fallback.count("PUT"), 7);
}

TEST_F(RemoteFailureTest, MissingArchiverGives2WithoutNetworkTraffic)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    std::filesystem::create_directories(root() + "/empty");
    ScopedEnv path("PATH", root() + "/empty");
    auto line = run(defaultBlock(input));
    EXPECT_EQ(headOf(line), "2\tCannot open input trace\t0\t0");
    EXPECT_TRUE(service.requests().empty());
    expectFailureDelivered(input, "2\tCannot open input trace\t0\t0");
}

TEST_F(RemoteFailureTest, TinyPackGives40BeforeAnythingIsSent)
{
    EnhanceDouble& service = startDouble();
    std::string input = inputFolder() + "/sample.ab1";
    writeFile(input, "ABIF and not much else");
    auto line = run(defaultBlock(input));
    EXPECT_EQ(headOf(line), "40\tCannot open input trace\t0\t0");
    EXPECT_TRUE(service.requests().empty());
    expectFailureDelivered(input, "40\tCannot open input trace\t0\t0");
}

TEST_F(RemoteFailureTest, UnreachableHostGives45)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    writeConfig("server.TRC01 = 127.0.0.1:" + std::to_string(unusedPort()));
    auto line = run(defaultBlock(input));
    EXPECT_EQ(headOf(line), "45\tCannot connect to remote server\t0\t0");
    expectFailureDelivered(input, "45\tCannot connect to remote server\t0\t0");
}

TEST_F(RemoteFailureTest, AccountWithoutHostGives45)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    writeConfig("server.OTHER = 127.0.0.1:1");
    EXPECT_EQ(headOf(run(defaultBlock(input))), "45\tCannot connect to remote server\t0\t0");
}

TEST_F(RemoteFailureTest, DroppedConnectionGives45)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--drop"});
    EXPECT_EQ(headOf(run(defaultBlock(input))), "45\tCannot connect to remote server\t0\t0");
    EXPECT_EQ(service.count("PUT"), 5) << "a request that went out is not sent again";
}

TEST_F(RemoteFailureTest, ResultNeverOfferedGives35After26Requests)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--never-offer"});
    auto line = run(defaultBlock(input));
    EXPECT_EQ(headOf(line), "35\tRemote server error\t0\t0");
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 5u * 27u);
    for (size_t attempt = 0; attempt < 5; ++attempt) {
        EXPECT_EQ(requests[attempt * 27].method, "PUT");
        for (size_t poll = 1; poll <= 26; ++poll)
            EXPECT_EQ(requests[attempt * 27 + poll].method, "GET");
    }
    expectFailureDelivered(input, "35\tRemote server error\t0\t0");
}

TEST_F(RemoteFailureTest, OptionsTooLongForAFileNameGive20WithoutAttempts)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    LumicallJobBlock block = defaultBlock(input);
    // Long enough for its encoded form to pass the file-name limit.
    block.goodQuality = block.mixedPeak = block.fuseTrace = block.fuseBasecall = -1000000000;
    block.nThreshold = block.skipShortPcr = block.secondaryNoisePeaks = -1000000000;
    EXPECT_EQ(headOf(run(block)), "20\tBad commandline arguments\t0\t0");
    EXPECT_TRUE(service.requests().empty());
    expectFailureDelivered(input, "20\tBad commandline arguments\t0\t0");
}

TEST_F(RemoteFailureTest, ShortResultArchiveGives5)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--result-size", "4999"});
    EXPECT_EQ(headOf(run(defaultBlock(input))), "5\tOut of range\t0\t0");
    EXPECT_EQ(service.count("PUT"), 5);
    expectFailureDelivered(input, "5\tOut of range\t0\t0");
}

TEST_F(RemoteFailureTest, DownloadCutShortGives47)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--cut-download"});
    EXPECT_EQ(headOf(run(defaultBlock(input))), "47\tTrace download error\t0\t0");
    expectFailureDelivered(input, "47\tTrace download error\t0\t0");
}

} // namespace
