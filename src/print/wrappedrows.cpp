#include "print/wrappedrows.h"

#include "print/cellfont.h"
#include "print/printtable.h"
#include "print/tablerenderer.h"

#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace mv {

namespace {

// Text is measured at this many pixels per 0.1 mm, fine enough for the result to hold on any
// device the table is painted on.
constexpr double kMeasureUnit = 10.0;
// Room above and below the wrapped lines, in 0.1 mm.
constexpr int kVerticalRoom = 10;

int neededHeight(const PrintTable& table, const PrintCell& cell, int width)
{
    const QFontMetricsF metrics(cellFont(table, cell, kMeasureUnit));
    const double room = std::max(1.0, (width - 2 * kCellPadding) * kMeasureUnit);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, room, 1e7), Qt::TextWordWrap, cell.text);
    // Text that fits on one line leaves the row as it is.
    if (bounds.height() < 1.5 * metrics.lineSpacing())
        return 0;
    return int(std::ceil(bounds.height() / kMeasureUnit)) + 2 * kVerticalRoom;
}

} // namespace

void fitWrappedRows(PrintTable& table)
{
    // A row is never grown past a page: it would run over the bottom margin and off the
    // sheet. A text needing more is printed smaller instead. (Fixed rows filling the whole
    // page leave no room to fit to.)
    const double pageRoom = pageBodyRoom(table);
    const int room = pageRoom >= 1 ? int(pageRoom) : std::numeric_limits<int>::max();
    for (int r = 1; r <= table.rowCount(); ++r) {
        int height = table.rowHeight(r);
        for (int c = 1; c <= table.columnCount(); ++c) {
            const QRect span = table.spanAt(r, c);
            PrintCell cell = *table.cell(r, c);
            if (!cell.wrap || cell.text.isEmpty() || span.topLeft() != QPoint(c, r) ||
                span.height() > 1)
                continue;
            int width = 0;
            for (int s = span.left(); s <= span.right(); ++s)
                width += table.columnWidth(s);
            int needed = neededHeight(table, cell, width);
            if (needed > room) {
                int size = cell.fontSize > 0 ? cell.fontSize : table.defaultFontSize();
                // The text's height goes about with the square of the font size.
                for (; needed > room && size > 1; needed = neededHeight(table, cell, width)) {
                    size = std::max(
                        1, std::min(size - 1, int(size * std::sqrt(double(room) / needed))));
                    cell.fontSize = size;
                }
                table.setFontSize(r, c, r, c, size);
            }
            height = std::max(height, std::min(needed, room));
        }
        if (height > table.rowHeight(r))
            table.setRowHeight(r, height);
    }
}

} // namespace mv
