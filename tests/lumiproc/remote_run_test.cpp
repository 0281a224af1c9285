// Whole jobs through the library's exports against the enhancement double:
// the successful road, the outputs and the log.

#include "lumiproc_test_support.h"

#include <filesystem>
#include <thread>

namespace {
using namespace lumiproc_test;

const std::string kMarker = "\nLUMICALL-DOUBLE-ENHANCED\n";
const std::string kHeader = "Code\tCall\tIn High QB\tOut High QB\tTime [hh:mm:ss]\tDate [mm/dd/yy]\tOutput Path\r\n";

#define SAMPLE_OR_SKIP(variable, name)                                                    \
    std::string variable = sampleInput(name);                                             \
    if (variable.empty())                                                                 \
        GTEST_SKIP() << "the shared traces are missing: " << TRACORA_SHARED_TRACES;

// Text of the given shape: '9' stands for a digit, 'a' for a lowercase letter.
bool hasShape(const std::string& text, const std::string& shape)
{
    if (text.size() != shape.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool fits = shape[i] == '9' ? (text[i] >= '0' && text[i] <= '9')
            : shape[i] == 'a'       ? (text[i] >= 'a' && text[i] <= 'z')
                                    : text[i] == shape[i];
        if (!fits)
            return false;
    }
    return true;
}

// Seven fields; time and date in their fixed forms; a line feed at the end.
void expectResultLine(const std::string& line, const std::string& head, const std::string& path)
{
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    auto fields = splitFields(line.substr(0, line.size() - 1));
    ASSERT_EQ(fields.size(), 7u) << line;
    EXPECT_EQ(fields[0] + "\t" + fields[1] + "\t" + fields[2] + "\t" + fields[3], head);
    EXPECT_TRUE(hasShape(fields[4], "99:99:99")) << fields[4];
    EXPECT_TRUE(hasShape(fields[5], "99/99/99")) << fields[5];
    EXPECT_EQ(fields[6], path);
}

class RemoteRunTest : public JobTest {};

TEST_F(RemoteRunTest, SuccessfulJobDeliversTheEnhancedTraceAndTheLogLine)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    // The job connects directly even when the environment names a proxy.
    ScopedEnv proxy("http_proxy", "http://127.0.0.1:" + std::to_string(unusedPort()));
    auto line = run(defaultBlock(input));
    ASSERT_TRUE(line);
    std::string output = outputFolder() + "/sample.ab1";
    expectResultLine(*line, "0\tSuccess\t412\t587", output);

    std::string original = readFile(input);
    EXPECT_EQ(readFile(output), original + kMarker);
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", "sample.ab1"}));
    std::string crlfLine = line->substr(0, line->size() - 1) + "\r\n";
    EXPECT_EQ(readFile(outputFolder() + "/lumicall.log"), kHeader + crlfLine);
    EXPECT_TRUE(folderEntries(workFolder()).empty()) << "work file, archive and unpack folder are gone";

    auto requests = service.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/TRC01/putencs.php");
    EXPECT_EQ(requests.back().method, "GET");
    std::string job = requests[0].options.substr(0, 12);
    EXPECT_TRUE(hasShape(job, "aaaaaaaaaaaa")) << job;
    EXPECT_EQ(requests.back().path, "/TRC01/out/" + job + ".ab1.7z");
    for (const DoubleRequest& request : requests) {
        EXPECT_EQ(request.userAgent, "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
                                     "Chrome/63.0.3239.132 Safari/537.36");
        EXPECT_EQ(request.otherHeaders, "cache-control,pragma") << "no accept types, no other headers";
        EXPECT_EQ(request.proxyAuthorization, "");
    }
}

TEST_F(RemoteRunTest, DefaultSettingsSendTheExactOptionString)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    ASSERT_TRUE(run(defaultBlock(input)));
    auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    const std::string& options = requests[0].options;
    EXPECT_TRUE(hasShape(options.substr(0, 12), "aaaaaaaaaaaa")) << options;
    EXPECT_EQ(options.substr(12), ".ab1 -s noseq -bc pk -cb yes -xb 7 -ts no -al no -sm 700 -xs 1000 2 -wq 12 20 -lh 424242");
}

TEST_F(RemoteRunTest, ServiceCodeInThePerTraceLogPassesThrough)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--service-code", "34"});
    auto line = run(defaultBlock(input));
    ASSERT_TRUE(line);
    expectResultLine(*line, "34\tProcessing exceeds time limit\t412\t587", outputFolder() + "/sample.ab1");
    EXPECT_EQ(readFile(outputFolder() + "/sample.ab1"), readFile(input) + kMarker);
}

