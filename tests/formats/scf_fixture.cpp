#include "scf_fixture.h"

#include <QFile>

namespace {
void putBE(QByteArray& b, int at, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        b[at + i] = char(v >> (8 * (width - 1 - i)));
}

QByteArray packed(uint32_t v, int width)
{
    QByteArray b(width, 0);
    putBE(b, 0, v, width);
    return b;
}

int storedWidth(const ScfFixture& f)
{
    return f.version[0] < '2' ? 1 : int(f.sampleSize);
}

QByteArray sampleArea(const ScfFixture& f)
{
    const int width = storedWidth(f);
    const size_t points = f.samples[0].size();
    QByteArray out;
    if (f.version[0] == '3') {
        // value[i] - 2 value[i-1] + value[i-2], wrapping in the sample width.
        for (const auto& channel : f.samples) {
            uint64_t p1 = 0, p2 = 0;
            for (uint32_t v : channel) {
                out += packed(uint32_t(v - 2 * p1 + p2), width);
                p2 = p1;
                p1 = v;
            }
        }
        return out;
    }
    for (size_t i = 0; i < points; ++i)
        for (const auto& channel : f.samples)
            out += packed(channel[i], width);
    return out;
}

QByteArray baseArea(const ScfFixture& f)
{
    QByteArray out;
    if (f.version[0] == '3') {
        for (const auto& b : f.bases)
            out += packed(b.position, 4);
        for (int slot = 0; slot < 4; ++slot)
            for (const auto& b : f.bases)
                out += char(b.probability[size_t(slot)]);
        for (const auto& b : f.bases)
            out += b.letter;
        out += QByteArray(int(f.bases.size()) * 3, '\0');
        return out;
    }
    for (const auto& b : f.bases) {
        out += packed(b.position, 4);
        for (uint8_t p : b.probability)
            out += char(p);
        out += b.letter;
        out += QByteArray(3, '\0');
    }
    return out;
}
} // namespace

uint32_t scfField(const QByteArray& image, int offset)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint8_t(image[offset + i]);
    return v;
}

void setScfField(QByteArray& image, int offset, uint32_t value)
{
    putBE(image, offset, value, 4);
}

QByteArray ccutRecord(int16_t left, int16_t right, bool reversed)
{
    QByteArray r("CCUT");
    r += char(uint16_t(left) & 0xFF);
    r += char(uint16_t(left) >> 8);
    r += char(uint16_t(right) & 0xFF);
    r += char(uint16_t(right) >> 8);
    r += char(reversed ? 1 : 0);
    return r;
}

ScfFixture ScfFixture::simple(const QByteArray& version, uint32_t sampleSize)
{
    ScfFixture f;
    f.version = version;
    f.sampleSize = sampleSize;
    const uint32_t top = version[0] < '2' || sampleSize == 1 ? 255 : sampleSize == 2 ? 65535 : 0x7FFFFFFF;
    f.samples = {std::vector<uint32_t>{0, 5, 200, top, 7, 0, 1, 3},
                 std::vector<uint32_t>{9, 0, 3, 250, top - 1, 100, 0, 2},
                 std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8},
                 std::vector<uint32_t>{top, 0, top, 0, 12, 13, 0, 1}};
    f.bases = {{'A', 1, {20, 1, 2, 3}}, {'c', 3, {4, 30, 5, 6}}, {'G', 4, {7, 8, 40, 9}},
               {'T', 6, {10, 11, 12, 50}}, {'N', 7, {60, 60, 60, 60}}};
    return f;
}

QByteArray ScfFixture::build() const
{
    const QByteArray samplesBytes = sampleArea(*this);
    const QByteArray basesBytes = baseArea(*this);
    QByteArray image(128, '\0');
    image.replace(0, 4, ".scf");
    const uint32_t basesOffset = 128 + uint32_t(samplesBytes.size());
    const uint32_t commentsOffset = basesOffset + uint32_t(basesBytes.size());
    const uint32_t privateOffset = commentsOffset + uint32_t(comments.size()) + 1;
    setScfField(image, ScfField::samples, uint32_t(samples[0].size()));
    setScfField(image, ScfField::samplesOffset, 128);
    setScfField(image, ScfField::bases, uint32_t(bases.size()));
    setScfField(image, ScfField::basesOffset, basesOffset);
    setScfField(image, ScfField::commentsSize, uint32_t(comments.size()) + 1);
    setScfField(image, ScfField::commentsOffset, commentsOffset);
    image.replace(ScfField::version, 4, version.leftJustified(4, '0', true));
    setScfField(image, ScfField::sampleSize, sampleSize);
    setScfField(image, ScfField::codeSet, codeSet);
    setScfField(image, ScfField::privateSize, uint32_t(privateRecord.size()));
    setScfField(image, ScfField::privateOffset, privateRecord.isEmpty() ? 0 : privateOffset);
    image += samplesBytes + basesBytes + comments + '\0' + privateRecord;
    return image;
}

QString ScfFixture::write(const QString& dir, const QString& name) const
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(build());
    return path;
}
