#pragma once
// Builds small ZTR images for tests: the header, then chunks in the order
// added. The encoders wrap a chunk data block (format byte first) in one
// more compression layer, so layers nest by calling them in turn.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace ztr {
// Raw blocks: the format byte 0, then the content.
QByteArray raw(const QByteArray& content);
// A SAMP or SMP4 block: padding byte, then 16-bit big-endian samples.
QByteArray samples(const std::vector<int>& values);
// A BPOS block: three padding bytes, then 32-bit big-endian positions.
QByteArray positions(const std::vector<int>& values);
// A CLIP block: two 32-bit big-endian base numbers.
QByteArray clip(uint32_t left, uint32_t right);
// A TEXT block: NUL-terminated keys and values, then the empty key.
QByteArray text(const std::vector<std::pair<QByteArray, QByteArray>>& pairs);

QByteArray rle(const QByteArray& block, uint8_t guard = 0x96);
QByteArray zlib(const QByteArray& block);
QByteArray delta1(const QByteArray& block, int level);
QByteArray delta2(const QByteArray& block, int level);
QByteArray delta4(const QByteArray& block, int level);
QByteArray to8From16(const QByteArray& block);
QByteArray to8From32(const QByteArray& block);
QByteArray follow1(const QByteArray& block);

QByteArray be32(uint32_t v);
QByteArray le32(uint32_t v);
} // namespace ztr

class ZtrFixture {
public:
    // data is the chunk data as stored (format byte first).
    ZtrFixture& chunk(const char* type, const QByteArray& data, const QByteArray& metadata = {});
    // Bytes as they stand, for chunk headers that lie.
    ZtrFixture& bytes(const QByteArray& b);

    uint8_t major = 1;
    uint8_t minor = 2;

    QByteArray build() const;
    QString write(const QString& dir, const QString& name) const;

private:
    QByteArray m_body;
};
