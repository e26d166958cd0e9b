#pragma once

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

#include "gfx/canvas.h"

namespace ui::kit {

// Draws the rectangle it is given (widget coordinates, logical pixels).
using DrawRectBlock = std::function<void(gfx::Canvas& canvas, const gfx::Rect& rect)>;

// A widget whose whole drawing is a block, so screens make backgrounds, selected
// backgrounds and accessories without a widget class of their own. It fills no
// background itself; callers set colours, opacity and size. Anti-aliased.
class DrawRectBlockView : public QWidget {
public:
    explicit DrawRectBlockView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Replaces the block; an empty block draws nothing.
    void setDrawRectBlock(DrawRectBlock block);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawRectBlock m_drawRectBlock;
};

// A block-drawn view placed at `frame` (in its future parent's coordinates).
std::unique_ptr<DrawRectBlockView> viewWithFrame(const QRect& frame, DrawRectBlock block);
// The same with an empty frame, for an owner that sizes it (a list's background).
std::unique_ptr<DrawRectBlockView> viewWithDrawRectBlock(DrawRectBlock block);

}  // namespace ui::kit
