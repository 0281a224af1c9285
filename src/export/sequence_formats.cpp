#include "sequence_formats.h"

#include "formats/letters.h"

#include <algorithm>

namespace {
const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QByteArray number(int64_t value)
{
    return QByteArray::number(qlonglong(value));
}

// Right-aligned in width characters; a wider number takes more room.
QByteArray rightAligned(int64_t value, qsizetype width, char fill = ' ')
{
    return number(value).rightJustified(width, fill);
}

QByteArray padded(QByteArray text, qsizetype width)
{
    return text.leftJustified(width, ' ');
}

void append(QByteArray& out, std::span<const uint8_t> bases)
{
    out.append(reinterpret_cast<const char*>(bases.data()), qsizetype(bases.size()));
}

// Plain ASCII lower case: letters only, other bytes untouched.
void toLowerAscii(QByteArray& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
}

QByteArray monthName(const RunDateTime& date)
{
    return monthNames[date.month % 12];
}

// "07-Mar-2019" as EMBL and GenBank date their entries.
QByteArray dayMonthYear(const RunDateTime& date)
{
    return rightAligned(date.day, 2, '0') + '-' + monthName(date) + '-' + number(date.year);
}

// Up to six blocks of ten bases, a space after each of the first five.
QByteArray sixBlocksOfTen(std::span<const uint8_t> bases)
{
    QByteArray line;
    for (size_t start = 0, block = 0; start < bases.size(); start += 10, ++block) {
        append(line, bases.subspan(start, std::min<size_t>(10, bases.size() - start)));
        if (block < 5)
            line += ' ';
    }
    return line;
}

QByteArray emblSequenceLines(std::span<const uint8_t> bases)
{
    QByteArray out;
    for (size_t start = 0; start < bases.size(); start += 60) {
        const size_t end = std::min(start + 60, bases.size());
        QByteArray line = padded("     " + sixBlocksOfTen(bases.subspan(start, end - start)), 71);
        line += rightAligned(int64_t(end), 9);
        toLowerAscii(line);
        out += line + "\r\n";
    }
    return out;
}

QByteArray genBankSequenceLines(std::span<const uint8_t> bases)
{
    QByteArray out;
    for (size_t start = 0; start < bases.size(); start += 60) {
        const size_t length = std::min<size_t>(60, bases.size() - start);
        QByteArray line = "\r\n" + rightAligned(int64_t(start + 1), 9) + ' ' +
                          sixBlocksOfTen(bases.subspan(start, length));
        toLowerAscii(line);
        out += line;
    }
    return out;
}
} // namespace

BaseCounts countBases(std::span<const uint8_t> bases)
{
    BaseCounts counts;
    for (uint8_t b : bases) {
        switch (upperBase(b)) {
        case 'A': ++counts.a; break;
        case 'C': ++counts.c; break;
        case 'G': ++counts.g; break;
        case 'T':
        case 'U': ++counts.t; break;
        default: ++counts.other; break;
        }
    }
    return counts;
}

int32_t gcgChecksum(std::span<const uint8_t> bases)
{
    int64_t sum = 0;
    for (size_t i = 0; i < bases.size(); ++i)
        sum = (sum + int64_t(i % 57 + 1) * upperBase(bases[i])) % 10000;
    return int32_t(sum);
}

QByteArray exportName(const QString& name, qsizetype maxBytes, bool underscores)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > maxBytes) {
        qsizetype cut = maxBytes;
        // Back up over continuation bytes so no character is split.
        while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    if (underscores)
        bytes.replace(' ', '_');
    return bytes;
}

QByteArray formattedText(std::span<const uint8_t> bases, const ExportLayout& layout)
{
    QByteArray out;
    if (bases.empty())
        return out;
    const size_t blockSize = size_t(layout.blockSize);
    const int32_t blocks = layout.blocksPerLine;
    const qsizetype width = number(int64_t(bases.size()) - 1).size();
    for (size_t i = 0; i < bases.size(); i += blockSize * size_t(blocks)) {
        if (layout.numbering)
            out += rightAligned(int64_t(i) + 1, width) + ' ';
        for (int32_t k = 0; k < blocks; ++k) {
            const size_t start = i + size_t(k) * blockSize;
            if (start >= bases.size())
                break;
            append(out, bases.subspan(start, std::min(blockSize, bases.size() - start)));
            if (k != blocks - 1)
                out += ' ';
        }
        out += "\r\n";
    }
    return out;
}

