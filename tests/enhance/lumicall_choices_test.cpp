#include "enhance/lumicall_choices.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ChoiceCase {
    std::span<const LumicallChoice> (*table)();
    QString text;
    int32_t code;
};

class ChoiceLookup : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceLookup, TextGivesItsCode)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(lookUpChoice(c.text, c.table()), c.code) << c.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ChoiceLookup,
    testing::Values(ChoiceCase {traceOutputChoices, u"ab1"_s, 1}, ChoiceCase {traceOutputChoices, u"ab1+kb"_s, 3},
                    ChoiceCase {traceOutputChoices, u"ab1+scf"_s, 2}, ChoiceCase {traceOutputChoices, u"ab1+np"_s, 4},
                    ChoiceCase {traceOutputChoices, u"scf"_s, 0}, ChoiceCase {traceOutputChoices, u"SCF"_s, 1},
                    ChoiceCase {seqOutputChoices, u"abi"_s, 0}, ChoiceCase {seqOutputChoices, u"fasta"_s, 2},
                    ChoiceCase {seqOutputChoices, u"fasta+qual"_s, 4}, ChoiceCase {seqOutputChoices, u"no seq"_s, 7},
                    ChoiceCase {seqOutputChoices, u"fast"_s, 0}, ChoiceCase {phdOutputChoices, u"no phd"_s, 1},
                    ChoiceCase {phdOutputChoices, u"phd"_s, 0}, ChoiceCase {phdOutputChoices, QString(), 1},
                    ChoiceCase {basecallerChoices, u"lumicall"_s, 1}, ChoiceCase {basecallerChoices, u"abi/kb"_s, 0},
                    ChoiceCase {basecallerChoices, u"lumicall/kb"_s, 3},
                    ChoiceCase {basecallerChoices, u"picketfence"_s, 2},
                    ChoiceCase {basecallerChoices, u"RelTrace"_s, 4},
                    ChoiceCase {basecallerChoices, u"reltrace"_s, 1},
                    ChoiceCase {basecallerChoices, u"phred"_s, 1}, ChoiceCase {basecallerChoices, QString(), 1},
                    ChoiceCase {signalStartChoices, u"auto"_s, 0}, ChoiceCase {signalStartChoices, u"first"_s, 1},
                    ChoiceCase {signalStartChoices, u"second"_s, 2},
                    ChoiceCase {signalStartChoices, u"second "_s, 0}));

} // namespace
