#include "blast/blast_addresses.h"
#include "blast/blast_choices.h"
#include "blast/blast_form.h"
#include "blast/blast_settings.h"

#include <gtest/gtest.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int32_t blastn = 0;
constexpr int32_t blastx = 1;
constexpr int32_t tblastx = 2;

// The dialog as it opens with the default settings for a program.
BlastForm defaultForm(int32_t program)
{
    const BlastSettings defaults;
    BlastForm form;
    form.urlText = defaultBlastUrl();
    form.program = program;
    const DatabaseChoice database = chooseDatabase(program, defaults.blastDatabase);
    form.databaseIdText = database.id;
    form.databaseEntry = database.entry;
    form.wordSizeIndex = program == blastn ? defaults.blastWordSize : defaults.otherWordSize;
    form.matrixIndex = defaults.blastMatrix;
    form.gapCostsIndex = defaults.blastGapCosts;
    form.browser = defaults.blastBrowser;
    form.lowComplexity = defaults.lowComplexity;
    form.maskLookupOnly = defaults.maskLookupOnly;
    return form;
}

std::string requestOf(const BlastForm& form)
{
    BlastSettings settings;
    return blastRequestStart(form, {0, 100}, 100, settings).text.toStdString();
}

TEST(BlastForm, DefaultChoicesPerProgram)
{
    EXPECT_EQ(requestOf(defaultForm(blastn)), "CMD=Put&PROGRAM=blastn&DATABASE=nr&WORD_SIZE=11&FILTER=L");
    EXPECT_EQ(requestOf(defaultForm(blastx)),
              "CMD=Put&PROGRAM=blastx&DATABASE=nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L");
    EXPECT_EQ(requestOf(defaultForm(tblastx)),
              "CMD=Put&PROGRAM=tblastx&DATABASE=nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L");
}

