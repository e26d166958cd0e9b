/*
 * Draws the progress line in one paint pass from the single stored value, which switches the track
 * between full width and inset and sets the length of the glowing part.
 */
#include "ui/player/playback_progress_view.h"

#include <QPainter>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit.h"

namespace ui::player {

namespace icon = kit::icon;
using kit::StyleKit;

PlaybackProgressView::PlaybackProgressView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaybackProgressView::setProgress(float progress) {
    m_progress = progress;
    update();
}

void PlaybackProgressView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    const double w = width();
    // The extra 0.25 puts the half-point hairline on a pixel edge: at height 12, mid is 6.25 and
    // the line covers 6 to 6.5.
    const double mid = height() / 2.0 + 0.25;
    const bool played = m_progress > 0;
    const double left = played ? 40 : 0;
    const double right = played ? w - 40 : w;
    icon::stroke(canvas, icon::polyline({{left, mid}, {right, mid}}),
                 StyleKit::backgroundDarkColor(), icon::strokeStyle(0.5));
    if (!played) {
        return;
    }
    // The shadow is set inside save and restore, so the glow belongs to the played part alone.
    canvas.save();
    canvas.setShadow({0, 0}, 4, StyleKit::mainTintColor());
    icon::stroke(
        canvas, icon::polyline({{40, mid}, {40 + static_cast<double>(m_progress) * (w - 80), mid}}),
        StyleKit::mainTintColor(), icon::strokeStyle(1.5));
    canvas.restore();
}

}  // namespace ui::player
