#pragma once
// Builds small ABIF images for tests: entries in the order added, data from
// byte 128 on, the directory at the end.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class AbifFixture {
public:
    struct Entry {
        std::string tag;
        int32_t number;
        uint16_t type;
        uint16_t elementSize;
        int32_t count;
        QByteArray data;
        bool forceInline = false;    // keep data in the offset field even when longer
        int32_t dataSizeOverride = -1;
        int64_t offsetOverride = -1;
    };

    AbifFixture& add(Entry e);
    AbifFixture& shorts(const char* tag, int32_t number, const std::vector<int>& values);
    AbifFixture& longs(const char* tag, int32_t number, const std::vector<int>& values);
    AbifFixture& chars(const char* tag, int32_t number, const QByteArray& text);
    AbifFixture& pString(const char* tag, int32_t number, const QByteArray& text);
    AbifFixture& bytes(const char* tag, int32_t number, const std::vector<int>& values);
    AbifFixture& date(int32_t number, int year, int month, int day);
    AbifFixture& time(int32_t number, int hour, int minute, int second);
    // Four processed channels DATA 9-12 and four raw DATA 1-4 of a few points.
    AbifFixture& standardChannels(int points = 12);

    uint16_t version = 101;
    int64_t countOverride = -1;
    int64_t directoryOffsetOverride = -1;

    QByteArray build() const;
    // Writes the image to dir/name, optionally behind a wrapper of prefix bytes.
    QString write(const QString& dir, const QString& name, int prefix = 0) const;

    std::vector<Entry> entries;
};
