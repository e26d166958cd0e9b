#pragma once

#include "ui/chords/strip_frame.h"
#include "ui/chords/strip_screen.h"

namespace ui::chords {

// The numbers of a detail layer laid out as one row of pages per strip diagram, each
// row as wide as the song screen's view (its width W' cut to even) and its pages centred.
struct DetailRows {
    double pageWidth = 0;     // a page diagram's width
    double pageHeight = 0;    // and height
    double pitch = 0;         // from row to row
    double pagingHeight = 0;  // a row's paging view
    double controlLift = 0;   // the page dots stand this far above the next row's top
};

// The layer for rows of `pages` pages each, centred on the view's height or, when they do
// not fit, from the top in a taller content.
DetailLayout detailRowsLayout(const StripScreen& screen, const DetailRows& rows,
                              const QList<int>& pages);

}  // namespace ui::chords
