#include "blast_form.h"

#include "blast_addresses.h"
#include "blast_choices.h"
#include "blast_encoding.h"
#include "blast_settings.h"

#include <algorithm>

namespace {
// A box's number within the 32-bit range, so that no arithmetic on it can
// wrap; text that is no number counts as 0.
int64_t boxNumber(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::clamp<qlonglong>(value, INT32_MIN, INT32_MAX) : 0;
}

QueryRange chosenRange(const BlastForm& form, QueryRange shown, int32_t sequenceLength)
{
    const int64_t n = sequenceLength < 0 ? 0 : sequenceLength;
    QueryRange range = shown;
    if (!form.fromText.isEmpty())
        range.first = int32_t(std::clamp<int64_t>(boxNumber(form.fromText) - 1, 0, n > 0 ? n - 1 : 0));
    if (!form.toText.isEmpty())
        range.end = int32_t(std::clamp<int64_t>(boxNumber(form.toText), 0, n));
    return range;
}

// The ID typed, or else that of the chosen entry ("User-specified" and no
// choice fall back to the table's last entry).
QString chosenDatabase(const BlastForm& form)
{
    const QString typed = form.databaseIdText.left(databaseIdMaxLength);
    if (!typed.isEmpty())
        return typed;
    const std::span<const BlastDatabase> table = blastDatabases(form.program);
    const bool inTable = form.databaseEntry >= 0 && size_t(form.databaseEntry) < table.size();
    return QString::fromLatin1(table[inTable ? size_t(form.databaseEntry) : table.size() - 1].id);
}

void appendParameter(QByteArray& request, const char* name, const QString& value)
{
    if (!value.isEmpty())
        request += QByteArray("&") + name + '=' + value.toUtf8();
}

void appendTranslatedSearch(QByteArray& request, const BlastForm& form, BlastSettings& settings)
{
    settings.blastMatrix = form.matrixIndex;
    appendParameter(request, "MATRIX", itemAt(blastMatrices(), form.matrixIndex));
    settings.blastGapCosts = form.gapCostsIndex;
    const GapCosts costs = gapCostsAt(form.gapCostsIndex);
    request += "&GAPCOSTS=" + QByteArray::number(costs.open) + '+' + QByteArray::number(costs.extend);
}
} // namespace

BlastRequestStart blastRequestStart(const BlastForm& form, QueryRange shown, int32_t sequenceLength,
                                    BlastSettings& settings)
{
    settings.blastUrl = withScheme(form.urlText);
    settings.blastProgram = form.program;
    QByteArray request = "CMD=Put";
    request += "&PROGRAM=" + blastProgramName(form.program).toLatin1();

    settings.blastDatabase = chosenDatabase(form);
    request += "&DATABASE=" + blastEncoded(withoutDescription(settings.blastDatabase).toUtf8());

    settings.blastExpect = form.expectText.left(blastExpectMaxLength);
    appendParameter(request, "EXPECT", settings.blastExpect);

    appendParameter(request, "WORD_SIZE", itemAt(blastWordSizes(form.program), form.wordSizeIndex));
    const bool blastn = static_cast<BlastProgram>(form.program) == BlastProgram::blastn;
    if (blastn) {
        settings.blastWordSize = form.wordSizeIndex;
    } else {
        settings.otherWordSize = form.wordSizeIndex;
        appendTranslatedSearch(request, form, settings);
    }

    settings.blastBrowser = form.browser;
    settings.lowComplexity = form.lowComplexity;
    settings.maskLookupOnly = form.maskLookupOnly;
    if (settings.lowComplexity)
        request += settings.maskLookupOnly ? "&FILTER=mL" : "&FILTER=L";
    return {request, chosenRange(form, shown, sequenceLength)};
}
