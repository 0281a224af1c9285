#pragma once
// The application's genetic codes, read from "Tracora.gc" at start-up.
//
// The file is UTF-16LE text, one code a line:  <name>; <64 amino acids> <64 start marks>
// The name runs to the last ";" (trailing spaces dropped); the amino acids are
// "A"-"Z" or "*" in codon order TTT, TTC ... GGG; the optional start marks are
// "M" (start) or "-". Lines that do not fit are skipped.

#include "genetic_code.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

constexpr int kMaxGeneticCodes = 50;
inline constexpr char16_t kGeneticCodeFileName[] = u"Tracora.gc";

// Never empty: without codes of its own it holds the built-in Standard code.
class CGeneticCodeList {
public:
    CGeneticCodeList();
    // Keeps at most kMaxGeneticCodes codes; an empty list becomes the built-in one.
    explicit CGeneticCodeList(std::vector<CGeneticCode> codes);

    int32_t size() const { return int32_t(m_codes.size()); }
    bool contains(int32_t index) const { return index >= 0 && index < size(); }
    // A document may carry an index from an older, longer list (or a stale
    // setting); such an index translates with the first code.
    const CGeneticCode& code(int32_t index) const;
    const std::vector<CGeneticCode>& codes() const { return m_codes; }

private:
    std::vector<CGeneticCode> m_codes;
};

// The Standard code, used when "Tracora.gc" is missing or yields nothing.
const CGeneticCode& builtInGeneticCode();

// One line of the file, without its line feed; nullopt when the line is no code.
std::optional<CGeneticCode> parseGeneticCodeLine(QStringView line);
// Reads lines of UTF-16LE text until the end or the 50th code.
std::vector<CGeneticCode> readGeneticCodes(QIODevice& device);

// Where "Tracora.gc" is looked for: the folder of the program when an
// application object exists, then the installed data folder.
QStringList defaultGeneticCodeFolders();
// Reads "Tracora.gc" from the first of the folders that holds a readable one.
CGeneticCodeList loadGeneticCodes(const QStringList& folders = defaultGeneticCodeFolders());

// The list every document translates with. Replaced once at start-up, before
// any other thread runs; until then it holds the built-in code.
const CGeneticCodeList& applicationGeneticCodes();
void setApplicationGeneticCodes(CGeneticCodeList codes);