QByteArray fastaText(const SequenceRecord& record)
{
    return '>' + exportName(record.name, 4094) + "\r\n" + formattedText(record.bases, ExportLayout{});
}

QByteArray fastqText(const SequenceRecord& record, qsizetype maxNameBytes)
{
    const QByteArray name = exportName(record.name, maxNameBytes);
    QByteArray out = '@' + name + "\r\n";
    append(out, record.bases);
    out += "\r\n+" + name + "\r\n";
    for (uint8_t q : record.quality)
        out += char(std::min<int>(q, 93) + 33);
    out += "\r\n";
    return out;
}

QByteArray emblText(const SequenceRecord& record)
{
    const int64_t count = int64_t(record.bases.size());
    const BaseCounts n = countBases(record.bases);
    QByteArray out = "ID   " + padded(exportName(record.name, 10), 10) + " standard; DNA; SYN; " + number(count) +
                     " BP.\r\n";
    out += "AC   .\r\nDT   " + dayMonthYear(record.date) + "\r\n";
    out += "DE   .\r\nKW   .\r\nOS   .\r\nFH   Key             Location/Qualifiers\r\n";
    out += "SQ   Sequence " + number(count) + " BP; " + number(n.a) + " A; " + number(n.c) + " C; " + number(n.g) +
           " G; " + number(n.t) + " T; " + number(n.other) + " other;\r\n";
    out += emblSequenceLines(record.bases);
    out += "//\r\n";
    return out;
}

QByteArray genBankText(const SequenceRecord& record)
{
    const BaseCounts n = countBases(record.bases);
    QByteArray out = "LOCUS       " + padded(exportName(record.name, 18), 18) + ' ' +
                     rightAligned(int64_t(record.bases.size()), 9) + " bp ds-DNA              SYN " +
                     dayMonthYear(record.date) + "\r\n";
    out += "DEFINITION  .\r\nACCESSION   .\r\nKEYWORDS    .\r\nSOURCE      .\r\n";
    out += "BASE COUNT   " + rightAligned(n.a, 6) + " a " + rightAligned(n.c, 6) + " c " + rightAligned(n.g, 6) +
           " g " + rightAligned(n.t, 6) + " t " + rightAligned(n.other, 6) + " other\r\nORIGIN      ";
    out += genBankSequenceLines(record.bases);
    out += "\r\n//\r\n";
    return out;
}

QByteArray gcgRsfText(const SequenceRecord& record, bool appending)
{
    const RunDateTime& d = record.date;
    QByteArray out = appending ? QByteArray() : QByteArray("!!RICH_SEQUENCE 1.0\r\n..\r\n");
    out += "{\r\nname  " + padded(exportName(record.name, 79), 79) + "\r\ntype  DNA\r\ndescrip  -\r\n";
    out += "creation-date  " + rightAligned(d.month % 12 + 1, 2, '0') + '/' + rightAligned(d.day, 2, '0') + '/' +
           number(d.year) + ' ' + rightAligned(d.hour, 2, '0') + ':' + rightAligned(d.minute, 2, '0') + ':' +
           rightAligned(d.second, 2, '0') + "\r\n";
    out += "sequence-ID  -\r\noffset  0\r\nchecksum  " + number(gcgChecksum(record.bases)) + "\r\nsequence\r\n";
    for (size_t start = 0; start < record.bases.size(); start += 76) {
        QByteArray line = "  ";
        append(line, record.bases.subspan(start, std::min<size_t>(76, record.bases.size() - start)));
        toLowerAscii(line);
        out += line + "\r\n";
    }
    out += "}\r\n";
    return out;
}
