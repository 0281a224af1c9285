// The Copy commands through the document: the exact clipboard texts of plain
// text, FASTA, FASTQ and the three translation frames, the trimmed ends left
// out, and the commands disabled on an empty document.

#include "document_fixture.h"

#include "analysis/genetic_code_list.h"
#include "platform/command_ids.h"
#include "platform/settings.h"
#include "platform/ui_services.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace {

const int copyCommands[] = {ID_EDIT_COPY,
                            ID_EDIT_COPY_FASTA,
                            ID_EDIT_COPY_FASTQ,
                            ID_EDIT_COPY_TRANSLATION_FRAME1,
                            ID_EDIT_COPY_TRANSLATION_FRAME2,
                            ID_EDIT_COPY_TRANSLATION_FRAME3};

// Peaks lie at 10, 20, 30 ...: a left trim at 10k + 5 leaves out k bases, a
// right trim at 10k + 5 keeps the first k.
constexpr int32_t trimAfter(int32_t bases) { return 10 * bases + 5; }

struct CopyCase {
    const char* name;
    std::string bases;
    int32_t leftTrim;
    int32_t rightTrim;
    int command;
    std::string expected;
};

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

const std::string sixty = repeated("ACGTAC", 10);
const std::string sixtyCodons = repeated("ATGAAA", 30); // 60 letters: MKMK...

const CopyCase copyCases[] = {
    {"FASTA of 120 bases: two full lines, both ended", sixty + sixty, -1, -1, ID_EDIT_COPY_FASTA,
     ">my_sample\r\n" + sixty + "\r\n" + sixty + "\r\n"},
    {"FASTA of 121 bases: a third line without an end", sixty + sixty + "G", -1, -1, ID_EDIT_COPY_FASTA,
     ">my_sample\r\n" + sixty + "\r\n" + sixty + "\r\nG"},
    {"FASTA of a trimmed sequence", "TTACGTAA", trimAfter(2), trimAfter(6), ID_EDIT_COPY_FASTA,
     ">my_sample\r\nACGT"},
    {"plain text of a trimmed sequence", "TTACGTAAC", trimAfter(2), trimAfter(6), ID_EDIT_COPY, "ACGT"},
    {"plain text without trims", "acgtN", -1, -1, ID_EDIT_COPY, "acgtN"},
    {"frame 1 with the left trim after base 4 starts at base 6", "CCCCCCATGAAATTT", trimAfter(4), -1,
     ID_EDIT_COPY_TRANSLATION_FRAME1, "MKF"},
    {"frame 2 starts at the next base of its frame", "CCCCCCCATGAAATTT", trimAfter(5), -1,
     ID_EDIT_COPY_TRANSLATION_FRAME2, "MKF"},
    {"frame 3 at the first base of the range", "CCCCCATGAAATTT", trimAfter(5), -1,
     ID_EDIT_COPY_TRANSLATION_FRAME3, "MKF"},
    {"the last codon reaches two bases into the right trim", "ATGAAATTTGG", -1, trimAfter(7),
     ID_EDIT_COPY_TRANSLATION_FRAME1, "MKF"},
    {"a codon starting in the right trim is left out", "ATGAAATTTGG", -1, trimAfter(6),
     ID_EDIT_COPY_TRANSLATION_FRAME1, "MK"},
    {"a codon needs all three bases", "ATGAAATT", -1, -1, ID_EDIT_COPY_TRANSLATION_FRAME1, "MK"},
    {"frame 2 reads a stop", "ATGAAT", -1, -1, ID_EDIT_COPY_TRANSLATION_FRAME2, "*"},
    {"60 letters make one line without an end", sixtyCodons, -1, -1, ID_EDIT_COPY_TRANSLATION_FRAME1,
     repeated("MK", 30)},
    {"61 letters break after the 60th", sixtyCodons + "TTT", -1, -1, ID_EDIT_COPY_TRANSLATION_FRAME1,
     repeated("MK", 30) + "\r\nF"},
    {"120 letters make two lines, the last without an end", sixtyCodons + sixtyCodons, -1, -1,
     ID_EDIT_COPY_TRANSLATION_FRAME1, repeated("MK", 30) + "\r\n" + repeated("MK", 30)},
};