TEST_F(RemoteRunTest, UnreadablePerTraceLogCountsAsSuccess)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--service-code", "34", "--counts", "many"});
    auto line = run(defaultBlock(input));
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t0\t0", outputFolder() + "/sample.ab1");
}

TEST_F(RemoteRunTest, ResultOfferedLaterIsPolledFor)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--delay-ms", "400"});
    ScopedEnv pauses("LUMIPROC_PAUSE_PERCENT", "20");
    auto line = run(defaultBlock(input));
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t412\t587", outputFolder() + "/sample.ab1");
    EXPECT_EQ(service.count("PUT"), 1);
    EXPECT_GT(service.count("GET"), 1);
}

TEST_F(RemoteRunTest, KeepBasecallsChoiceAddsAnUnchangedCopy)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    LumicallJobBlock block = defaultBlock(input);
    block.traceOutput = 3;
    ASSERT_TRUE(run(block));
    EXPECT_NE(service.requests().at(0).options.find(" -t abi_kb"), std::string::npos);
    EXPECT_EQ(readFile(outputFolder() + "/sample.ab1"), readFile(input) + kMarker);
    EXPECT_EQ(readFile(outputFolder() + "/sample_kb.ab1"), readFile(input));
}

TEST_F(RemoteRunTest, AbiInputTakesTheTraceNamedWithItsOwnExtension)
{
    SAMPLE_OR_SKIP(input, "sample.abi");
    startDouble({"--trace-ext", ".abi"});
    LumicallJobBlock block = defaultBlock(input);
    block.traceOutput = 4; // the noise-peak trace follows the same naming
    auto line = run(block);
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t412\t587", outputFolder() + "/sample.abi");
    EXPECT_EQ(readFile(outputFolder() + "/sample.abi"), readFile(input) + kMarker);
    EXPECT_EQ(readFile(outputFolder() + "/sample_np.abi"), readFile(input) + kMarker + "np");
    EXPECT_EQ(folderEntries(outputFolder()),
              (std::vector<std::string> {"lumicall.log", "sample.abi", "sample_np.abi"}));
}

TEST_F(RemoteRunTest, TextOutputsAreNamedAndRewrittenForTheInput)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble();
    LumicallJobBlock block = defaultBlock(input);
    block.seqOutput = 4;
    block.phdOutput = 0;
    block.traceOutput = 2;
    ASSERT_TRUE(run(block));
    EXPECT_EQ(readFile(outputFolder() + "/sample.seq"), ">sample\r\nACGTACGTAC\r\nGTTGCA\r\n");
    EXPECT_EQ(readFile(outputFolder() + "/sample.qual"), ">sample\r\n20 30 40 50\r\n");
    EXPECT_EQ(readFile(outputFolder() + "/sample.phd.1"),
              "BEGIN_SEQUENCE sample\r\n\r\nBEGIN_COMMENT\r\n\r\nCHROMAT_FILE: sample\r\nABI_THUMBPRINT: 0\r\n"
              "END_COMMENT\r\n\r\nBEGIN_DNA\r\na 20 10\r\nc 30 22\r\nEND_DNA\r\n\r\nEND_SEQUENCE\r\n");
    EXPECT_EQ(readFile(outputFolder() + "/sample.scf"), ".scf" + readFile(input) + kMarker);
    EXPECT_EQ(folderEntries(outputFolder()),
              (std::vector<std::string> {"lumicall.log", "sample.ab1", "sample.phd.1", "sample.qual", "sample.scf",
                                         "sample.seq"}));
}

TEST_F(RemoteRunTest, FilesTheJobDidNotAskForStayOutOfTheOutputFolder)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--extra-output", "other.ab1"});
    writeFile(outputFolder() + "/other.ab1", "mine");
    auto line = run(defaultBlock(input));
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t412\t587", outputFolder() + "/sample.ab1");
    EXPECT_EQ(readFile(outputFolder() + "/other.ab1"), "mine");
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", "other.ab1", "sample.ab1"}));
}

// A link in the trace's place is no trace: the job fails and delivers the
// unchanged input, and nothing else of that result.
TEST_F(RemoteRunTest, LinkInTheResultIsNotFollowed)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble({"--link-trace"});
    LumicallJobBlock block = defaultBlock(input);
    block.traceOutput = 2; // the SCF output keeps the result archive full size
    auto line = run(block);
    ASSERT_TRUE(line);
    expectResultLine(*line, "47\tTrace download error\t0\t0", outputFolder() + "/sample.ab1");
    EXPECT_EQ(folderEntries(outputFolder()), (std::vector<std::string> {"lumicall.log", "sample.ab1"}));
    EXPECT_TRUE(readFile(outputFolder() + "/sample.ab1") == readFile(input));
}

