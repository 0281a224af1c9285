#include "scf_comments.h"

#include <QLocale>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {
// Values are scanned as C text: they end at the first zero byte.
struct Span {
    const char* p;
    const char* end;

    explicit Span(const QByteArray& text) : p(text.constData()), end(text.constData() + text.size())
    {
        end = std::find(p, end, '\0');
    }
    bool atEnd() const { return p >= end; }
    char peek() const { return atEnd() ? '\0' : *p; }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Leading decimal digits; the result saturates rather than wrapping.
uint64_t readDecimal(Span& s)
{
    constexpr uint64_t limit = std::numeric_limits<uint64_t>::max() / 10 - 9;
    uint64_t n = 0;
    while (!s.atEnd() && isDigit(*s.p)) {
        if (n < limit)
            n = n * 10 + uint64_t(*s.p - '0');
        ++s.p;
    }
    return n;
}

int32_t clampToInt(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An optional "-" and decimal digits.
int64_t readSigned(Span& s)
{
    bool negative = s.peek() == '-';
    if (negative)
        ++s.p;
    uint64_t n = std::min<uint64_t>(readDecimal(s), uint64_t(std::numeric_limits<int32_t>::max()) + 1);
    return negative ? -int64_t(n) : int64_t(n);
}

RunDateTime readStamp(Span& s)
{
    uint64_t date = readDecimal(s);
    RunDateTime r;
    r.year = int32_t(std::min<uint64_t>(date / 10000, uint64_t(std::numeric_limits<int32_t>::max())));
    if (r.year == 0)
        return RunDateTime{};
    r.month = uint8_t(std::clamp<int>(int(date / 100 % 100) - 1, 0, 11));
    r.day = uint8_t(date % 100);
    while (!s.atEnd() && *s.p != '.' && *s.p != ' ' && *s.p != '-' && *s.p != '\n')
        ++s.p;
    if (s.peek() == '.') {
        ++s.p;
        uint64_t time = readDecimal(s);
        r.hour = uint8_t(std::min<uint64_t>(time / 10000, 255));
        r.minute = uint8_t(time / 100 % 100);
        r.second = uint8_t(time % 100);
    }
    return r;
}

QByteArray unescapeLineBreaks(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool escaped = value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n' &&
                             (i == 0 || value[i - 1] != '\\');
        if (escaped) {
            out += "\r\n";
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}
} // namespace

QByteArray utf8Prefix(const QByteArray& text, int maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Step back over continuation bytes (at most three) to the start of the
    // character that would be cut in two.
    qsizetype cut = maxBytes;
    for (int back = 0; back < 3 && cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    if ((uint8_t(text[cut]) & 0xC0) == 0x80)
        cut = maxBytes; // not UTF-8 at all: cut where asked
    return text.left(cut);
}

QByteArray firstLine(const QByteArray& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0')
        ++end;
    return text.left(end);
}

QByteArray monthAbbreviation(int month)
{
    return QLocale::c().monthName(std::clamp(month, 0, 11) + 1, QLocale::ShortFormat).toLatin1();
}

std::optional<QByteArray> commentValue(const QByteArray& comments, const char* key)
{
    const size_t keyLength = std::strlen(key);
    Span s(comments);
    const char* line = s.p;
    while (line < s.end) {
        const char* lineEnd = std::find(line, s.end, '\n');
        bool match = size_t(lineEnd - line) > keyLength && line[keyLength] == '=';
        for (size_t i = 0; match && i < keyLength; ++i)
            match = asciiUpper(line[i]) == asciiUpper(key[i]);
        if (match) {
            const char* v = line + keyLength;
            while (v < lineEnd && (*v == ' ' || *v == '='))
                ++v;
            const char* valueEnd = std::find(v, lineEnd, '\r');
            return QByteArray(v, valueEnd - v);
        }
        line = lineEnd + 1;
    }
    return std::nullopt;
}

int32_t commentInt(const QByteArray& comments, const char* key)
{
    auto value = commentValue(comments, key);
    if (!value || value->isEmpty() || !isDigit(value->front()))
        return -1;
    Span s(*value);
    return clampToInt(int64_t(std::min<uint64_t>(readDecimal(s), uint64_t(std::numeric_limits<int32_t>::max()))));
}

void parseRunStamps(const QByteArray& value, RunDateTime& start, RunDateTime& stop)
{
    Span s(value);
    start = readStamp(s);
    Span rest(value);
    rest.p = std::find(rest.p, rest.end, '-');
    if (rest.atEnd()) {
        stop = RunDateTime{};
        return;
    }
    ++rest.p;
    while (rest.peek() == ' ')
        ++rest.p;
    stop = readStamp(rest);
}

void correctRunMonth(RunDateTime& stamp, const QByteArray& text)
{
    if (stamp.isEmpty())
        return;
    const QByteArray line = firstLine(text);
    for (int m = 0; m < 12; ++m) {
        if (line.contains(monthAbbreviation(m))) {
            if (m == stamp.month + 1)
                stamp.month = uint8_t(m);
            return;
        }
    }
}

std::array<int32_t, 4> signalFromText(const QByteArray& text, const std::array<uint8_t, 4>& letters)
{
    std::array<int32_t, 4> signal{};
    const QByteArray line = firstLine(text).left(79);
    for (size_t slot = 0; slot < 4; ++slot) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (uint8_t(line[i]) != letters[slot] || letters[slot] == 0)
                continue;
            Span s(line);
            s.p += i + 1;
            while (s.peek() == ' ' || s.peek() == ':' || s.peek() == '=')
                ++s.p;
            if (isDigit(s.peek())) {
                signal[slot] = clampToInt(readSigned(s));
                break;
            }
        }
    }
    return signal;
}

QByteArray commentText(const QByteArray& comments)
{
    constexpr int maxCommentBytes = 1024;
    QByteArray text;
    if (auto comm = commentValue(comments, "COMM"))
        text = unescapeLineBreaks(comm->left(1023));
    for (int i = 0; i < 100 && text.size() <= maxCommentBytes; ++i) {
        char key[5] = {'C', 'M', char('0' + i / 10), char('0' + i % 10), 0};
        auto line = commentValue(comments, key);
        if (!line)
            break;
        text += *line + "\r\n";
    }
    return utf8Prefix(text, maxCommentBytes);
}

bool clearRange(const QByteArray& comments, int32_t& left, int32_t& right)
{
    auto value = commentValue(comments, "CLRG");
    if (!value || value->isEmpty() || !(isDigit(value->front()) || value->front() == '-'))
        return false;
    Span s(*value);
    const int64_t first = readSigned(s);
    left = clampToInt(first);
    right = -1;
    const char* comma = std::find(s.p, s.end, ',');
    if (comma != s.end && comma + 1 != s.end && (isDigit(comma[1]) || comma[1] == '-')) {
        s.p = comma + 1;
        const int64_t length = readSigned(s);
        right = clampToInt(length < 0 || first < 0 ? length : first + length);
    }
    return true;
}