TEST(BlastForm, ParametersFromTheChoices)
{
    const struct {
        const char* what;
        void (*change)(BlastForm&);
        std::string request;
    } cases[] = {
        {"expect typed, cut to 11 characters",
         [](BlastForm& f) { f.expectText = u"1e-100000000"_s; },
         "CMD=Put&PROGRAM=blastx&DATABASE=nr&EXPECT=1e-10000000&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L"},
        {"no word size, no matrix, no gap costs",
         [](BlastForm& f) { f.wordSizeIndex = f.matrixIndex = f.gapCostsIndex = -1; },
         "CMD=Put&PROGRAM=blastx&DATABASE=nr&GAPCOSTS=12+1&FILTER=L"},
        {"gap costs past the last pair",
         [](BlastForm& f) { f.gapCostsIndex = 9; },
         "CMD=Put&PROGRAM=blastx&DATABASE=nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=7+2&FILTER=L"},
        {"mask for lookup table only",
         [](BlastForm& f) { f.maskLookupOnly = true; },
         "CMD=Put&PROGRAM=blastx&DATABASE=nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=mL"},
        {"no filter",
         [](BlastForm& f) { f.lowComplexity = false; f.maskLookupOnly = true; },
         "CMD=Put&PROGRAM=blastx&DATABASE=nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1"},
        {"database description cut, ID encoded",
         [](BlastForm& f) { f.databaseIdText = u"my db/1 é  (mine)"_s; },
         "CMD=Put&PROGRAM=blastx&DATABASE=my+db%2F1+%C3%A9&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L"},
        {"empty ID: the chosen entry's",
         [](BlastForm& f) { f.databaseIdText.clear(); f.databaseEntry = 1; },
         "CMD=Put&PROGRAM=blastx&DATABASE=refseq_protein&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L"},
        {"empty ID under User-specified: the last entry's",
         [](BlastForm& f) { f.databaseIdText.clear(); f.databaseEntry = 7; },
         "CMD=Put&PROGRAM=blastx&DATABASE=tsa_nr&WORD_SIZE=2&MATRIX=BLOSUM62&GAPCOSTS=11+1&FILTER=L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlastForm form = defaultForm(blastx);
        c.change(form);
        EXPECT_EQ(requestOf(form), c.request);
    }
}

TEST(BlastForm, ChoicesKeptInTheSettings)
{
    BlastForm form = defaultForm(tblastx);
    form.urlText = u"localhost:8080/Blast.cgi"_s;
    form.databaseIdText = u"custom (my own)"_s;
    form.expectText = u"0.5"_s;
    form.wordSizeIndex = 1;
    form.matrixIndex = 2;
    form.gapCostsIndex = 5;
    form.browser = false;
    form.maskLookupOnly = true;
    BlastSettings settings;
    blastRequestStart(form, {0, 10}, 10, settings);
    EXPECT_EQ(settings.blastUrl, u"https://localhost:8080/Blast.cgi"_s);
    EXPECT_EQ(settings.blastProgram, tblastx);
    EXPECT_EQ(settings.blastDatabase, u"custom (my own)"_s);
    EXPECT_EQ(settings.blastExpect, u"0.5"_s);
    EXPECT_EQ(settings.otherWordSize, 1);
    EXPECT_EQ(settings.blastWordSize, BlastSettings().blastWordSize);
    EXPECT_EQ(settings.blastMatrix, 2);
    EXPECT_EQ(settings.blastGapCosts, 5);
    EXPECT_FALSE(settings.blastBrowser);
    EXPECT_TRUE(settings.lowComplexity);
    EXPECT_TRUE(settings.maskLookupOnly);

    // blastn leaves the matrix and gap costs as they were.
    form = defaultForm(blastn);
    form.urlText = u"http://example.org/Blast.cgi"_s;
    form.wordSizeIndex = 2;
    form.matrixIndex = 0;
    blastRequestStart(form, {0, 10}, 10, settings);
    EXPECT_EQ(settings.blastUrl, u"http://example.org/Blast.cgi"_s);
    EXPECT_EQ(settings.blastWordSize, 2);
    EXPECT_EQ(settings.otherWordSize, 1);
    EXPECT_EQ(settings.blastMatrix, 2);
}

TEST(BlastForm, RangeFromTheBoxes)
{
    const struct {
        const char* from;
        const char* to;
        QueryRange range;
    } cases[] = {
        {"11", "20", {10, 20}},
        {"", "", {3, 7}},        // empty boxes keep what the dialog showed
        {"0", "500", {0, 100}},  // limited to the sequence
        {"200", "-4", {99, 0}},
        {"x", "12y", {0, 0}},    // no number counts as 0
        {"-9223372036854775808", "99999999999", {0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        BlastForm form = defaultForm(blastn);
        form.fromText = QString::fromLatin1(c.from);
        form.toText = QString::fromLatin1(c.to);
        BlastSettings settings;
        EXPECT_EQ(blastRequestStart(form, {3, 7}, 100, settings).range, c.range);
    }
}

TEST(BlastForm, DatabaseKeptAcrossAProgramChange)
{
    const struct {
        int32_t program;
        const char* id;
        const char* chosenId;
        int32_t entry;
    } cases[] = {
        {blastx, "refseq_rna", "refseq_protein", 1},  // the counterpart
        {blastn, "refseq_protein", "refseq_rna", 3},
        {tblastx, "TSA_NR", "tsa_all", 12},
        {blastx, "est", "nr", 0},                     // another table's: the first entry
        {tblastx, "dbindex/9606/allcontig_and_rna", "nr", 0},
        {blastn, "PDB", "PDB", 10},                   // in this table, in any case
        {blastx, "my_own_db", "my_own_db", 7},        // the user's own: "User-specified"
        {blastn, "", "", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const DatabaseChoice choice = chooseDatabase(c.program, QString::fromLatin1(c.id));
        EXPECT_EQ(choice.id, QString::fromLatin1(c.chosenId));
        EXPECT_EQ(choice.entry, c.entry);
    }
}

} // namespace
