#include "ztr_fixture.h"

#include <QDir>
#include <QFile>

namespace ztr {
QByteArray be32(uint32_t v)
{
    QByteArray b;
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char(v >> shift));
    return b;
}

QByteArray le32(uint32_t v)
{
    QByteArray b;
    for (int shift = 0; shift < 32; shift += 8)
        b.append(char(v >> shift));
    return b;
}

QByteArray raw(const QByteArray& content)
{
    return QByteArray(1, '\0') + content;
}

QByteArray samples(const std::vector<int>& values)
{
    QByteArray b(2, '\0');
    for (int v : values)
        b.append(char(v >> 8)).append(char(v));
    return b;
}

QByteArray positions(const std::vector<int>& values)
{
    QByteArray b(4, '\0');
    for (int v : values)
        b.append(be32(uint32_t(v)));
    return b;
}

QByteArray clip(uint32_t left, uint32_t right)
{
    return raw(be32(left) + be32(right));
}

QByteArray text(const std::vector<std::pair<QByteArray, QByteArray>>& pairs)
{
    QByteArray b(1, '\0');
    for (const auto& [key, value] : pairs)
        b.append(key).append('\0').append(value).append('\0');
    return b.append('\0');
}

QByteArray rle(const QByteArray& block, uint8_t guard)
{
    QByteArray out = QByteArray(1, '\1') + le32(uint32_t(block.size()));
    out.append(char(guard));
    for (qsizetype i = 0; i < block.size();) {
        qsizetype run = 1;
        while (i + run < block.size() && run < 255 && block[i + run] == block[i])
            ++run;
        if (run >= 4) {
            out.append(char(guard)).append(char(run)).append(block[i]);
            i += run;
            continue;
        }
        if (uint8_t(block[i]) == guard)
            out.append(char(guard)).append('\0');
        else
            out.append(block[i]);
        ++i;
    }
    return out;
}

QByteArray zlib(const QByteArray& block)
{
    // qCompress puts the length (big-endian) in front of a zlib stream.
    const QByteArray stream = qCompress(block, 9).mid(4);
    return QByteArray(1, '\2') + le32(uint32_t(block.size())) + stream;
}

namespace {
// Replaces each value by its difference from the one before, `level` times.
template <int Width>
QByteArray differences(QByteArray data, int level)
{
    auto get = [&](qsizetype i) {
        uint32_t v = 0;
        for (int k = 0; k < Width; ++k)
            v = (v << 8) | uint8_t(data[i * Width + k]);
        return v;
    };
    auto put = [&](qsizetype i, uint32_t v) {
        for (int k = Width - 1; k >= 0; --k, v >>= 8)
            data[i * Width + k] = char(v);
    };
    for (int round = 0; round < level; ++round)
        for (qsizetype i = data.size() / Width - 1; i > 0; --i)
            put(i, get(i) - get(i - 1));
    return data;
}

template <int Width>
QByteArray toBytes(char format, const QByteArray& block)
{
    QByteArray out(1, format);
    for (qsizetype i = 0; i + Width <= block.size(); i += Width) {
        int64_t v = 0;
        for (int k = 0; k < Width; ++k)
            v = (v << 8) | uint8_t(block[i + k]);
        const int64_t sign = int64_t(1) << (8 * Width - 1);
        v = (v ^ sign) - sign; // signed value of the word
        if (v >= -127 && v <= 127)
            out.append(char(v));
        else
            out.append(char(0x80)).append(block.mid(i, Width));
    }
    return out;
}
} // namespace

QByteArray delta1(const QByteArray& block, int level)
{
    return QByteArray(1, char(64)) + char(level) + differences<1>(block, level);
}

QByteArray delta2(const QByteArray& block, int level)
{
    return QByteArray(1, char(65)) + char(level) + differences<2>(block, level);
}

QByteArray delta4(const QByteArray& block, int level)
{
    return QByteArray(1, char(66)) + char(level) + QByteArray(2, '\0') + differences<4>(block, level);
}

QByteArray to8From16(const QByteArray& block)
{
    return toBytes<2>(char(70), block);
}

QByteArray to8From32(const QByteArray& block)
{
    return toBytes<4>(char(71), block);
}

QByteArray follow1(const QByteArray& block)
{
    QByteArray out(1, char(72));
    for (int x = 0; x < 256; ++x)
        out.append(char(x * 7 + 3)); // any table will do; this one predicts badly on purpose
    out.append(block[0]);
    for (qsizetype j = 1; j < block.size(); ++j)
        out.append(char(uint8_t(out[1 + uint8_t(block[j - 1])]) - uint8_t(block[j])));
    return out;
}
} // namespace ztr

ZtrFixture& ZtrFixture::chunk(const char* type, const QByteArray& data, const QByteArray& metadata)
{
    m_body.append(type, 4);
    m_body.append(ztr::be32(uint32_t(metadata.size()))).append(metadata);
    m_body.append(ztr::be32(uint32_t(data.size()))).append(data);
    return *this;
}

ZtrFixture& ZtrFixture::bytes(const QByteArray& b)
{
    m_body.append(b);
    return *this;
}

QByteArray ZtrFixture::build() const
{
    QByteArray out = QByteArray::fromHex("ae5a54520d0a1a0a");
    out.append(char(major)).append(char(minor));
    return out + m_body;
}

QString ZtrFixture::write(const QString& dir, const QString& name) const
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(build());
    return path;
}
