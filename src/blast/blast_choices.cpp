/*
 * Holds the fixed tables the BLAST dialog offers and the lookups over them. Each program index
 * selects a database table, a word-size list and a name cut from its item text, and index lookups
 * clamp or return empty rather than fail. chooseDatabase carries a database ID across a program
 * change: it looks the ID up in the new table, then tries its counterpart of the other sequence
 * kind. An ID known only to another table falls back to the first entry, and any other ID stays as
 * the user's own.
 */
#include "blast_choices.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {
// The order follows BlastProgram: entry 0 is blastn, 1 blastx, 2 tblastx, the same index
// blastDatabases and blastWordSizes switch on.
constexpr std::array<const char*, blastProgramCount> programItems = {
    "Nucleotide vs nucleotide database (blastn)",
    "Translated nucleotide vs protein database (blastx)",
    "Translated nucleotide vs translated nucleotide database (tblastx)",
};

constexpr BlastDatabase nucleotideDatabases[] = {
    {"nr", "Nucleotide collection"},
    {"refseq_rna", "Reference RNA sequences"},
    {"refseq_genomic", "Reference genomic sequences"},
    {"chromosome", "NCBI genomes"},
    {"est", "Expressed sequence tags"},
    {"gss", "Genomic survey sequences"},
    {"htgs", "High throughput genomic sequences"},
    {"pat", "Patent sequences"},
    {"pdb", "Protein Data Bank"},
    {"alu", "Human ALU repeat elements"},
    {"dbsts", "Sequence tagged sites"},
    {"Whole_Genome_Shotgun_contigs", "Whole-genome shotgun contigs"},
    {"tsa_all", "Transcriptome shotgun assembly"},
    {"rRNA_typestrains/prokaryotic_16S_ribosomal_RNA", "16S ribosomal RNA sequences"},
};

// blastn offers the human and mouse genomic plus transcript databases
// before the ordinary nucleotide list.
constexpr auto nucleotideAndTranscriptDatabases = [] {
    // Two slots longer than the nucleotide list. The G+T entries take slots 0 and 1, and the loop
    // copies the nucleotide list into slot 2 onward, all at compile time, so blastn's table has 16
    // entries.
    std::array<BlastDatabase, 2 + std::size(nucleotideDatabases)> all{{
        {"dbindex/9606/allcontig_and_rna", "Human genomic plus transcript (Human G+T)"},
        {"dbindex/10090/allcontig_and_rna", "Mouse genomic plus transcript (Mouse G+T)"},
    }};
    for (size_t i = 0; i < std::size(nucleotideDatabases); ++i)
        all[2 + i] = nucleotideDatabases[i];
    return all;
}();

constexpr BlastDatabase proteinDatabases[] = {
    {"nr", "Non-redundant protein sequences"},   {"refseq_protein", "Reference proteins"},
    {"swissprot", "Swissprot protein sequences"}, {"pat", "Patented protein sequences"},
    {"pdb", "Protein Data Bank proteins"},        {"env_nr", "Metagenomic proteins"},
    {"tsa_nr", "Transcriptome Shotgun Assembly proteins"},
};

// Databases of the same sequences, one searched as nucleotides and one as
// proteins: a program change goes from one to the other.
constexpr std::array<std::array<const char*, 2>, 2> counterparts = {{
    {"refseq_rna", "refseq_protein"},
    {"tsa_all", "tsa_nr"},
}};

// Shown as they stand in the editable expect list; the first, "10", is what an empty stored value
// selects.
constexpr const char* expectItems[] = {"10", "1", "0.1", "0.01", "0.001", "0.0001"};
constexpr const char* nucleotideWordSizes[] = {"7", "11", "15"};
constexpr const char* translatedWordSizes[] = {"2", "3"};
constexpr const char* matrices[] = {"PAM30",    "PAM70",    "PAM250",   "BLOSUM80",
                                    "BLOSUM62", "BLOSUM45", "BLOSUM50", "BLOSUM90"};
constexpr GapCosts gapCosts[] = {{12, 1}, {11, 1}, {10, 1}, {9, 2}, {8, 2}, {7, 2}};

