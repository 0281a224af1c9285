#pragma once
// The header at the top of each printed page: the file's name and run
// details as a table of up to four columns, as few rows as fit the width.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPainter;
struct FontEntry;
struct TraceRecord;

// The items that apply to the document, in order, the last "Page p of n".
QStringList pageHeaderItems(const TraceRecord& doc, const QString& fileName, int32_t page, int32_t pageCount);

// Items placed row by row: item k in column k mod columns, row k div columns.
struct HeaderTable {
    int columns = 1;
    int rows = 0;
    std::vector<int> columnX; // left edge of each column
};

// The table for items of these widths in `width` pixels, a gap after every column.
HeaderTable arrangeHeader(const std::vector<int>& itemWidths, int width, int gap);

// The table measured in the header font.
struct PageHeader {
    QStringList items;
    HeaderTable table;
    int lineHeight = 0;
    int height() const { return table.rows * lineHeight; }
};

PageHeader measurePageHeader(const QStringList& items, const FontEntry& font, int width, int gap);

// Draws the header in black with its top-left corner at the painter's origin.
void drawPageHeader(QPainter& painter, const PageHeader& header, const FontEntry& font);