class ClipboardCopy : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }

    // The made-up trace with its letters replaced by bases.
    void load(const std::string& bases, int32_t leftTrim = -1, int32_t rightTrim = -1)
    {
        TraceRecord record = madeUpRecord(int32_t(bases.size()));
        record.edited.bases.assign(bases.begin(), bases.end());
        record.leftTrim = leftTrim;
        record.rightTrim = rightTrim;
        record.sampleName = QStringLiteral("my sample");
        doc.mutableRecord() = record;
    }

    std::string copy(int command)
    {
        ui.clipboard.clear();
        EXPECT_TRUE(doc.OnCmdMsg(command, CommandCode::run, nullptr));
        return ui.clipboard.toStdString();
    }

    bool enabled(int command)
    {
        CCmdUI state(command);
        EXPECT_TRUE(doc.OnCmdMsg(command, CommandCode::update, &state));
        return state.enabled();
    }

    ScriptedUiServices ui;
    ScopedUiServices scope{ui};
    CTraceFile doc;
};

TEST_F(ClipboardCopy, PutsTheExactTextOfEachCopyOnTheClipboard)
{
    for (const CopyCase& c : copyCases) {
        SCOPED_TRACE(c.name);
        load(c.bases, c.leftTrim, c.rightTrim);
        EXPECT_EQ(copy(c.command), c.expected);
    }
}

TEST_F(ClipboardCopy, FastqLimitsQualityTo93AndKeepsItWithItsBase)
{
    load("GACGTAC", trimAfter(1), trimAfter(6));
    doc.mutableRecord().edited.quality = {50, 0, 40, 93, 94, 200, 7};
    EXPECT_EQ(copy(ID_EDIT_COPY_FASTQ), "@my_sample\r\nACGTA\r\n+my_sample\r\n!I~~~\r\n");
}

TEST_F(ClipboardCopy, FastqGivesBasesWithoutQualityTheLowestCharacter)
{
    load("ACGT");
    doc.mutableRecord().edited.quality = {30, 31};
    EXPECT_EQ(copy(ID_EDIT_COPY_FASTQ), "@my_sample\r\nACGT\r\n+my_sample\r\n?@!!\r\n");
}

TEST_F(ClipboardCopy, HeadersKeepLongNamesWhole)
{
    load("ACGT"); // qualities 2, 9, 16, 23
    doc.mutableRecord().sampleName = QString(300, QLatin1Char('x')) + QStringLiteral(" \u00e9");
    const std::string header = (QString(300, QLatin1Char('x')) + QStringLiteral("_\u00e9")).toStdString();
    EXPECT_EQ(copy(ID_EDIT_COPY_FASTA), ">" + header + "\r\nACGT");
    EXPECT_EQ(copy(ID_EDIT_COPY_FASTQ), "@" + header + "\r\nACGT\r\n+" + header + "\r\n#*18\r\n");
}

TEST_F(ClipboardCopy, TranslationFollowsTheDocumentsGeneticCode)
{
    const auto mitochondrial = parseGeneticCodeLine(
        u"Vertebrate Mitochondrial; FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG");
    ASSERT_TRUE(mitochondrial.has_value());
    setApplicationGeneticCodes(CGeneticCodeList({builtInGeneticCode(), *mitochondrial}));
    load("TGAATAAGA");
    EXPECT_EQ(copy(ID_EDIT_COPY_TRANSLATION_FRAME1), "*IR");
    doc.mutableRecord().geneticCode = 1;
    EXPECT_EQ(copy(ID_EDIT_COPY_TRANSLATION_FRAME1), "WM*");
    setApplicationGeneticCodes(CGeneticCodeList());
}

TEST_F(ClipboardCopy, CopiesAreEnabledOnlyWhenTheDocumentHasCalls)
{
    for (int command : copyCommands)
        EXPECT_FALSE(enabled(command)) << command;
    load("ACGTACGT");
    for (int command : copyCommands)
        EXPECT_TRUE(enabled(command)) << command;
}

} // namespace
