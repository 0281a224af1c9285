#include "export_fixture.h"

#include <QFile>
#include <cstring>

CBaseCalls fixtureCalls()
{
    CBaseCalls calls;
    const int32_t n = int32_t(std::strlen(fixtureBases));
    calls.resize(n);
    for (int32_t i = 0; i < n; ++i) {
        calls.bases[size_t(i)] = uint8_t(fixtureBases[i]);
        calls.positions[size_t(i)] = 10 * (i + 1);
        calls.quality[size_t(i)] = uint8_t(5 * i);
    }
    return calls;
}

RunDateTime fixtureDate()
{
    RunDateTime d;
    d.year = 2019;
    d.month = 2;
    d.day = 7;
    d.hour = 14;
    d.minute = 5;
    d.second = 9;
    return d;
}

TraceRecord fixtureRecord()
{
    TraceRecord r;
    r.edited = fixtureCalls();
    r.sampleName = QStringLiteral("my sample 12");
    r.runStop = fixtureDate();
    return r;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
