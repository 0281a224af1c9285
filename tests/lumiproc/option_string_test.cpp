#include "lumiproc/job_preparation.h"

#include "lumiproc_test_support.h"

#include <functional>

namespace {
using namespace lumiproc_test;

const std::string kDefaultTail =
    " -s noseq -bc pk -cb yes -xb 7 -ts no -al no -sm 700 -xs 1000 2 -wq 12 20 -lh 77";

std::string optionsWith(const std::function<void(LumicallJobBlock&)>& change)
{
    LumicallJobBlock b = programDefaults();
    change(b);
    return lumiproc::buildOptionString(b, "abcdefghijkl", 77);
}

TEST(OptionString, ProgramDefaults)
{
    EXPECT_EQ(optionsWith([](LumicallJobBlock&) {}), "abcdefghijkl.ab1" + kDefaultTail);
}

struct PieceCase {
    const char* name;
    std::function<void(LumicallJobBlock&)> change;
    std::string expectedTail; // what replaces the default tail
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const PieceCase& row, std::ostream* out)
{
    *out << row.name;
}

class OptionPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(OptionPieces, FollowTheirRules)
{
    EXPECT_EQ(optionsWith(GetParam().change), "abcdefghijkl.ab1" + GetParam().expectedTail);
}

const std::string kNoTrims = " -s noseq -bc pk -cb yes -xb 7 -ts no -al no -sm 700 -xs 1000 2";

INSTANTIATE_TEST_SUITE_P(
    Rules, OptionPieces,
    ::testing::Values(
        PieceCase {"ClearEndZeroSuppressesClearRange", [](auto& b) { b.clearStart = 50; }, kDefaultTail},
        PieceCase {"ClearRangeNeedsOnlyItsEnd", [](auto& b) { b.clearEnd = 300; },
                   kNoTrims + " -wq 12 20 -cr 0 300 -lh 77"},
        PieceCase {"ClearRangeWithStart", [](auto& b) { b.clearStart = 5; b.clearEnd = 300; },
                   kNoTrims + " -wq 12 20 -cr 5 300 -lh 77"},
        PieceCase {"SmoothingNeedsBoth", [](auto& b) { b.smoothBase = 0; },
                   " -s noseq -bc pk -cb yes -xb 7 -ts no -al no -sm 700 -wq 12 20 -lh 77"},
        PieceCase {"SmoothingLevelZero", [](auto& b) { b.smoothLevel = 0; },
                   " -s noseq -bc pk -cb yes -xb 7 -ts no -al no -sm 700 -wq 12 20 -lh 77"},
        PieceCase {"AverageTrimNeedsBoth", [](auto& b) { b.qAvgWindow = 0; }, kNoTrims + " -lh 77"},
        PieceCase {"CountTrimNeedsAllThree", [](auto& b) { b.qCountValue = 15; b.qCountBases = 0; }, kDefaultTail},
        PieceCase {"CountTrimWithAllThree", [](auto& b) { b.qCountValue = 15; b.qCountBases = 4; },
                   kNoTrims + " -wq 12 20 -qv 15 20 4 -lh 77"},
        PieceCase {"NTrimNeedsBoth", [](auto& b) { b.nTrimWindow = 0; b.nTrimBases = 3; }, kDefaultTail},
        PieceCase {"NTrimWithBoth", [](auto& b) { b.nTrimBases = 3; },
                   kNoTrims + " -wq 12 20 -nb 20 3 -lh 77"},
        PieceCase {"EveryFlagAndChoiceInOrder",
                   [](auto& b) {
                       b.goodQuality = 30; b.forceProcessing = 1; b.goodBaseImprovement = 5; b.seqOutput = 4;
                       b.phdOutput = 0; b.basecaller = 4; b.fuseTrace = 0; b.fuseBasecall = 9;
                       b.noPeakResolution = 1; b.extraNormalization = 1; b.useEditedBasecalls = 1;
                       b.trimBothEnds = 1; b.simpleMixedBasecall = 1; b.setAbiLimits = 1; b.traceOutput = 4;
                       b.nThreshold = 7; b.skipShortPcr = 500; b.mixedPeak = 33; b.stealthMode = 1;
                       b.noiseRawData = 1; b.skipShortTraces = 1; b.trueProfile = 1; b.trimAllTraces = 0;
                       b.secondaryNoisePeaks = 2; b.signalStart = 2; b.encryptUploads = 1;
                   },
                   " -q 30 -f yes -c 5 -s fasta_qual -p phd -bc rt -ft 0 -fb 9 -np yes -cb yes -xb 7 -xn yes"
                   " -eb yes -smb yes -t abi_np -n 7 -xs 1000 2 -m 33 -st yes -nr yes -ss yes -tp yes -at no"
                   " -nsp 2 -wq 12 20 -sp second -ef yes -lh 77"},
        PieceCase {"UnknownChoiceCodesSendNothing",
                   [](auto& b) { b.seqOutput = 0; b.phdOutput = 1; b.basecaller = 1; b.traceOutput = 1; },
                   " -cb yes -xb 7 -ts no -al no -sm 700 -xs 1000 2 -wq 12 20 -lh 77"},
        PieceCase {"OtherTraceAndCallerChoices",
                   [](auto& b) { b.seqOutput = 2; b.basecaller = 0; b.traceOutput = 2; b.signalStart = 1; },
                   " -s fasta -bc kb -cb yes -xb 7 -ts no -al no -t abi_scf -sm 700 -xs 1000 2 -wq 12 20"
                   " -sp first -lh 77"}),
    [](const ::testing::TestParamInfo<PieceCase>& row) { return std::string(row.param.name); });

TEST(OptionString, Base64IsStandardAndPadded)
{
    EXPECT_EQ(lumiproc::base64Encode(""), "");
    EXPECT_EQ(lumiproc::base64Encode("a"), "YQ==");
    EXPECT_EQ(lumiproc::base64Encode("abcdefghijkl.ab1 -lh 5"), "YWJjZGVmZ2hpamtsLmFiMSAtbGggNQ==");
}

TEST(OptionString, JobNamesAreTwelveRandomLowercaseLetters)
{
    std::string first = lumiproc::newJobName();
    ASSERT_EQ(first.size(), 12u);
    for (char c : first)
        EXPECT_TRUE(c >= 'a' && c <= 'z') << first;
    EXPECT_NE(first, lumiproc::newJobName());
}

} // namespace
