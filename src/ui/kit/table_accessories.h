#pragma once

#include <QString>
#include <QTextEdit>

#include <memory>

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/path.h"
#include "ui/kit/draw_rect_block_view.h"

namespace ui::kit {

// The accessories of table rows, drawn at the origin of their own box (logical pixels),
// in the colour given, with butt caps and miter joins.

// An open chevron, 10 x 20: (2, 3) to (9, 10) to (2, 17), line width 1.5.
void drawDisclosureIndicator(gfx::Canvas& canvas, const gfx::Color& color);
// A check mark, 15 x 20: (1, 11) to (5, 15) to (13, 5), line width 1.5.
void drawCheckMark(gfx::Canvas& canvas, const gfx::Color& color);
// A padlock, 16 x 20, filled non-zero; the shackle's opening and the keyhole are
// wound against the outline so they stay empty.
void drawLock(gfx::Canvas& canvas, const gfx::Color& color);
gfx::Path lockPath();

constexpr gfx::Size kDisclosureIndicatorSize{10, 20};
constexpr gfx::Size kCheckMarkSize{15, 20};
constexpr gfx::Size kLockSize{16, 20};

// Block-drawn accessory views at (0, 0), transparent around their drawing, for a
// row's accessory.
std::unique_ptr<DrawRectBlockView> disclosureIndicator();  // in foregroundColor
std::unique_ptr<DrawRectBlockView> disclosureIndicatorWithColor(const gfx::Color& color);
std::unique_ptr<DrawRectBlockView> checkMark();  // in foregroundColor, not glowing
// Glowing: a soft halo of the same colour (radius 3, opacity 0.8) that reaches past the
// view's 15 x 20 bounds.
std::unique_ptr<DrawRectBlockView> checkMarkOfColor(const gfx::Color& color, bool glowing);
std::unique_ptr<DrawRectBlockView> lockOfColor(const gfx::Color& color);

// A 320 x 300 read-only text block for the foot of a grouped list: centred, in
// groupedTablelViewDetailTextFont, transparent, no scrolling, ignoring the mouse.
std::unique_ptr<QTextEdit> footerViewWithText(const QString& text, const gfx::Color& color);
std::unique_ptr<QTextEdit> footerViewWithText(const QString& text);  // in foregroundColor

}  // namespace ui::kit
