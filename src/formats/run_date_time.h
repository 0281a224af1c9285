#pragma once
// One run date and time. year 0 means no date; hour 60 or more means no time.

#include <QByteArray>
#include <QString>
#include <cstdint>

struct RunDateTime {
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 60;
    uint8_t day = 0;
    uint8_t month = 0; // 0 for January
    int32_t year = 0;

    bool isEmpty() const { return year == 0; }
    bool hasTime() const { return hour < 60; }
    void clear() { *this = RunDateTime{}; }

    // "prefix Mar 7, 2019, 14:05:09"; empty when there is no date.
    QString text(const QString& prefix = {}) const;
    QByteArray text8(const QByteArray& prefix = {}) const;
    void now();
    static RunDateTime current();

    bool operator==(const RunDateTime&) const = default;
};