TEST_F(RemoteRunTest, EncryptedUploadsKeepThePasswordOffTheCommandLine)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble({"--password", "double #pass"});
    writeConfig("server.TRC01 = " + service.hostAndPort(), "archive_password = double #pass");
    // A stand-in archiver on PATH that notes its arguments, then runs the real one.
    std::string tools = root() + "/tools";
    std::filesystem::create_directories(tools);
    writeFile(tools + "/7za", "#!/bin/sh\necho \"$@\" >> '" + root() + "/archiver-calls'\nexec /usr/bin/7za \"$@\"\n");
    std::filesystem::permissions(tools + "/7za", std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", tools + ":/usr/bin:/bin");
    LumicallJobBlock block = defaultBlock(input);
    block.encryptUploads = 1;
    auto line = run(block);
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t412\t587", outputFolder() + "/sample.ab1");
    EXPECT_NE(service.requests().at(0).options.find(" -ef yes -lh 424242"), std::string::npos);
    std::string calls = readFile(root() + "/archiver-calls");
    EXPECT_NE(calls.find("a -t7z -m0=PPmd -mf=Delta:2 -mhe=on -mmt=off -p --"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("double"), std::string::npos) << calls;
}

TEST_F(RemoteRunTest, NamedProxyGetsTheRequestsWithBasicCredentials)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& proxy = startDouble();
    // The service host is never looked up here: only the proxy connects to it.
    writeConfig("server.TRC01 = lumicall.invalid:80");
    LumicallJobBlock block = defaultBlock(input);
    setField(block.proxyServer, LM_LONG_TEXT, "http://127.0.0.1");
    block.proxyPort = proxy.port();
    setField(block.proxyUser, LM_LONG_TEXT, "user");
    setField(block.proxyPassword, LM_LONG_TEXT, "secret");
    auto line = run(block);
    ASSERT_TRUE(line);
    expectResultLine(*line, "0\tSuccess\t412\t587", outputFolder() + "/sample.ab1");
    auto requests = proxy.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "http://lumicall.invalid/TRC01/putencs.php");
    for (const DoubleRequest& request : requests)
        EXPECT_EQ(request.proxyAuthorization, "Basic dXNlcjpzZWNyZXQ=");
}

TEST_F(RemoteRunTest, JobsAtOnceIntoOneFolderLeaveWholeLogLines)
{
    std::vector<std::string> inputs;
    for (const char* name : {"a.ab1", "b.ab1", "c.ab1"}) {
        SAMPLE_OR_SKIP(input, name);
        inputs.push_back(input);
    }
    startDouble();
    std::vector<std::optional<std::string>> lines(inputs.size());
    std::vector<std::thread> jobs;
    for (size_t i = 0; i < inputs.size(); ++i)
        jobs.emplace_back([this, &lines, &inputs, i] { lines[i] = run(defaultBlock(inputs[i])); });
    for (auto& job : jobs)
        job.join();

    std::string log = readFile(outputFolder() + "/lumicall.log");
    ASSERT_EQ(log.rfind(kHeader, 0), 0u) << "the header comes first";
    auto logLines = splitFields(log.substr(kHeader.size()), '\n');
    ASSERT_EQ(logLines.size(), 4u) << log;
    EXPECT_EQ(logLines[3], "");
    std::vector<std::string> paths;
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(lines[i]);
        ASSERT_FALSE(logLines[i].empty());
        EXPECT_EQ(logLines[i].back(), '\r');
        auto fields = splitFields(logLines[i].substr(0, logLines[i].size() - 1));
        ASSERT_EQ(fields.size(), 7u) << logLines[i];
        EXPECT_EQ(fields[0] + "\t" + fields[1], "0\tSuccess");
        paths.push_back(fields[6]);
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string> {outputFolder() + "/a.ab1", outputFolder() + "/b.ab1",
                                                 outputFolder() + "/c.ab1"}));
}

TEST_F(RemoteRunTest, ExistingLogGetsNoSecondHeaderAndHeaderCanBeLeftOut)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble();
    LumicallJobBlock block = defaultBlock(input);
    block.noLogHeader = 1;
    ASSERT_TRUE(run(block));
    ASSERT_TRUE(run(defaultBlock(input)));
    std::string log = readFile(outputFolder() + "/lumicall.log");
    EXPECT_EQ(log.find("Code\t"), std::string::npos) << log;
    EXPECT_EQ(splitFields(log, '\n').size(), 3u) << log;
}

} // namespace
