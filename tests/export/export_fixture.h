#pragma once
// A small record every export test writes: 25 bases of mixed case with IUPAC
// codes and a U, peaks 10 samples apart, qualities 0, 5, 10 ... 120.

#include "formats/base_calls.h"
#include "formats/run_date_time.h"
#include "formats/trace_record.h"

#include <QByteArray>
#include <QString>

inline constexpr const char* fixtureBases = "ACGTACGTNNacgtRYKMACGTUAC";

CBaseCalls fixtureCalls();
// Mar 7, 2019, 14:05:09
RunDateTime fixtureDate();
TraceRecord fixtureRecord();
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
