#pragma once
// The KEY=value lines of an SCF comment block: looking keys up and reading
// the values this program understands.

#include "run_date_time.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

// The value of the first line that starts with key (any letter case) and
// "="; it runs from after the spaces and "=" signs to the end of the line.
// The block ends at its first zero byte.
std::optional<QByteArray> commentValue(const QByteArray& comments, const char* key);
// The leading decimal integer of the value; -1 when the value does not start
// with a digit or the key is absent.
int32_t commentInt(const QByteArray& comments, const char* key);

// The run start and stop of a RUND value: "YYYYMMDD.HHMMSS - YYYYMMDD.HHMMSS",
// either time optional.
void parseRunStamps(const QByteArray& value, RunDateTime& start, RunDateTime& stop);
// Older saves of this program stored the month one too low in RUND but named
// it rightly in STRT/STOP: put the month right when the text says so.
void correctRunMonth(RunDateTime& stamp, const QByteArray& text);
// The number after each letter (after spaces, ":" and "="), letter by letter;
// 0 where the text gives none.
std::array<int32_t, 4> signalFromText(const QByteArray& text, const std::array<uint8_t, 4>& letters);
// The comment lines: COMM with its "\n" escapes turned into line breaks,
// then CM00, CM01, ... each ended by CR LF; at most 1024 bytes.
QByteArray commentText(const QByteArray& comments);
// CLRG "left,length" as base indices; false when the key is absent or its
// value does not start with a number.
bool clearRange(const QByteArray& comments, int32_t& left, int32_t& right);

// At most maxBytes of UTF-8 text, cut before a character that would not fit.
QByteArray utf8Prefix(const QByteArray& text, int maxBytes);
// The text up to its first line break or zero byte.
QByteArray firstLine(const QByteArray& text);
// The English abbreviation of a month counted from 0 ("Jan").
QByteArray monthAbbreviation(int month);
