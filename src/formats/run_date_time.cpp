#include "run_date_time.h"

#include <QDateTime>

namespace {
const char* const monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

QByteArray RunDateTime::text8(const QByteArray& prefix) const
{
    if (year == 0)
        return {};
    QByteArray out = prefix;
    if (!prefix.isEmpty())
        out += ' ';
    out += monthNames[month % 12];
    out += ' ' + QByteArray::number(uint(day)) + ", " + QByteArray::number(uint32_t(year));
    if (hour < 60)
        out += QByteArray(", ") + QByteArray::number(uint(hour)) + ':' +
               QByteArray::number(uint(minute)).rightJustified(2, '0') + ':' +
               QByteArray::number(uint(second)).rightJustified(2, '0');
    return out;
}

QString RunDateTime::text(const QString& prefix) const
{
    if (year == 0)
        return {};
    QString rest = QString::fromLatin1(text8());
    return prefix.isEmpty() ? rest : prefix + QLatin1Char(' ') + rest;
}

void RunDateTime::now()
{
    *this = current();
}

RunDateTime RunDateTime::current()
{
    QDateTime t = QDateTime::currentDateTime();
    RunDateTime r;
    r.year = t.date().year();
    r.month = uint8_t(t.date().month() - 1);
    r.day = uint8_t(t.date().day());
    r.hour = uint8_t(t.time().hour());
    r.minute = uint8_t(t.time().minute());
    r.second = uint8_t(t.time().second());
    return r;
}
