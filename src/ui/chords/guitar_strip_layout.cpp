/*
 * Computes the geometry of the guitar and ukulele strip and of its detail layer from the screen's
 * measures, without touching any widget. The size comes first, since guitarDiagramFrame() takes it
 * as input, and on a tablet the detail layout in turn builds on the finished strip frames.
 */
#include "ui/chords/guitar_strip_layout.h"

#include "ui/chords/detail_rows_layout.h"

#include <algorithm>
#include <cmath>

namespace ui::chords {

double guitarDiagramSize(const StripScreen& screen, int count) {
    const double W = screen.width;
    // Counting at least three keeps one or two diagrams from growing beyond the size of three, and
    // avoids dividing by zero. At width 900, one diagram gets a pitch of 300 and a size of 285
    // before the height limit.
    double pitch = W / std::max(count, 3);
    if (screen.phone && !screen.landscape)
        pitch = count < 3 ? W / 2 : W / count;
    else if (screen.phone && count <= 3)
        pitch = screen.height / 2.5;
    if (!screen.phone) {
        return std::min(0.95 * pitch, desktopStripHeightLimit(screen));
    }
    return 0.95 * pitch;
}

QRect guitarDiagramFrame(const StripScreen& screen, double size, int index, int count) {
    const double s = size;
    const double gap = std::floor(0.05 * s);
    const double centre = std::floor(screen.width / 2);
    double x = centre;
    if (count == 1) {
        x = std::floor(centre - s / 2);
    } else if (count == 2 || count == 4 || count == 6) {
        const int k = count / 2;
        // Width 1000, size 200 and two diagrams give a gap of 10 and x = 295 and 505, leaving 295
        // free on either side.
        x = std::floor(centre + (s + gap) * (index - k) + gap / 2);
    } else if (count == 3 || count == 5 || count == 7) {
        const int k = (count - 1) / 2;
        x = std::floor(centre - s / 2 + (s + gap) * (index - k));
    }
    double y = 0;
    if (screen.atBottom) {
        if (screen.phone)
            y = std::floor(screen.height - 1.025 * s);
        else
            y = std::floor(screen.height - (s + (screen.controlsVisible ? 110 : 30)));
    } else {
        y = screen.controlsVisible ? 45 : (screen.phone ? 20 : 55);
    }
    return {static_cast<int>(x), static_cast<int>(y), evenFloor(s), evenFloor(s)};
}

DetailLayout guitarDetailLayout(const StripScreen& screen, const QList<QRect>& strip,
                                const QList<int>& pages) {
    if (screen.phone) {
        const double s = 0.6 * (screen.landscape ? screen.height : screen.width);
        return detailRowsLayout(screen, {s, s, 1.15 * s, 1.17 * s, 0.07 * s}, pages);
    }
    DetailLayout layout;
    layout.layer = {0, 0, static_cast<int>(screen.width), static_cast<int>(screen.height)};
    layout.content = layout.layer.size();
    // Stops at the shorter list, so each row has a strip frame to lie over.
    for (int j = 0; j < pages.size() && j < strip.size(); ++j) {
        const double K = strip[j].width();
        const double x = strip[j].x();
        const double y = strip[j].y();
        DetailRowLayout row;
        // The paging area starts 0.05 K left of the diagram and its first page 0.05 K inside it,
        // so that page covers the strip diagram. With K = 200 the pages start at 10, 230 and 450.
        row.paging = {static_cast<int>(std::floor(x - 0.05 * K)), static_cast<int>(std::floor(y)),
                      evenFloor(1.1 * K), evenFloor(K)};
        row.content = {static_cast<int>(1.1 * K * pages[j]), static_cast<int>(K)};
        row.pageWidth = row.paging.width();
        row.controlCentre = {x + K / 2, std::floor(y) + 1.05 * K};
        for (int q = 0; q < pages[j]; ++q)
            row.pages.append({static_cast<int>(std::floor(0.05 * K + 1.1 * K * q)), 0, evenFloor(K),
                              evenFloor(K)});
        layout.rows.append(row);
    }
    return layout;
}

}  // namespace ui::chords
