/*
 * Reads the switches that apply to opened files into StartupOptions. applySwitch chooses a field
 * by the switch's first letter and reads its digits with readSwitchNumber, or two numbers at once
 * with readPair. The l and w switches, and any letter it has no case for, also set
 * separateInstance.
 */
#include "startup_options.h"

#include <algorithm>
#include <limits>

namespace {
bool isBlank(QChar c)
{
    // Only space and tab count as blanks.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "800x600" or "10,20": the first number, then the second when the first
// is followed by one of the separators.
void readPair(QStringView body, QStringView separators, int32_t& first, int32_t& second)
{
    const SwitchNumber a = readSwitchNumber(body, 1);
    first = a.value;
    // For "w800x600", width reads 800 from index 1, 'x' sits at 4, and height reads 600 from 5.
    // "w800" leaves height unchanged.
    if (a.end < body.size() && separators.contains(body[a.end]))
        second = readSwitchNumber(body, a.end + 1).value;
}
} // namespace

SwitchNumber readSwitchNumber(QStringView text, qsizetype from)
{
    qsizetype at = from;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    const qsizetype digitsStart = at;
    int64_t value = 0;
    // The limit is 2^31, so a negative number can reach INT32_MIN.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = std::min<int64_t>(value * 10 + (text[at].unicode() - '0'), limit);
    // With no digits, end goes back to from, not past any blanks or sign.
    if (at == digitsStart)
        return {0, from};
    value = negative ? -value : std::min<int64_t>(value, limit - 1);
    return {int32_t(value), at};
}

void applySwitch(StartupOptions& options, QStringView body)
{
    // An empty body gives a null QChar, which matches no case and sets separateInstance.
    const QChar letter = body.isEmpty() ? QChar() : body[0].toLower();
    if (letter == QLatin1Char('b')) {
        options.goToBase = readSwitchNumber(body, 1).value;
    } else if (letter == QLatin1Char('f')) {
        // "fa" or "fA" gives -1, the longest open reading frame; "f2" gives frame 2.
        const bool longestOrf = body.size() > 1 && body[1].toLower() == QLatin1Char('a');
        options.frame = longestOrf ? -1 : readSwitchNumber(body, 1).value;
    } else if (letter == QLatin1Char('r')) {
        // Only "r0" gives -1; "r", "r1" or any other digit gives 1.
        options.reverse = body.size() > 1 && body[1] == QLatin1Char('0') ? -1 : 1;
    } else if (letter == QLatin1Char('l')) {
        // Either "l10,20" or "l10x20" sets left 10 and top 20.
        readPair(body, u"x,", options.left, options.top);
        options.separateInstance = 1;
    } else if (letter == QLatin1Char('w')) {
        readPair(body, u"x", options.width, options.height);
        options.separateInstance = 1;
    } else {
        options.separateInstance = 1;
    }
}
