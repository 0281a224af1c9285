#pragma once
// Builds SCF images for tests, written from the format's description rather
// than from the program's own writer: header, samples, bases, comments and
// an optional private record, in that order.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class ScfFixture {
public:
    struct Base {
        char letter;
        uint32_t position;
        std::array<uint8_t, 4> probability; // A, C, G, T
    };

    QByteArray version = "3.10";
    uint32_t sampleSize = 2;                      // header field; version 1 always stores bytes
    std::array<std::vector<uint32_t>, 4> samples; // A, C, G, T, equal lengths
    std::vector<Base> bases;
    QByteArray comments;                          // without the closing zero byte
    QByteArray privateRecord;
    uint32_t codeSet = 2;

    // A few points and bases with distinct values in every channel.
    static ScfFixture simple(const QByteArray& version = "3.10", uint32_t sampleSize = 2);

    QByteArray build() const;
    // Writes the image to dir/name and returns the path.
    QString write(const QString& dir, const QString& name) const;
};

// Header fields by byte offset, for tests that corrupt them.
namespace ScfField {
enum : int {
    samples = 4,
    samplesOffset = 8,
    bases = 12,
    basesOffset = 24,
    commentsSize = 28,
    commentsOffset = 32,
    version = 36,
    sampleSize = 40,
    codeSet = 44,
    privateSize = 48,
    privateOffset = 52,
};
}

uint32_t scfField(const QByteArray& image, int offset);
void setScfField(QByteArray& image, int offset, uint32_t value);
// The 9-byte private record this program writes.
QByteArray ccutRecord(int16_t left, int16_t right, bool reversed);
