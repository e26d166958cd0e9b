/*
 * A widget whose painting is done by a block the caller supplies: setting the block schedules a
 * repaint, and paintEvent() then runs it on a canvas over the widget's painter.
 */
#include "ui/kit/draw_rect_block_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "gfx/painter_canvas.h"

namespace ui::kit {

void DrawRectBlockView::setDrawRectBlock(DrawRectBlock block) {
    m_drawRectBlock = std::move(block);
    update();
}

void DrawRectBlockView::paintEvent(QPaintEvent* event) {
    // Without a block the view paints nothing of its own.
    if (!m_drawRectBlock) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    // The block gets the area to repaint, which can be smaller than the view.
    const QRect dirty = event->rect();
    m_drawRectBlock(
        canvas, gfx::Rect{static_cast<double>(dirty.x()), static_cast<double>(dirty.y()),
                          static_cast<double>(dirty.width()), static_cast<double>(dirty.height())});
}

std::unique_ptr<DrawRectBlockView> viewWithFrame(const QRect& frame, DrawRectBlock block) {
    auto view = std::make_unique<DrawRectBlockView>();
    view->setGeometry(frame);
    view->setDrawRectBlock(std::move(block));
    return view;
}

// The view starts with an empty frame, so the caller or a layout must size it.
std::unique_ptr<DrawRectBlockView> viewWithDrawRectBlock(DrawRectBlock block) {
    return viewWithFrame(QRect(), std::move(block));
}

}  // namespace ui::kit
