/*
 * Works out the rectangles of the detail layer from the screen, the row measures and the page
 * counts. Rows stack at a fixed pitch, and a row's pages lie side by side, each centred in a slot
 * one layer width wide.
 */
#include "ui/chords/detail_rows_layout.h"

#include <cmath>

namespace ui::chords {

DetailLayout detailRowsLayout(const StripScreen& screen, const DetailRows& rows,
                              const QList<int>& pages) {
    const int width = evenFloor(screen.width);
    const double height = screen.height;
    const int n = static_cast<int>(pages.size());
    const double all = rows.pitch * n;
    const bool fits = height >= all;
    // At height 800 and pitch 150, four rows take 600 and start at 100; six take 900, so they
    // start at 0 and the content grows to 900.
    const double top = fits ? (height - all) / 2 : 0;

    DetailLayout layout;
    layout.layer = {0, 0, width, static_cast<int>(height)};
    layout.content = {width, static_cast<int>(fits ? height : all)};
    layout.rowPitch = rows.pitch;
    for (int j = 0; j < n; ++j) {
        DetailRowLayout row;
        row.paging = {0, static_cast<int>(std::floor(top + rows.pitch * j)), width,
                      evenFloor(rows.pagingHeight)};
        row.content = {width * pages[j], static_cast<int>(rows.pitch)};
        row.pageWidth = screen.width;
        row.controlCentre = {width / 2.0, top + rows.pitch * (j + 1) - rows.controlLift};
        for (int q = 0; q < pages[j]; ++q)
            row.pages.append(
                {static_cast<int>(std::floor((width - rows.pageWidth) / 2 + width * q)), 3,
                 evenFloor(rows.pageWidth), evenFloor(rows.pageHeight)});
        layout.rows.append(row);
    }
    return layout;
}

}  // namespace ui::chords
