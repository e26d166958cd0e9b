/*
 * Turns the label of the sounding beat into a list of placed, lit or unlit dots, and paints that
 * list over a background. The layout is a free function of size, label and beat count, so it can
 * be worked out without a widget; the view only stores the latest label and count and lays the
 * dots out again at each paint.
 */
#include "ui/song/count_in_view.h"

#include <QPainter>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/transport_icons.h"

namespace ui::song {
namespace {

constexpr double kDot = 36;

gfx::Rect toRect(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

QList<CountInDot> countInDots(double width, double height, const QString& text, int beats) {
    QString label = text;
    if (label.startsWith(u'*')) {
        label.remove(0, 1);
    }
    if (label.isEmpty() || beats <= 0) {
        return {};
    }
    double y = height / 2 - 18;
    int rows = 1;
    int bar = 1;
    int beat = 0;
    int perRow = beats;
    if (const qsizetype dash = label.indexOf(u'-'); dash >= 0) {
        rows = 2;
        bar = label.left(dash).toInt();
        beat = label.mid(dash + 1).toInt();
        perRow = beats / 2;
        // Rows are 54 apart (1.5 dots), so moving up by half of that keeps the pair centred: at
        // height 140 they start at 25 and 79.
        y -= 27;
    } else {
        beat = label.toInt();
    }
    if (perRow <= 0) {
        return {};
    }
    const double gap = width / (perRow + 1);
    // Centres the row: for width 240 and four dots the gap is 48 and the first dot starts at 30.
    const double x0 = (width - gap * (perRow - 1) - kDot) / 2;
    QList<CountInDot> dots;
    for (int r = 0; r < rows; ++r) {
        for (int j = 0; j < perRow; ++j) {
            // With "2-3" of 8 beats, the second test lights the whole first row and the first test
            // lights three dots of the second.
            const bool on = (j < beat && r < bar) || (r == 0 && bar == 2);
            dots.append({QRectF(x0 + gap * j, y + kDot * 1.5 * r, kDot, kDot), on});
        }
    }
    return dots;
}

CountInView::CountInView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kWidth, kHeight);
    hide();
}

void CountInView::setCount(const QString& text, int beats) {
    m_text = text;
    m_beats = beats;
    update();
}

void CountInView::clear() {
    setCount(QString(), 0);
}

void CountInView::paintEvent(QPaintEvent*) {
    // An empty label paints nothing, not even the background, though the widget may still be
    // shown.
    if (m_text.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    kit::TransportIcons::drawCountInBackground(canvas, toRect(QRectF(rect())));
    for (const CountInDot& dot : countInDots(width(), height(), m_text, m_beats)) {
        kit::TransportIcons::drawCountInDot(canvas, toRect(dot.frame), dot.on);
    }
}

}  // namespace ui::song
