/*
 * Draws a button from up to four images and a title, and tells a click, a vertical pan and a
 * release outside apart. The mouse handlers pass events to QAbstractButton until a pan begins;
 * from then on they keep them, so a pan never ends in a click. paintEvent() picks the image by
 * state, fits the title beside it and draws the optional glow beneath the title.
 */
#include "ui/player/control_bar_button.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gfx/painter_canvas.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/focus_frame.h"

namespace ui::player {

using kit::StyleKit;

ControlBarButton::ControlBarButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    (void)platform::showsKeyboardFocus();  // watches the keys from the start
    // The base class emits clicked from within its release handler, so mouseReleaseEvent() can
    // read this flag right after calling it.
    connect(this, &QAbstractButton::clicked, this, [this] { m_clicked = true; });
}

void ControlBarButton::setImages(const QImage& normal, const QImage& highlighted,
                                 const QImage& selected) {
    m_normal = normal;
    m_highlighted = highlighted;
    m_selected = selected;
    update();
}

void ControlBarButton::setImageOpacity(double opacity) {
    m_imageOpacity = opacity;
    update();
}

void ControlBarButton::setSelected(bool selected) {
    if (selected == m_selectedState) {
        return;
    }
    m_selectedState = selected;
    update();
    if (QAccessible::isActive()) {
        // The selected state is kept apart from the base's own checked state, so assistive tools
        // have to be told of the change here.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void ControlBarButton::setTextGlow(bool glow) {
    m_glow = glow;
    update();
}

void ControlBarButton::mousePressEvent(QMouseEvent* event) {
    m_pressPosition = event->position();
    m_panning = false;
    m_pressed = event->button() == Qt::LeftButton;
    QAbstractButton::mousePressEvent(event);
}

void ControlBarButton::mouseMoveEvent(QMouseEvent* event) {
    if (m_pannable && (event->buttons() & Qt::LeftButton) != 0) {
        // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 5
        // down begins the pan. The offset sent is measured from the press, so the first one
        // already includes the way to the threshold; down is positive.
        if (!m_panning && (event->position() - m_pressPosition).manhattanLength() >=
                              QApplication::startDragDistance()) {
            m_panning = true;
            Q_EMIT panBegan();
        }
        if (m_panning) {
            Q_EMIT panChanged(event->position().y() - m_pressPosition.y());
            return;
        }
    }
    // The base class changes the down state as a held pointer crosses the button's edge; comparing
    // before and after turns that into the enter and exit signals.
    const bool wasDown = isDown();
    QAbstractButton::mouseMoveEvent(event);
    if (wasDown != isDown()) {
        Q_EMIT(isDown() ? dragEntered() : dragExited());
    }
}

void ControlBarButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_panning) {
        // The pan took the press over: no click, no release outside.
        m_panning = false;
        // The base class does not see this release, so the button would stay drawn as pressed.
        setDown(false);
        Q_EMIT panEnded();
        return;
    }
    const bool wasPressed = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    m_clicked = false;
    QAbstractButton::mouseReleaseEvent(event);
    // A left press that ended without a click was let go outside. The button must outlive the
    // slots on clicked, as m_clicked is read after they ran.
    if (wasPressed && !m_clicked) {
        Q_EMIT releasedOutside();
    }
}

void ControlBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled comes before pressed, and pressed before selected. A state without an image falls
    // through to the next, down to the normal one.
    const QImage* image = &m_normal;
    if (!isEnabled() && !m_disabled.isNull()) {
        image = &m_disabled;
    } else if (isDown() && !m_highlighted.isNull()) {
        image = &m_highlighted;
    } else if (m_selectedState && !m_selected.isNull()) {
        image = &m_selected;
    }
    const QString title = isEnabled() ? text() : QString();
    const QSizeF imageSize = image->isNull() ? QSizeF() : image->deviceIndependentSize();
    if (hasFocus() && platform::showsKeyboardFocus()) {
        painter.setPen(QPen(kit::toQColor(StyleKit::mainTintColor()), 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    // The title shrinks to fit the room the image leaves, as the platform's adjusting
    // font does; image and title stand side by side, centred as one.
    constexpr double kGap = 4;
    // A font set by the caller needs a pixel size: for one sized in points pixelSize() is -1, and
    // the loop below would not shrink it.
    QFont font = m_titleFont.value_or(QApplication::font(this));
    if (!m_titleFont) {
        font.setPixelSize(18);
    }
    const double room = width() - 8 - (imageSize.isEmpty() ? 0 : imageSize.width() + kGap);
    double titleWidth = title.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(title);
    // In a button 100 wide with an image of 24 the room is 100 - 8 - 28 = 64. A title about 80
    // wide at 18 px then fits at 14 px, with about 62. Below 8 px it shrinks no further and may
    // run over.
    while (titleWidth > room && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        titleWidth = QFontMetricsF(font).horizontalAdvance(title);
    }
    const double groupWidth =
        imageSize.width() + (title.isEmpty() || imageSize.isEmpty() ? 0 : kGap) + titleWidth;
    double x = (width() - groupWidth) / 2;
    if (!imageSize.isEmpty()) {
        // The regeneration pulse shows on whichever image is up: the pause image while
        // the band plays.
        painter.setOpacity(m_imageOpacity);
        painter.drawImage(QRectF(QPointF(x, (height() - imageSize.height()) / 2), imageSize),
                          *image);
        // Back to full, so the title does not fade with the image.
        painter.setOpacity(1);
        x += imageSize.width() + kGap;
    }
    if (title.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(font);
    const double y = (height() - metrics.height()) / 2;
    if (m_glow) {
        // The glow: a soft halo of the tint around the title's outline, under the title.
        // (The canvas's blurred shadow left a shadowed title out altogether.)
        QPainterPath outline;
        // addText() places the baseline, so the ascent is added to the top edge y that drawText()
        // is given below.
        outline.addText(x, y + metrics.ascent(), font, title);
        // Half of each stroke lies outside the outline: the wide one reaches 3 px, the narrow one
        // 1.5 px. Where both overlap the opacity is 1 - 0.88 * 0.75 = 0.34, falling to 0.12
        // further out.
        for (const auto& [width, alpha] : {std::pair{6.0, 0.12}, std::pair{3.0, 0.25}}) {
            painter.strokePath(
                outline, QPen(kit::toQColor(StyleKit::mainTintColor().withAlpha(alpha)), width,
                              Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    gfx::PainterCanvas canvas(painter);
    canvas.setFillColor(StyleKit::mainTintColor());
    // Family, pixel size and weight are all that is carried over; an italic title font would be
    // drawn upright.
    gfx::Font glyphs{font.family(), static_cast<double>(font.pixelSize())};
    glyphs.bold = font.bold();
    canvas.drawText(title, {x, y}, glyphs);
}

}  // namespace ui::player
