// Jobs against a service that lies: whatever it answers, the job ends in
// bounded time and memory with a code that says what happened, and the
// output folder holds a whole trace under the input's name, never half a one.

#include "lumiproc_test_support.h"

#include <filesystem>

namespace {
using namespace lumiproc_test;
using namespace std::chrono_literals;

#define SAMPLE_OR_SKIP(variable, name)                                                    \
    std::string variable = sampleInput(name);                                             \
    if (variable.empty())                                                                 \
        GTEST_SKIP() << "the shared traces are missing: " << TRACORA_SHARED_TRACES;

const std::string kMarker = "\nLUMICALL-DOUBLE-ENHANCED\n";
// Far below what a result rewritten or unpacked whole in memory takes here
// (over 100 MiB), far above what a streaming job needs.
constexpr long kMemoryBoundKiB = 40 * 1024;
// Generous for a loaded machine; a job without deadlines takes minutes.
constexpr auto kTimeBound = 40s;

std::string headOf(const std::optional<std::string>& line)
{
    if (!line)
        return "(null)";
    auto fields = splitFields(*line);
    return fields.size() < 4 ? *line : fields[0] + "\t" + fields[1] + "\t" + fields[2] + "\t" + fields[3];
}

struct HostileCase {
    const char* name;
    std::vector<std::string> doubleOptions;
    const char* head;             // code, text and counts of the result line
    const char* deadlinePercent;  // shortened deadlines for answers that never end
};

class HostileResultTest : public JobTest, public ::testing::WithParamInterface<HostileCase> {};

// A stale trace from an earlier job lies in the output folder; after a failed
// job it is replaced by the unchanged input, whole.
TEST_P(HostileResultTest, FailsWithItsCodeAndDeliversTheUnchangedInput)
{
    const HostileCase& hostile = GetParam();
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble(hostile.doubleOptions);
    ScopedEnv deadlines("LUMIPROC_DEADLINE_PERCENT",
                        hostile.deadlinePercent ? std::optional<std::string>(hostile.deadlinePercent) : std::nullopt);
    writeFile(outputFolder() + "/sample.ab1", "stale trace of an earlier job");

    MeasuredRun job = runMeasured(defaultBlock(input));
    EXPECT_EQ(headOf(job.line), hostile.head);
    EXPECT_TRUE(readFile(outputFolder() + "/sample.ab1") == readFile(input)) << "the unchanged input, whole";
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", "sample.ab1"}));
    EXPECT_NE(readFile(outputFolder() + "/lumicall.log").find(std::string("\r\n") + hostile.head + "\t"),
              std::string::npos);
    EXPECT_TRUE(folderEntries(workFolder()).empty());
    EXPECT_LT(job.memoryGrowthKiB, kMemoryBoundKiB);
    EXPECT_LT(job.took, kTimeBound);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileResultTest,
    ::testing::Values(
        HostileCase {"JunkBody", {"--result", "junk"}, "47\tTrace download error\t0\t0", nullptr},
        HostileCase {"PartlyUnpackable", {"--result", "corrupt"}, "47\tTrace download error\t0\t0", nullptr},
        HostileCase {"NoTrace", {"--result", "no-trace"}, "47\tTrace download error\t0\t0", nullptr},
        HostileCase {"ServiceCodeWithoutTrace",
                     {"--result", "no-trace", "--service-code", "34"},
                     "34\tProcessing exceeds time limit\t0\t0",
                     nullptr},
        HostileCase {"DecompressionBomb", {"--result", "bomb"}, "47\tTrace download error\t0\t0", nullptr},
        HostileCase {"TricklingResult", {"--trickle-ms", "100"}, "47\tTrace download error\t0\t0", "2"},
        HostileCase {"TricklingUploadAnswer",
                     {"--trickle-ms", "100", "--trickle-put"},
                     "45\tCannot connect to remote server\t0\t0",
                     "2"}),
    [](const ::testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

TEST_F(HostileResultTest, BombIsRefusedBeforeAnythingIsUnpacked)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--result", "bomb"});
    std::string calls = spyOnArchiver();
    EXPECT_EQ(headOf(run(defaultBlock(input))), "47\tTrace download error\t0\t0");
    std::string notes = readFile(calls);
    EXPECT_NE(notes.find("call: l -slt"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("call: e "), std::string::npos) << "no unpack of the bomb: " << notes;
}

TEST_F(HostileResultTest, OversizedTextOutputFailsInBoundedMemory)
{
    // Every '>' line becomes the base name: two bytes grow to over two hundred.
    std::string name = std::string(200, 'n') + ".ab1";
    SAMPLE_OR_SKIP(input, name);
    startDouble({"--result", "big-text"});
    LumicallJobBlock block = defaultBlock(input);
    block.seqOutput = 2;
    MeasuredRun job = runMeasured(block);
    EXPECT_EQ(headOf(job.line), "47\tTrace download error\t0\t0");
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", name}));
    EXPECT_TRUE(readFile(outputFolder() + "/" + name) == readFile(input)) << "the unchanged input, whole";
    EXPECT_LT(job.memoryGrowthKiB, kMemoryBoundKiB);
    EXPECT_LT(job.took, kTimeBound);
}

// The trace's place in the output folder cannot take a file (here a folder
// stands there, as good as a full disk for the copy): the job must not call
// that a success.
TEST_F(HostileResultTest, TraceThatCannotBeWrittenIsAFailure)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble();
    std::filesystem::create_directory(outputFolder() + "/sample.ab1");
    EXPECT_EQ(headOf(run(defaultBlock(input))), "5\tOut of range\t0\t0");
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", "sample.ab1"}));
    EXPECT_TRUE(std::filesystem::is_empty(outputFolder() + "/sample.ab1"));
}

TEST_F(HostileResultTest, WrongUploadGetsTheServicesRefusal)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    // An archiver that leaves the file names readable although the job asks
    // for encryption.
    std::string tools = root() + "/tools";
    std::filesystem::create_directories(tools);
    writeFile(tools + "/7za", "#!/bin/sh\nfor a; do shift; [ \"$a\" = -mhe=on ] || set -- \"$@\" \"$a\"; done\n"
                              "exec /usr/bin/7za \"$@\"\n");
    std::filesystem::permissions(tools + "/7za", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", tools + ":/usr/bin:/bin");
    LumicallJobBlock block = defaultBlock(input);
    block.encryptUploads = 1;
    EXPECT_EQ(headOf(run(block)), "44\tRemote server error\t0\t0");
    EXPECT_EQ(service.count("PUT"), 5);
    EXPECT_EQ(service.count("GET"), 0);
}

class AwkwardServiceTest : public JobTest {};

TEST_F(AwkwardServiceTest, CrLfServiceFilesAreReadAndRewritten)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--result", "crlf"});
    LumicallJobBlock block = defaultBlock(input);
    block.seqOutput = 2;
    MeasuredRun job = runMeasured(block);
    EXPECT_EQ(headOf(job.line), "0\tSuccess\t412\t587");
    EXPECT_EQ(readFile(outputFolder() + "/sample.seq"), ">sample\r\nACGTACGTAC\r\nGTTGCA\r\n");
    EXPECT_TRUE(readFile(outputFolder() + "/sample.ab1") == readFile(input) + kMarker) << "the enhanced trace";
    EXPECT_LT(job.took, kTimeBound);
}

TEST_F(AwkwardServiceTest, ConnectionDroppedBetweenUploadAndPollsIsReopened)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--drop-after-upload"});
    MeasuredRun job = runMeasured(defaultBlock(input));
    EXPECT_EQ(headOf(job.line), "0\tSuccess\t412\t587");
    EXPECT_TRUE(readFile(outputFolder() + "/sample.ab1") == readFile(input) + kMarker) << "the enhanced trace";
    EXPECT_EQ(service.count("PUT"), 1);
    EXPECT_GE(service.count("GET"), 2) << "the dropped poll is sent again";
    EXPECT_LT(job.took, kTimeBound);
}

} // namespace
