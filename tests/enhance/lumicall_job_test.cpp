// The job wrapper: the result line read back, and what a job asks of the
// service for a single file or a batch.

#include "lumicall_fixture.h"

#include "enhance/lumicall_job.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// One result line and what parsing it must give: the return value and the seven fields in the
// order of the field comment.
struct LineCase {
    const char* name;
    QString line;
    int code;
    QStringList fields; // code, text, in, out, time, date, path
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.name;
}

class ResultLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ResultLineTest, SplitsIntoSevenFields)
{
    LumicallResult result;
    // The return value is the code field read as a number, or -1 when the line holds no tab.
    EXPECT_EQ(parseLumicallResultLine(GetParam().line, result), GetParam().code);
    const QStringList got {result.code, result.text,  result.inHighQb, result.outHighQb,
                           result.time, result.date, result.tracePath};
    EXPECT_EQ(got, GetParam().fields);
}

// The last field takes the rest of the line, tabs and newline included, and missing fields stay
// empty. A code that is not a number returns 0 but still fills the fields. A line without a tab,
// or an empty one, returns -1 and fills nothing. The final lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResultLineTest,
    ::testing::Values(
        LineCase {"complete", QStringLiteral("0\tSuccess\t412\t587\t10:11:12\t12/13/26\t/out/a.ab1\n"), 0,
                  {"0", "Success", "412", "587", "10:11:12", "12/13/26", "/out/a.ab1\n"}},
        LineCase {"pathWithTabs", QStringLiteral("45\tCannot connect\t0\t0\tt\td\t/x\ty.ab1\n"), 45,
                  {"45", "Cannot connect", "0", "0", "t", "d", "/x\ty.ab1\n"}},
        LineCase {"fewFields", QStringLiteral("34\tProcessing exceeds time limit"), 34,
                  {"34", "Processing exceeds time limit", "", "", "", "", ""}},
        LineCase {"codeNotANumber", QStringLiteral("abc\ttext"), 0, {"abc", "text", "", "", "", "", ""}},
        LineCase {"noTab", QStringLiteral("0 Success"), -1, {"", "", "", "", "", "", ""}},
        LineCase {"empty", QString(), -1, {"", "", "", "", "", "", ""}}),
    [](const auto& row) { return std::string(row.param.name); });

class LumicallJobTest : public LumicallFixture {};

// A single-file job against the default double returns 0, reads the double's result into the
// fields, and writes the enhanced trace into the output folder under the input's name; tracePath
// keeps the line's trailing newline.
TEST_F(LumicallJobTest, JobDeliversTheEnhancedTraceAndItsResult)
{
    const QStringList files = traceFiles(1);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    startDouble();
    const QString out = QString::fromStdString(outputFolder());
    LumicallResult result;
    EXPECT_EQ(RunLumicallJob(files[0], out, result, true), 0);
    EXPECT_EQ(result.text, QStringLiteral("Success"));
    EXPECT_EQ(result.inHighQb, QStringLiteral("412"));
    EXPECT_EQ(result.outHighQb, QStringLiteral("587"));
    EXPECT_EQ(result.tracePath, out + QStringLiteral("/t0.ab1\n"));
    EXPECT_TRUE(isEnhancedTrace(out + QStringLiteral("/t0.ab1")));
    EXPECT_TRUE(m_ui.messages.empty());
}

// There is no skip here: with the sample missing, files.value(0) gives an empty path, and an empty
// output folder must still return -1 before any request reaches the double.
TEST_F(LumicallJobTest, EmptyOutputFolderRunsNothingAndSaysNothing)
{
    const QStringList files = traceFiles(1);
    auto& service = startDouble();
    LumicallResult result;
    EXPECT_EQ(RunLumicallJob(files.value(0), QString(), result, false), -1);
    EXPECT_EQ(service.requests().size(), 0u);
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(LumicallJobTest, ServiceFailureCodeIsPassedOnWithoutWarning)
{
    // A service that never answers uploads leaves the library a code, not
    // a null line: the wrapper passes the code on without a warning.
    const QStringList files = traceFiles(1);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    // The double refuses each upload with status 500; the job returns 44 along with that code's
    // result text.
    startDouble({"--put-status", "500"});
    LumicallResult result;
    EXPECT_EQ(RunLumicallJob(files[0], QString::fromStdString(outputFolder()), result, false), 44);
    EXPECT_EQ(result.text, QStringLiteral("Remote server error"));
    EXPECT_TRUE(m_ui.messages.empty());
}

// What the settings ask for, and what reaches the service.
struct OptionCase {
    const char* name;
    bool singleFile;
    void (*change)(EnhancementSettings&);
    QStringList present;
    QStringList absent;
};

void PrintTo(const OptionCase& row, std::ostream* out)
{
    *out << row.name;
}

// The test needs the fixture as its base, so it adds the parameter interface instead of deriving
// from TestWithParam.
class JobOptionsTest : public LumicallFixture, public ::testing::WithParamInterface<OptionCase> {};

// Asks for every kind of output, so the single-file case can show that they are dropped.
void askForEveryOutput(EnhancementSettings& s)
{
    s.basic.traceOutputText = QStringLiteral("scf");
    s.basic.seqOutputText = QStringLiteral("fasta");
    s.basic.phdOutputText = QStringLiteral("phd");
}

TEST_P(JobOptionsTest, ServiceReceives)
{
    const QStringList files = traceFiles(1);
    if (files.isEmpty())
        GTEST_SKIP() << "no shared sample";
    auto& service = startDouble();
    // The change goes into the live settings after the double starts and before the job, which
    // reads them when it runs.
    GetParam().change(enhancementSettings());
    LumicallResult result;
    RunLumicallJob(files[0], QString::fromStdString(outputFolder()), result, GetParam().singleFile);
    const QStringList sent = uploadedOptions(service);
    ASSERT_EQ(sent.size(), 1);
    for (const QString& piece : GetParam().present)
        EXPECT_TRUE(sent[0].contains(piece)) << sent[0].toStdString() << " lacks " << piece.toStdString();
    for (const QString& piece : GetParam().absent)
        EXPECT_FALSE(sent[0].contains(piece)) << sent[0].toStdString() << " has " << piece.toStdString();
}

// The leading space in each piece makes it match a whole option. A single file sends " -s noseq"
// and none of the chosen outputs. The defaults send " -ts no" without " -at no", trimImprovedOnly
// adds " -at no", and trim3EndOnly false drops " -ts no".
INSTANTIATE_TEST_SUITE_P(
    Settings, JobOptionsTest,
    ::testing::Values(
        OptionCase {"singleFileAsksForAbifOnly", true, askForEveryOutput, {" -s noseq"},
                    {" -t ", " -p phd", " -s fasta"}},
        OptionCase {"batchAsksForTheChosenOutputs", false, askForEveryOutput, {" -t scf", " -p phd", " -s fasta"}, {}},
        OptionCase {"defaultsTrimTheThreePrimeEndOnly", false, [](EnhancementSettings&) {}, {" -ts no"}, {" -at no"}},
        OptionCase {"trimImprovedTracesOnly", false,
                    [](EnhancementSettings& s) { s.advanced.trimImprovedOnly = true; }, {" -at no"}, {}},
        OptionCase {"trimBothEnds", false, [](EnhancementSettings& s) { s.basic.trim3EndOnly = false; }, {},
                    {" -ts no"}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
