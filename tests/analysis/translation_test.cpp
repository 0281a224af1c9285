/*
 * Tests translation through genetic codes and the reading-frame tools built on it. A code's codon
 * table, including ambiguity codes and start flags, is checked codon by codon, for the built-in
 * code and for parsed codes. One test checks that the table is built once and shared, even when a
 * copy of the code and several threads ask for it at the same time. The longest open reading frame
 * is compared with `longestRunFrame`, a plain model that translates each frame of both strands.
 * The remaining tests cover the N and ambiguity scans and the genetic-code command state.
 */
#include "analysis_test_support.h"

#include "analysis/genetic_code_list.h"
#include "analysis/genetic_code_choice.h"
#include "analysis/translation.h"
#include "formats/trace_loader.h"
#include "formats/trace_record.h"
#include "support/shared_traces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <thread>

namespace {

// `start` is the start flag expected in the codon table entry for this codon.
struct CodonCase {
    const char* codon;
    char aminoAcid;
    int start;
};

// Each codon is checked twice: by `translate`, and by the table entry that `codonTableIndex`
// selects. A failure names the codon.
void expectTranslations(const CGeneticCode& code, std::initializer_list<CodonCase> cases)
{
    for (const CodonCase& c : cases) {
        const auto b = reinterpret_cast<const uint8_t*>(c.codon);
        EXPECT_EQ(char(code.translate(b[0], b[1], b[2])), c.aminoAcid) << c.codon;
        EXPECT_EQ(code.codonTable()[size_t(codonTableIndex(b[0], b[1], b[2]))].start, c.start) << c.codon;
    }
}

TEST(Translation, StandardCodeWithAmbiguityCodes)
{
    expectTranslations(builtInGeneticCode(), {
        {"ATG", 'M', 1}, {"TTG", 'L', 1}, {"CTG", 'L', 1}, {"TTT", 'F', 0},
        {"TAA", '*', 0}, {"TAG", '*', 0}, {"TGA", '*', 0}, {"TGG", 'W', 0},
        // Lower case and U read like upper case and T.
        {"atg", 'M', 1}, {"AUG", 'M', 1}, {"uuu", 'F', 0},
        // One amino acid for every codon meant: that amino acid, with the
        // start flag of the last of those codons (TTG, CTG are starts).
        {"TTR", 'L', 1}, {"YTR", 'L', 1}, {"CTN", 'L', 1}, {"GCN", 'A', 0},
        {"TAR", '*', 0}, {"TRA", '*', 0}, {"MGR", 'R', 0}, {"ATH", 'I', 0},
        // D/N and E/Q mixtures; anything else is X.
        {"RAY", 'B', 0}, {"SAR", 'Z', 0}, {"ATN", 'X', 0}, {"NNN", 'X', 0},
        {"YTN", 'X', 0}, {"WTG", 'X', 0}, {"TGR", 'X', 0},
        // Letters that are no IUPAC code stand for any base.
        {"GC-", 'A', 0}, {"TA?", 'X', 0}, {"GGX", 'G', 0},
    });
}

TEST(Translation, OtherCodesTranslateByTheirOwnTable)
{
    const auto mito = parseGeneticCodeLine(
        u"Vertebrate Mitochondrial; FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG "
        u"--------------------------------MMMM---------------M------------");
    ASSERT_TRUE(mito);
    expectTranslations(*mito, {
        {"TGA", 'W', 0}, {"AGA", '*', 0}, {"AGR", '*', 0}, {"ATA", 'M', 1},
        {"ATR", 'M', 1}, {"ATY", 'I', 1}, {"ATN", 'X', 0}, {"TGR", 'W', 0}, {"GTG", 'V', 1},
    });
}

TEST(Translation, CodonTableIsMadeOnceOnFirstUseEvenFromManyThreads)
{
    const auto code = parseGeneticCodeLine(
        u"Fresh; FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG");
    ASSERT_TRUE(code);
    // The copy is taken before any table exists. Every thread must still see the same table
    // address, whether it asks `code` or `copy`.
    const CGeneticCode copy = *code;
    EXPECT_FALSE(code->hasCodonTable());
    std::array<const CodonTable*, 8> seen{};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] { seen[t] = &(t % 2 ? copy : *code).codonTable(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(code->hasCodonTable());
    for (const CodonTable* table : seen)
        EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(copy.translate('R', 'A', 'Y'), 'B');
}

TEST(Translation, CodonFrames)
{
    // Frames number 1 to 3 by base index; for example, base 4 is in frame 2.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(codonFrame(i), i % 3 + 1);
    // A codon fits only when its three bases lie within the length: (0, 3) fits, while (1, 3) and
    // (0, 2) do not, and a negative start never fits.
    EXPECT_TRUE(hasCodonAt(0, 3));
    EXPECT_FALSE(hasCodonAt(1, 3));
    EXPECT_FALSE(hasCodonAt(0, 2));
    EXPECT_FALSE(hasCodonAt(-1, 9));
    // Reading from base 1 of "CATGC" gives ATG, which is M.
    EXPECT_EQ(translateCodonAt(builtInGeneticCode(), basesOf("CATGC"), 1), 'M');
}

TEST(LongestOrf, PicksTheStrandAndFrameWithTheLongestStopFreeRun)
{
    const CGeneticCode& standard = builtInGeneticCode();
    for (int frame = 0; frame < 3; ++frame) {
        const std::string forward = openFrameIn(frame);
        EXPECT_EQ(longestOrf(standard, basesOf(forward)), frame);
        // Reverse-strand frames are numbered -1 - r, so forward frame 2 read from the reverse
        // complement is reported as -3.
        EXPECT_EQ(longestOrf(standard, basesOf(reverseComplemented(forward))), -1 - frame);
    }
}

TEST(LongestOrf, ShortReadsAndTiesGoToTheFirstForwardFrame)
{
    const CGeneticCode& standard = builtInGeneticCode();
    // Reads too short for a codon, and reads where frames tie, both give forward frame 0.
    for (const char* seq : {"", "A", "AT", "ATG", "GCTGCTGCTGCTGCT"})
        EXPECT_EQ(longestOrf(standard, basesOf(seq)), 0) << seq;
}

// The frame of the longest stop-free run, found by translating each frame
// of each strand in turn: forward frames 0-2, then reverse frames as -1 - r.
int32_t longestRunFrame(const CGeneticCode& code, const std::string& forward)
{
    // The forward strand is tried first, then its reverse complement, each in frames 0 to 2.
    const std::string strands[] = {forward, reverseComplemented(forward)};
    int32_t bestFrame = 0;
    // Starting at -1 means the first frame is always taken. Only a strictly longer run replaces
    // it, so in a tie the earlier frame wins and forward beats reverse.
    int64_t bestRun = -1;
    for (int strand = 0; strand < 2; ++strand) {
        for (int frame = 0; frame < 3; ++frame) {
            int64_t run = 0, longest = 0;
            const BaseSpan bases = basesOf(strands[strand]);
            for (int64_t i = frame; hasCodonAt(i, int64_t(bases.size())); i += 3) {
                // A stop codon resets the run. Any other amino acid extends it by one codon.
                run = translateCodonAt(code, bases, i) == '*' ? 0 : run + 1;
                longest = std::max(longest, run);
            }
            if (longest > bestRun) {
                bestRun = longest;
                bestFrame = strand == 0 ? frame : -1 - frame;
            }
        }
    }
    return bestFrame;
}

TEST(LongestOrf, RealReadsAgreeWithTranslatingEachFrame)
{
    SKIP_WITHOUT_SHARED_TRACES();
    // Frames found by translating the six frames with Biopython: 3730 ties
    // its forward frame 2 with reverse frame 0 (387 codons), and forward wins.
    const std::pair<const char*, int32_t> reads[] = {{"3730.ab1", 2}, {"310.ab1", 0}, {"A6_1-DB3.ab1", -2}};
    for (const auto& [name, expected] : reads) {
        TraceRecord record;
        loadTrace(sharedTracePath(QString::fromLatin1(name)), record);
        const std::string bases(record.edited.bases.begin(), record.edited.bases.end());
        const CGeneticCodeList codes;
        const int32_t result = longestOrf(codes.code(0), record.edited);
        EXPECT_EQ(result, expected) << name;
        EXPECT_EQ(result, longestRunFrame(codes.code(0), bases)) << name;

        // The command turns the read round when the frame is on the other strand.
        const OrfFrameChoice choice = longestOrfChoice(record, codes);
        EXPECT_EQ(choice.reverseFirst, result < 0) << name;
        if (choice.reverseFirst)
            record.reverseComplement();
        EXPECT_EQ(longestOrf(codes.code(0), record.edited), choice.frame) << name;
    }
}

TEST(LongestOrf, CommandChoice)
{
    // Negative frames map back as r = -1 - frame with `reverseFirst` set; for example, -3 gives
    // frame 2.
    EXPECT_FALSE(orfFrameChoice(0).reverseFirst);
    EXPECT_EQ(orfFrameChoice(2).frame, 2);
    EXPECT_TRUE(orfFrameChoice(-1).reverseFirst);
    EXPECT_EQ(orfFrameChoice(-1).frame, 0);
    EXPECT_EQ(orfFrameChoice(-3).frame, 2);

    TraceRecord record;
    // A default record has no channels, so the command is disabled; four channels enable it.
    EXPECT_FALSE(canChooseLongestOrf(record));
    record.traces.channelCount = 4;
    EXPECT_TRUE(canChooseLongestOrf(record));
    const std::string reverse = reverseComplemented(openFrameIn(1));
    record.edited = makeCalls(reverse, {});
    record.geneticCode = 7; // not in a one-code list: translated with the first code
    const OrfFrameChoice choice = longestOrfChoice(record, CGeneticCodeList());
    EXPECT_TRUE(choice.reverseFirst);
    EXPECT_EQ(choice.frame, 1);
}

// The expected index of the next N and of the next ambiguous letter at or after `start`, with -1
// when there is none.
struct ScanCase {
    const char* bases;
    int32_t start;
    int32_t nextN;
    int32_t nextAmbiguous;
};

TEST(NextBase, NextNAndNextAmbiguous)
{
    // Lower-case n counts as N. R and '-' count as ambiguous but not as N. A negative start scans
    // from 0, and a start past the end finds nothing.
    const ScanCase cases[] = {
        {"ACGTnA", 0, 4, 4},   {"ACGTnA", 4, 4, 4},  {"ACGTnA", 5, -1, -1},
        {"acgtuRN", 0, 6, 5},  {"ACGT-N", 0, 5, 4},  {"ACGU", 0, -1, -1},
        {"NACGT", -3, 0, 0},   {"", 0, -1, -1},      {"ACGTN", 9, -1, -1},
    };
    for (const ScanCase& c : cases) {
        EXPECT_EQ(nextN(basesOf(c.bases), c.start), c.nextN) << c.bases << " from " << c.start;
        EXPECT_EQ(nextAmbiguous(basesOf(c.bases), c.start), c.nextAmbiguous) << c.bases << " from " << c.start;
    }
}

// `count` copies of the built-in code, so list indices 0 to `count` - 1 are valid.
std::vector<CGeneticCode> standardCodes(int count)
{
    return std::vector<CGeneticCode>(size_t(count), builtInGeneticCode());
}

TEST(GeneticCodeChoice, ChoosingACodeSetsTheDocumentsCodeOnly)
{
    const CGeneticCodeList codes(standardCodes(40));
    TraceRecord record;
    EXPECT_FALSE(geneticCodeCommandState(record, 0).enabled);
    record.traces.channelCount = 4;
    EXPECT_TRUE(chooseGeneticCode(record, 35, codes)); // a code beyond the reserved command numbers
    EXPECT_EQ(record.geneticCode, 35);
    // Indices 40 and -1 lie outside the list. They are refused, and the record keeps code 35.
    EXPECT_FALSE(chooseGeneticCode(record, 40, codes));
    EXPECT_FALSE(chooseGeneticCode(record, -1, codes));
    EXPECT_EQ(record.geneticCode, 35);
    EXPECT_TRUE(chooseGeneticCode(record, 2, codes));
    // The command is checked only for the index the record holds.
    EXPECT_TRUE(geneticCodeCommandState(record, 2).enabled);
    EXPECT_TRUE(geneticCodeCommandState(record, 2).checked);
    EXPECT_FALSE(geneticCodeCommandState(record, 3).checked);
}

} // namespace
