#pragma once

#include "gfx/geometry.h"
#include "gfx/path.h"

#include <vector>

// Letter and logo outlines of the transport icons, built from arcs and bars so that
// they sit exactly in the boxes the icons give them. All fill with the non-zero rule
// unless noted; counters are wound against their outlines.
namespace ui::kit::detail {

// The key names of the 35 x 35 transposition buttons, in a plain sans-serif capital.
gfx::Path letterB();  // x 7.94..23.01, y 7.72..27, stem x 7.94..9.78
gfx::Path letterC();  // x 8.53..25.64, y 6.82..26.88, open right between y 13.05 and 19.16
gfx::Path letterG();  // x 8.53..25.91, y 6.82..26.88, crossbar and right stem
// The flat sign x 24..30.21, y 8.34..28.18, moved down by `dy`.
gfx::Path flatSign(double dy);

// A brush-written C with a thick left belly and thin ends, and a written 7, each
// scaled into `box`.
gfx::Path handWrittenC(const gfx::Rect& box);
gfx::Path handWrittenSeven(const gfx::Rect& box);

// The maker's mark: three rising bars side by side in `box`, one outline each.
std::vector<gfx::Path> makerMark(const gfx::Rect& box);
// The mark and the maker's name across 200 x 41: eleven paths, three of them with a
// counter (fill even-odd).
std::vector<gfx::Path> makerLogoFull();
// The product's mark on 300 x 300: a rounded square with a Z cut out (fill even-odd).
gfx::Path productLogo();

}  // namespace ui::kit::detail
