#pragma once

#include <span>
#include <string_view>

#include "gfx/canvas.h"
#include "gfx/geometry.h"

namespace ui::kit {

// What an image getter passes its drawer: the flags and the frame of the getters that
// take them. Each getter reads only the fields its parameter kind names.
struct IconArgs {
    bool first = false;   // selected, selected tab, dark, or on (count-in dot)
    bool second = false;  // glow
    gfx::Rect frame;      // frame drawers only
};

// The parameters of an image getter, which also name its variant rule.
enum class IconParameters {
    None,          // cached: drawn once per process
    SelectedGlow,  // imageOfXWithSelected:glow:
    SelectedTab,   // imageOfXWithSelectedTab:
    Selected,      // imageOfXWithSelected:
    Dark,          // imageOfXSmallWithDark:
    FrameOn,       // imageOfXWithFrame:on: (the canvas is the frame's size)
};

enum class IconExtraStep {
    None,
    OriginalColors,  // tab icons: shown in their drawn colours, never tinted
    TileCaps10,      // a resizable image: 10-point corners kept, the rest tiled
};

// One image getter: the icon's name ("PlayIcon" for imageOfPlayIcon), its canvas in
// points, its parameters and the drawer it renders.
struct IconImageRow {
    using Draw = void (*)(gfx::Canvas&, const IconArgs&);

    std::string_view name;
    gfx::Size canvas;
    IconParameters parameters = IconParameters::None;
    Draw draw = nullptr;
    IconExtraStep extraStep = IconExtraStep::None;

    bool isCached() const { return parameters == IconParameters::None; }
};

// A group of getters as one header of drawers registers them.
struct IconImageGroup {
    std::string_view name;
    std::span<const IconImageRow> rows;
};

// Table rows for the drawer shapes; the drawer is a template argument so each row is
// a plain function pointer.
namespace icon_rows {

template <void (*Drawer)(gfx::Canvas&)>
constexpr IconImageRow plain(std::string_view name, gfx::Size canvas,
                             IconExtraStep step = IconExtraStep::None) {
    return {name, canvas, IconParameters::None, [](gfx::Canvas& c, const IconArgs&) { Drawer(c); },
            step};
}

template <void (*Drawer)(gfx::Canvas&, bool, bool)>
constexpr IconImageRow selectedGlow(std::string_view name, gfx::Size canvas) {
    return {name, canvas, IconParameters::SelectedGlow,
            [](gfx::Canvas& c, const IconArgs& a) { Drawer(c, a.first, a.second); },
            IconExtraStep::None};
}

// One flag: selected tab, selected or dark, as `kind` says.
template <void (*Drawer)(gfx::Canvas&, bool)>
constexpr IconImageRow oneFlag(std::string_view name, gfx::Size canvas, IconParameters kind,
                               IconExtraStep step = IconExtraStep::None) {
    return {name, canvas, kind, [](gfx::Canvas& c, const IconArgs& a) { Drawer(c, a.first); },
            step};
}

template <void (*Drawer)(gfx::Canvas&, const gfx::Rect&, bool)>
constexpr IconImageRow frameOn(std::string_view name, gfx::Size canvas) {
    return {name, canvas, IconParameters::FrameOn,
            [](gfx::Canvas& c, const IconArgs& a) { Drawer(c, a.frame, a.first); },
            IconExtraStep::None};
}

}  // namespace icon_rows

}  // namespace ui::kit
