/*
 * Builds the printed page header: pageHeaderItems turns a trace document into item strings,
 * measurePageHeader measures them in the header font and has arrangeHeader pick a table of at most
 * four columns with the fewest rows that fit, and drawPageHeader puts item k in column k mod
 * columns, row k div columns. drawPageHeader must use the column count that arrangeHeader chose
 * for the same items.
 */
#include "page_header.h"

#include "font_family.h"
#include "formats/trace_record.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

QStringList pageHeaderItems(const TraceRecord& doc, const QString& fileName, int32_t page, int32_t pageCount)
{
    QStringList items;
    items << QStringLiteral("File: %1").arg(fileName);
    if (!doc.runStop.isEmpty())
        items << doc.runStop.text(QStringLiteral("Run Ended: "));
    QString signal;
    if (doc.traces.signalText(QStringLiteral("Signal "), signal))
        items << signal;
    if (!doc.comment.isEmpty())
        items << QStringLiteral("Comment: %1").arg(doc.comment);
    items << QStringLiteral("Sample: %1").arg(doc.sampleName);
    // Lane and spacing share one item, e.g. "Lane: 3    Base spacing: 12.50"; with neither, no
    // item is added.
    QString laneAndSpacing;
    if (doc.lane >= 0)
        laneAndSpacing = QStringLiteral("Lane: %1    ").arg(doc.lane);
    if (doc.spacing != 0.0f)
        laneAndSpacing += QString::asprintf("Base spacing: %.2f", double(doc.spacing));
    if (!laneAndSpacing.isEmpty())
        items << laneAndSpacing;
    items << QStringLiteral("%1 bases in %2 scans").arg(doc.edited.size()).arg(doc.traces.pointCount);
    items << QStringLiteral("Page %1 of %2").arg(page).arg(pageCount);
    return items;
}

namespace {

// Column edges for `columns` columns; the right edge of the table is the last entry.
std::vector<int> columnEdges(const std::vector<int>& itemWidths, int columns, int gap)
{
    // Each column is as wide as its widest item: widths {40, 60, 30} in two columns with gap 10
    // give widest {40, 60} and edges {0, 50, 120}, the last one including the gap after the last
    // column.
    std::vector<int> widest(size_t(columns), 0);
    for (size_t k = 0; k < itemWidths.size(); ++k)
        widest[k % size_t(columns)] = std::max(widest[k % size_t(columns)], itemWidths[k]);
    std::vector<int> edges{0};
    for (const int w : widest)
        edges.push_back(edges.back() + w + gap);
    return edges;
}

} // namespace

HeaderTable arrangeHeader(const std::vector<int>& itemWidths, int width, int gap)
{
    const int count = int(itemWidths.size());
    // Fewer rows are tried first, so the first fit has the fewest rows: seven items try 4 columns
    // in two rows, then 3 in three rows, and so on. The trailing gap must fit within the width
    // too.
    for (int rows = 1; rows <= count; ++rows) {
        const int columns = (count + rows - 1) / rows;
        if (columns >= 5)
            continue;
        std::vector<int> edges = columnEdges(itemWidths, columns, gap);
        if (edges.back() <= width) {
            edges.pop_back();
            return {columns, rows, edges};
        }
    }
    // Even one column is too wide: two columns, the height of one row per item.
    std::vector<int> edges = columnEdges(itemWidths, 2, gap);
    edges.pop_back();
    return {2, count, edges};
}

PageHeader measurePageHeader(const QStringList& items, const FontEntry& font, int width, int gap)
{
    const QFontMetrics metrics(font.font);
    std::vector<int> widths;
    for (const QString& item : items)
        widths.push_back(metrics.horizontalAdvance(item));
    return {items, arrangeHeader(widths, width, gap), font.lineHeight};
}

void drawPageHeader(QPainter& painter, const PageHeader& header, const FontEntry& font)
{
    painter.setFont(font.font);
    painter.setPen(Qt::black);
    const int columns = header.table.columns;
    for (int k = 0; k < int(header.items.size()); ++k) {
        const int x = header.table.columnX[size_t(k % columns)];
        // drawText takes a baseline, so each row's top moves down by the ascent.
        const int top = (k / columns) * header.lineHeight;
        painter.drawText(x, top + font.ascent, header.items[k]);
    }
}
