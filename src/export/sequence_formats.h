#pragma once
// The text of each sequence format. Every function returns complete lines
// with CR LF ends (Line excepted, which has no line end at all).

#include "sequence_writer.h"

#include <span>

struct SequenceRecord {
    std::span<const uint8_t> bases;
    std::span<const uint8_t> quality; // same length as bases
    QString name;
    RunDateTime date; // already resolved: never empty here
};

struct BaseCounts {
    int64_t a = 0, c = 0, g = 0, t = 0, other = 0;
};

// Each base counted in upper case; U counts as T.
BaseCounts countBases(std::span<const uint8_t> bases);
// Sum of ((i mod 57) + 1) times the upper-case byte, modulo 10000.
int32_t gcgChecksum(std::span<const uint8_t> bases);
// The name in UTF-8, cut to maxBytes without splitting a character; with
// underscores, every space becomes "_".
QByteArray exportName(const QString& name, qsizetype maxBytes, bool underscores = true);

QByteArray formattedText(std::span<const uint8_t> bases, const ExportLayout& layout);
QByteArray fastaText(const SequenceRecord& record);
// The name is cut to maxNameBytes (exports keep it within 254 bytes).
QByteArray fastqText(const SequenceRecord& record, qsizetype maxNameBytes = 254);
QByteArray emblText(const SequenceRecord& record);
QByteArray genBankText(const SequenceRecord& record);
QByteArray gcgRsfText(const SequenceRecord& record, bool appending);
