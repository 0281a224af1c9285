#include "abif_fixture.h"

#include <QFile>

namespace {
void put16(QByteArray& b, int at, uint32_t v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void put32(QByteArray& b, int at, uint32_t v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

QByteArray packed(const std::vector<int>& values, int width)
{
    QByteArray b(int(values.size()) * width, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        if (width == 1)
            b[int(i)] = char(values[i]);
        else if (width == 2)
            put16(b, int(i) * 2, uint32_t(values[i]));
        else
            put32(b, int(i) * 4, uint32_t(values[i]));
    }
    return b;
}
} // namespace

AbifFixture& AbifFixture::add(Entry e)
{
    entries.push_back(std::move(e));
    return *this;
}

AbifFixture& AbifFixture::shorts(const char* tag, int32_t number, const std::vector<int>& values)
{
    return add({tag, number, 4, 2, int32_t(values.size()), packed(values, 2)});
}

AbifFixture& AbifFixture::longs(const char* tag, int32_t number, const std::vector<int>& values)
{
    return add({tag, number, 5, 4, int32_t(values.size()), packed(values, 4)});
}

AbifFixture& AbifFixture::bytes(const char* tag, int32_t number, const std::vector<int>& values)
{
    return add({tag, number, 2, 1, int32_t(values.size()), packed(values, 1)});
}

AbifFixture& AbifFixture::chars(const char* tag, int32_t number, const QByteArray& text)
{
    return add({tag, number, 2, 1, int32_t(text.size()), text});
}

AbifFixture& AbifFixture::pString(const char* tag, int32_t number, const QByteArray& text)
{
    return add({tag, number, 18, 1, int32_t(text.size()) + 1, char(text.size()) + text});
}

AbifFixture& AbifFixture::date(int32_t number, int year, int month, int day)
{
    QByteArray d(4, 0);
    put16(d, 0, uint32_t(year));
    d[2] = char(month);
    d[3] = char(day);
    return add({"RUND", number, 10, 4, 1, d});
}

AbifFixture& AbifFixture::time(int32_t number, int hour, int minute, int second)
{
    QByteArray t(4, 0);
    t[0] = char(hour);
    t[1] = char(minute);
    t[2] = char(second);
    return add({"RUNT", number, 11, 4, 1, t});
}

AbifFixture& AbifFixture::standardChannels(int points)
{
    // In directory order, as instruments write them: DATA 1-4, then 9-12.
    for (int raw = 1; raw >= 0; --raw) {
        for (int c = 0; c < 4; ++c) {
            std::vector<int> samples(static_cast<size_t>(points));
            for (int i = 0; i < points; ++i)
                samples[size_t(i)] = raw ? 500 + c * 7 + i : (c + 1) * 10 + i;
            shorts("DATA", raw ? 1 + c : 9 + c, samples);
        }
    }
    chars("FWO_", 1, "GATC");
    return *this;
}

QByteArray AbifFixture::build() const
{
    QByteArray image(128, 0);
    std::vector<QByteArray> directory;
    for (const Entry& e : entries) {
        QByteArray d(28, 0);
        for (int i = 0; i < 4 && i < int(e.tag.size()); ++i)
            d[i] = e.tag[size_t(i)];
        put32(d, 4, uint32_t(e.number));
        put16(d, 8, e.type);
        put16(d, 10, e.elementSize);
        put32(d, 12, uint32_t(e.count));
        int32_t size = e.dataSizeOverride >= 0 ? e.dataSizeOverride : int32_t(e.data.size());
        put32(d, 16, uint32_t(size));
        if (e.data.size() <= 4 || e.forceInline) {
            for (int i = 0; i < 4 && i < e.data.size(); ++i)
                d[20 + i] = e.data[i];
        } else {
            put32(d, 20, uint32_t(e.offsetOverride >= 0 ? e.offsetOverride : image.size()));
            image += e.data;
        }
        directory.push_back(d);
    }
    const int directoryOffset = int(image.size());
    for (const auto& d : directory)
        image += d;
    image.replace(0, 4, "ABIF");
    put16(image, 4, version);
    image.replace(6, 4, "tdir");
    put32(image, 10, 1);
    put16(image, 14, 1023);
    put16(image, 16, 28);
    put32(image, 18, uint32_t(countOverride >= 0 ? countOverride : int64_t(entries.size())));
    put32(image, 22, uint32_t(entries.size() * 28));
    put32(image, 26, uint32_t(directoryOffsetOverride >= 0 ? directoryOffsetOverride : directoryOffset));
    return image;
}

QString AbifFixture::write(const QString& dir, const QString& name, int prefix) const
{
    QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QByteArray(prefix, 'x'));
    f.write(build());
    return path;
}
