#include "genetic_code_list.h"

#include "utf16_lines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifndef TRACORA_DATA_DIR
#define TRACORA_DATA_DIR "/usr/local/share/tracora"
#endif

namespace {
constexpr QStringView kBuiltInLine =
    u"Standard; FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG "
    u"---M---------------M---------------M";


qsizetype skipSpaces(QStringView line, qsizetype at)
{
    while (at < line.size() && line[at] == u' ')
        ++at;
    return at;
}

// Only the low byte of each character counts, as in the file's 8-bit past.
std::optional<uint8_t> aminoAcidOf(QChar ch)
{
    uint8_t c = uint8_t(ch.unicode() & 0xFF);
    if (c >= 'a' && c <= 'z')
        c = uint8_t(c - 'a' + 'A');
    if (c == kStopLetter || (c >= 'A' && c <= 'Z'))
        return c;
    return std::nullopt;
}

void readStartMarks(QStringView line, qsizetype from, std::array<bool, kCodonCount>& starts)
{
    const qsizetype space = line.indexOf(u' ', from);
    if (space < 0)
        return;
    qsizetype at = skipSpaces(line, space);
    for (int codon = 0; codon < kCodonCount && at < line.size(); ++codon, ++at) {
        if (line[at] == u'M')
            starts[size_t(codon)] = true;
        else if (line[at] != u'-')
            break;
    }
}

CGeneticCodeList& instance()
{
    static CGeneticCodeList list;
    return list;
}
} // namespace

CGeneticCodeList::CGeneticCodeList() : m_codes{builtInGeneticCode()} {}

CGeneticCodeList::CGeneticCodeList(std::vector<CGeneticCode> codes) : m_codes(std::move(codes))
{
    if (m_codes.size() > size_t(kMaxGeneticCodes))
        m_codes.erase(m_codes.begin() + kMaxGeneticCodes, m_codes.end());
    if (m_codes.empty())
        m_codes.push_back(builtInGeneticCode());
}

const CGeneticCode& CGeneticCodeList::code(int32_t index) const
{
    return m_codes[contains(index) ? size_t(index) : 0];
}

const CGeneticCode& builtInGeneticCode()
{
    static const CGeneticCode code = *parseGeneticCodeLine(kBuiltInLine);
    return code;
}

std::optional<CGeneticCode> parseGeneticCodeLine(QStringView line)
{
    const qsizetype semicolon = line.lastIndexOf(u';');
    if (semicolon < 0)
        return std::nullopt;
    QStringView name = line.first(semicolon);
    while (name.endsWith(u' '))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;

    const qsizetype first = skipSpaces(line, semicolon + 1);
    if (line.size() - first < kCodonCount)
        return std::nullopt;
    std::array<uint8_t, kCodonCount> aminoAcids{};
    for (int codon = 0; codon < kCodonCount; ++codon) {
        const auto letter = aminoAcidOf(line[first + codon]);
        if (!letter)
            return std::nullopt;
        aminoAcids[size_t(codon)] = *letter;
    }
    std::array<bool, kCodonCount> starts{};
    readStartMarks(line, first, starts);
    return CGeneticCode(name.toString(), aminoAcids, starts);
}

std::vector<CGeneticCode> readGeneticCodes(QIODevice& device)
{
    std::vector<CGeneticCode> codes;
    readUtf16Lines(device, [&codes](QStringView line) {
        if (auto code = parseGeneticCodeLine(line))
            codes.push_back(std::move(*code));
        return codes.size() < size_t(kMaxGeneticCodes);
    });
    return codes;
}

QStringList defaultGeneticCodeFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(TRACORA_DATA_DIR);
    return folders;
}

CGeneticCodeList loadGeneticCodes(const QStringList& folders)
{
    for (const QString& folder : folders) {
        QFile file(QDir(folder).filePath(QString::fromUtf16(kGeneticCodeFileName)));
        if (file.open(QIODevice::ReadOnly))
            return CGeneticCodeList(readGeneticCodes(file));
    }
    return CGeneticCodeList();
}

const CGeneticCodeList& applicationGeneticCodes()
{
    return instance();
}

void setApplicationGeneticCodes(CGeneticCodeList codes)
{
    instance() = std::move(codes);
}