// Case-insensitive, so "NR" or "RefSeq_RNA" match their table entries.
bool sameId(const char* tableId, const QString& id)
{
    return id.compare(QLatin1StringView(tableId), Qt::CaseInsensitive) == 0;
}

bool inAnyTable(const QString& id)
{
    // tblastx shares the nucleotide table with blastn, so that table is searched twice; the result
    // is the same.
    for (int32_t program = 0; program < blastProgramCount; ++program) {
        if (databaseEntry(program, id) < int32_t(blastDatabases(program).size()))
            return true;
    }
    return false;
}

// The other half of the pair that holds id, or nothing.
const char* counterpartOf(const QString& id)
{
    // Each pair is checked in both directions, so either half leads to the other.
    for (const auto& pair : counterparts) {
        if (sameId(pair[0], id))
            return pair[1];
        if (sameId(pair[1], id))
            return pair[0];
    }
    return nullptr;
}
} // namespace

std::span<const char* const> blastProgramItems()
{
    return programItems;
}

// For "... (tblastx)" the text between the last "(" and the next ")" is "tblastx"; an out-of-range
// index gives an empty item, no "(" is found, and the name is empty.
QString blastProgramName(int32_t program)
{
    const QString item = itemAt(programItems, program);
    const qsizetype open = item.lastIndexOf(u'(');
    const qsizetype close = item.indexOf(u')', open + 1);
    return open < 0 || close < 0 ? QString() : item.mid(open + 1, close - open - 1);
}

std::span<const BlastDatabase> blastDatabases(int32_t program)
{
    // tblastx and any index outside 0 to 2 fall through to the plain nucleotide list.
    switch (static_cast<BlastProgram>(program)) {
    case BlastProgram::blastn:
        return nucleotideAndTranscriptDatabases;
    case BlastProgram::blastx:
        return proteinDatabases;
    case BlastProgram::tblastx:
        break;
    }
    return nucleotideDatabases;
}

std::span<const char* const> blastExpectItems()
{
    return expectItems;
}

std::span<const char* const> blastWordSizes(int32_t program)
{
    // Only blastn gets 7, 11 and 15; every other index gets 2 and 3.
    if (static_cast<BlastProgram>(program) == BlastProgram::blastn)
        return nucleotideWordSizes;
    return translatedWordSizes;
}

std::span<const char* const> blastMatrices()
{
    return matrices;
}

std::span<const GapCosts> blastGapCosts()
{
    return gapCosts;
}

GapCosts gapCostsAt(int32_t index)
{
    const auto last = int32_t(std::size(gapCosts)) - 1;
    // Clamps rather than fails: index -3 gives {12, 1}, and index 9 gives the last pair, {7, 2}.
    return gapCosts[index < 0 ? 0 : index > last ? last : index];
}

QString itemAt(std::span<const char* const> items, int32_t index)
{
    if (index < 0 || size_t(index) >= items.size())
        return {};
    return QString::fromLatin1(items[size_t(index)]);
}

int32_t databaseEntry(int32_t program, const QString& id)
{
    const std::span<const BlastDatabase> table = blastDatabases(program);
    for (size_t i = 0; i < table.size(); ++i) {
        if (sameId(table[i].id, id))
            return int32_t(i);
    }
    // Not found returns the table size, which is the index of the "User-specified" item the dialog
    // puts after the table.
    return int32_t(table.size());
}

// With blastx and "refseq_rna", the ID is not in the protein table but its counterpart
// "refseq_protein" is entry 1, giving {1, "refseq_protein"}. With blastx and "est", there is no
// counterpart but the ID is a nucleotide ID, giving {0, "nr"}. With blastx and "mydb", the result
// is {7, "mydb"}.
DatabaseChoice chooseDatabase(int32_t program, const QString& id)
{
    const std::span<const BlastDatabase> table = blastDatabases(program);
    const auto userSpecified = int32_t(table.size());
    if (const int32_t entry = databaseEntry(program, id); entry != userSpecified)
        return {entry, id};
    if (const char* other = counterpartOf(id)) {
        const QString otherId = QString::fromLatin1(other);
        if (const int32_t entry = databaseEntry(program, otherId); entry != userSpecified)
            return {entry, otherId};
    }
    if (inAnyTable(id))
        return {0, QString::fromLatin1(table[0].id)};
    return {userSpecified, id};
}
