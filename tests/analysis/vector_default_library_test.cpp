#include "analysis/vector_library_file.h"
#include "analysis/vector_trim.h"

#include "vector_test_support.h"

#include "formats/trace_record.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const char* const kLeftFlank = "pUC19 MCS flank, EcoRI side (M13 forward)";
const char* const kRightFlank = "pUC19 MCS flank, HindIII side (M13 reverse)";

const VectorEntry* entryNamed(const CVectorSeqs& library, const char* description)
{
    for (const VectorEntry& entry : library.entries())
        if (entry.description == QString::fromLatin1(description))
            return &entry;
    return nullptr;
}

std::string sequenceOf(const CVectorSeqs& library, const char* description)
{
    const VectorEntry* entry = entryNamed(library, description);
    return entry ? entry->sequence.toStdString() : std::string();
}

void expectShippedLibrary(const CVectorSeqs& library)
{
    const QStringList expected{
        QString::fromLatin1(kLeftFlank), QString::fromLatin1(kRightFlank), u"M13 forward (-20) primer"_s,
        u"M13 forward (-40) primer"_s,  u"M13 reverse primer"_s,          u"T7 promoter primer"_s,
        u"T7 terminator primer"_s,      u"SP6 promoter primer"_s,         u"T3 promoter primer"_s,
    };
    QStringList names;
    QSet<int32_t> ids;
    for (const VectorEntry& entry : library.entries()) {
        SCOPED_TRACE(entry.description.toStdString());
        names << entry.description;
        ids.insert(entry.id);
        EXPECT_TRUE(entry.enabled);
        EXPECT_FALSE(entry.hidden);
        // Primer sites and flanks show up at either end, in either
        // orientation, depending on which primer read the clone.
        EXPECT_EQ(entry.location, kVectorAtEitherEnd);
        // Ids are fixed, so documents keep naming the same entry.
        EXPECT_EQ(entry.id, vectorIdentifier(entry.description, 0));
        EXPECT_GE(entry.sequence.size(), 17);
        EXPECT_EQ(entry.sequence.toStdString().find_first_not_of("ACGT"), std::string::npos);
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(ids.size(), qsizetype(library.entries().size()));
}

TEST(DefaultVectorLibrary, ShippedAndBuiltCopiesHoldTheCommonSites)
{
    expectShippedLibrary(loadVectorLibrary({QStringLiteral(TRACORA_RESOURCES)}, {}));
    expectShippedLibrary(loadVectorLibrary({QStringLiteral(TRACORA_APP_DIR)}, {}));
}

TEST(DefaultVectorLibrary, FlanksHoldThePrimerSitesAsPuc19Does)
{
    const CVectorSeqs library = loadVectorLibrary({QStringLiteral(TRACORA_RESOURCES)}, {});
    const std::string left = sequenceOf(library, kLeftFlank);
    const std::string right = sequenceOf(library, kRightFlank);
    // The forward primers read into the EcoRI end of the cloning site, the
    // reverse primer into the HindIII end from the other strand.
    EXPECT_NE(left.find(sequenceOf(library, "M13 forward (-20) primer")), std::string::npos);
    EXPECT_NE(left.find(sequenceOf(library, "M13 forward (-40) primer")), std::string::npos);
    EXPECT_TRUE(left.ends_with("GAATTC"));
    EXPECT_NE(right.find(reverseComplementText(sequenceOf(library, "M13 reverse primer"))), std::string::npos);
    EXPECT_TRUE(right.starts_with("AAGCTT"));
}

TEST(DefaultVectorLibrary, TrimsACloneReadFromEitherPrimer)
{
    const CVectorSeqs library = loadVectorLibrary({QStringLiteral(TRACORA_RESOURCES)}, {});
    const std::string left = sequenceOf(library, kLeftFlank);
    const std::string right = sequenceOf(library, kRightFlank);
    // Read from the M13 (-40) primer: the vector up to EcoRI, an insert,
    // then into the far flank until the read gives out.
    const std::string vectorStart = left.substr(left.find("GTTGTAAAACG"));
    const std::string insert = randomBases(600, 404);
    const std::string forwardRead = vectorStart + insert + right.substr(0, 40);
    const int32_t insertStart = int32_t(vectorStart.size());
    const int32_t insertEnd = insertStart + int32_t(insert.size());

    TraceRecord record;
    record.edited = callsWithQuality(forwardRead, 30);
    record.traces.channelCount = 4;
    record.traces.pointCount = int32_t(12 * forwardRead.size() + 20);
    const VectorTrimResult forward = vectorTrim(record, library, 85);
    ASSERT_TRUE(forward.found);
    EXPECT_EQ(record.edited.indexAtPosition(forward.trims.leftTrim), insertStart);
    EXPECT_EQ(record.edited.indexAtPosition(forward.trims.rightTrim), insertEnd);
    EXPECT_EQ(forward.trims.leftVector, entryNamed(library, kLeftFlank)->id);
    EXPECT_EQ(forward.trims.rightVector, entryNamed(library, kRightFlank)->id);

    // The same clone read from the other strand, as the M13 reverse primer
    // reads it.
    const std::string reverseRead = reverseComplementText(forwardRead);
    record.edited = callsWithQuality(reverseRead, 30);
    const VectorTrimResult reverse = vectorTrim(record, library, 85);
    ASSERT_TRUE(reverse.found);
    EXPECT_EQ(record.edited.indexAtPosition(reverse.trims.leftTrim), int32_t(reverseRead.size()) - insertEnd);
    EXPECT_EQ(record.edited.indexAtPosition(reverse.trims.rightTrim), int32_t(reverseRead.size()) - insertStart);
    EXPECT_EQ(reverse.trims.leftVector, entryNamed(library, kRightFlank)->id);
    EXPECT_EQ(reverse.trims.rightVector, entryNamed(library, kLeftFlank)->id);
}

} // namespace
