// What a job does to the user's files and secrets: the log in a shared
// folder, the modes of what it creates, its work folder, the archive
// password and the configuration.

#include "lumiproc_test_support.h"

#include <filesystem>
#include <sys/stat.h>

namespace {
using namespace lumiproc_test;
namespace fs = std::filesystem;

// Declares variable with the path of the copied sample. An empty path means the shared trace is
// absent, and the test is skipped rather than failed.
#define SAMPLE_OR_SKIP(variable, name)                                                    \
    std::string variable = sampleInput(name);                                             \
    if (variable.empty())                                                                 \
        GTEST_SKIP() << "the shared traces are missing: " << TRACORA_SHARED_TRACES;

// Cuts a result line to its first two tab-separated fields, the code and its text, so that
// "0\tSuccess\tx\ty" becomes "0\tSuccess". A line with fewer than four fields is returned whole,
// and a null result reads "(null)".
std::string headOf(const std::optional<std::string>& line)
{
    if (!line)
        return "(null)";
    auto fields = splitFields(*line);
    return fields.size() < 4 ? *line : fields[0] + "\t" + fields[1];
}

// Permission and special bits of path, following links. A path that cannot be stat'ed gives 0,
// which fails any mode expectation.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Sets the process's umask for its lifetime.
class ScopedUmask {
public:
    // umask returns the previous mask, which is kept so the destructor can put it back.
    explicit ScopedUmask(mode_t mask) : m_old(umask(mask)) {}
    ~ScopedUmask() { umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

class JobSafetyTest : public JobTest {};

// Someone with write access to a shared output folder puts a link where the
// log goes; the job must not append to the file it points at.
TEST_F(JobSafetyTest, LogThatIsALinkIsNotAppendedTo)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble();
    std::string victim = root() + "/victim.txt";
    writeFile(victim, "the user's own file\n");
    // In the first pass the link points at the victim file. In the second it points at a path that
    // does not exist and must still not exist after the run.
    for (bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "dangling symbolic link");
        fs::remove(outputFolder() + "/lumicall.log");
        // The previous pass's link is removed first, because create_symlink fails on an existing
        // name.
        fs::create_symlink(symbolic ? victim : root() + "/nothing-yet", outputFolder() + "/lumicall.log");
        auto line = run(defaultBlock(input));
        ASSERT_TRUE(line);
        // The library returns an empty line rather than null.
        EXPECT_EQ(*line, "") << "no log line, so no result line";
        EXPECT_EQ(readFile(victim), "the user's own file\n");
        // A job that followed the dangling link would have created this file.
        EXPECT_FALSE(exists(root() + "/nothing-yet"));
        // The job neither replaces nor removes the link.
        EXPECT_TRUE(fs::is_symlink(outputFolder() + "/lumicall.log"));
    }
}

// One input mode and umask, with the modes expected on the trace outputs and on the log.
struct ModeCase {
    mode_t inputMode;
    mode_t mask;
    mode_t outputMode;
    mode_t logMode;
};

TEST_F(JobSafetyTest, OutputsTakeTheInputsModeUnderTheUmask)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    // The table follows input mode & ~umask with the execute bits dropped for outputs, and 0666 &
    // ~umask for the log. For example, 0755 under 002 gives outputs 0644 and log 0664.
    const ModeCase cases[] = {
        {0600, 022, 0600, 0644},
        {0664, 077, 0600, 0600},
        {0755, 002, 0644, 0664}, // a trace is no program
    };
    for (bool failing : {false, true}) {
        // With the PUT answered by status 500, only the failure copy of the input and the log are
        // checked.
        startDouble(failing ? std::vector<std::string> {"--put-status", "500"} : std::vector<std::string> {});
        for (const ModeCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (failing ? "failure copy" : "enhanced") << " input " << std::oct
                                            << c.inputMode << " umask " << c.mask);
            // A fresh output folder makes each case's modes come from files created in that case.
            fs::remove_all(outputFolder());
            fs::create_directory(outputFolder());
            chmod(input.c_str(), c.inputMode);
            // The mask is restored at the end of each iteration.
            ScopedUmask mask(c.mask);
            LumicallJobBlock block = defaultBlock(input);
            block.seqOutput = 2;
            block.traceOutput = 3;
            EXPECT_EQ(headOf(run(block)), failing ? "44\tRemote server error" : "0\tSuccess");
            EXPECT_EQ(modeOf(outputFolder() + "/sample.ab1"), c.outputMode);
            EXPECT_EQ(modeOf(outputFolder() + "/lumicall.log"), c.logMode);
            if (!failing) {
                EXPECT_EQ(modeOf(outputFolder() + "/sample.seq"), c.outputMode);
                EXPECT_EQ(modeOf(outputFolder() + "/sample_kb.ab1"), c.outputMode);
            }
        }
    }
}

TEST_F(JobSafetyTest, MissingWorkFolderIsCreated)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    startDouble();
    // The job has to recreate the work folder, readable only by its owner.
    fs::remove_all(workFolder());
    EXPECT_EQ(headOf(run(defaultBlock(input))), "0\tSuccess");
    EXPECT_TRUE(fs::is_directory(workFolder()));
    EXPECT_EQ(modeOf(workFolder()), 0700u);
}

TEST_F(JobSafetyTest, ArchivePasswordStaysOutOfTheArchiversEnvironment)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    // The double and the environment get the same password text. The test then requires a
    // successful upload and archiver notes that never contain that text.
    EnhanceDouble& service = startDouble({"--password", "from the environment"});
    // The spy goes in after the double has started, because the double keeps using the real
    // archiver.
    std::string calls = spyOnArchiver();
    ScopedEnv password("LUMIPROC_ARCHIVE_PASSWORD", "from the environment");
    LumicallJobBlock block = defaultBlock(input);
    block.encryptUploads = 1;
    EXPECT_EQ(headOf(run(block)), "0\tSuccess");
    EXPECT_EQ(service.count("PUT"), 1);
    std::string notes = readFile(calls);
    // A first argument of "a" shows the archiver was called to pack.
    EXPECT_NE(notes.find("call: a "), std::string::npos) << notes;
    EXPECT_EQ(notes.find("from the environment"), std::string::npos) << notes;
}

TEST_F(JobSafetyTest, ConfigurationOthersCanWriteIsRefused)
{
    SAMPLE_OR_SKIP(input, "sample.ab1");
    EnhanceDouble& service = startDouble();
    std::string config = root() + "/config/Ornivale/lumiproc.conf";
    // 0664 is group-writable and 0646 is writable by others. Both runs must end as if no host were
    // configured.
    for (mode_t mode : {0664, 0646}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        chmod(config.c_str(), mode);
        EXPECT_EQ(headOf(run(defaultBlock(input))), "45\tCannot connect to remote server");
    }
    // Neither refused run sent any request to the double.
    EXPECT_TRUE(service.requests().empty()) << "no host of that file is used";
    // Owner-only write access lets the same configuration work, so the refusal came from the mode
    // alone.
    chmod(config.c_str(), 0644);
    EXPECT_EQ(headOf(run(defaultBlock(input))), "0\tSuccess");
}

} // namespace
