/*
 * Builds a row of exclusive buttons that acts as one choice. A button group holds the choice, and
 * each button's id in it equals its place in the segment list, so ids and indexes are
 * interchangeable. Toggles reach the group's signal and go out as valueChanged, unless a flag
 * marks them as made by code. Widths are measured from the content and then stretched to the
 * control's real width; the control paints the frame and dividers, each segment its own fill and
 * content.
 */
#include "ui/player/glass_segmented_control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/focus_frame.h"

namespace ui::player {
namespace {

using kit::StyleKit;
namespace icon = kit::icon;

constexpr int kHeight = 36;
constexpr int kPadding = 24;

class Segment final : public QAbstractButton {
public:
    explicit Segment(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        (void)platform::showsKeyboardFocus();  // watches the keys from the start
    }

    void setItem(const GlassSegmentedControl::Item& item) {
        m_image = item.image;
        setText(item.text);
        // A segment with only an image has no text to fall back on, so its item needs an
        // accessible name to be announced.
        setAccessibleName(item.accessibleName.isEmpty() ? item.text : item.accessibleName);
        update();
    }

    // The width without padding. An image takes precedence over the text here just as in
    // paintEvent, so what is measured is what is drawn.
    int contentWidth() const {
        if (!m_image.isNull()) {
            return static_cast<int>(std::ceil(m_image.deviceIndependentSize().width()));
        }
        return static_cast<int>(
            std::ceil(QFontMetricsF(StyleKit::mediumTextFont()).horizontalAdvance(text())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const gfx::Color tint = StyleKit::mainTintColor();
        if (isChecked() || isDown()) {
            painter.fillRect(rect(), kit::toQColor(tint.withAlpha(0.2)));
        }
        // The frame shows where the keys go; after a click it has no use.
        if (hasFocus() && platform::showsKeyboardFocus()) {
            painter.setPen(QPen(kit::toQColor(tint), 1, Qt::DotLine));
            // The half-point offset puts the line, 1 wide, on whole pixels at normal density.
            painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
        }
        if (!m_image.isNull()) {
            const QSizeF size = m_image.deviceIndependentSize();
            painter.drawImage(
                QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                m_image);
            return;
        }
        painter.setFont(StyleKit::mediumTextFont());
        painter.setPen(kit::toQColor(tint));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QImage m_image;
};

}  // namespace

GlassSegmentedControl::GlassSegmentedControl(QList<Item> items, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_group->setExclusive(true);
    for (const Item& item : items) {
        auto* segment = new Segment(this);
        segment->setItem(item);
        // The list's size before the append is the new segment's index, which makes the id match
        // its place.
        m_group->addButton(segment, static_cast<int>(m_segments.size()));
        m_segments.append(segment);
    }
    // A segment turned on by the user: a click, a key, or the toggle action a screen
    // reader sends (which is no click); turning one on from code reports nothing.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of choice toggles two buttons, the old one off and the new one on; only the
        // second is reported. Choosing the segment already on toggles nothing and so reports
        // nothing.
        if (checked && !m_settingSelection) {
            Q_EMIT valueChanged(id);
        }
    });
    sizeToFit();
}

int GlassSegmentedControl::selectedSegmentIndex() const {
    return m_group->checkedId();
}

void GlassSegmentedControl::setSelectedSegmentIndex(int index) {
    // Silences the toggle handler for the whole call; the old value comes back on both ways out.
    const QScopedValueRollback<bool> quiet(m_settingSelection, true);
    if (index < 0 || index >= count()) {
        // An exclusive group refuses to uncheck its chosen button, so exclusivity has to be lifted
        // while the segments are cleared.
        m_group->setExclusive(false);
        for (QAbstractButton* segment : m_segments) {
            segment->setChecked(false);
        }
        m_group->setExclusive(true);
        return;
    }
    m_segments[index]->setChecked(true);
    update();
}

void GlassSegmentedControl::setItem(int index, const Item& item) {
    if (index < 0 || index >= count()) {
        return;
    }
    // The new content is not measured here; sizeToFit gives the segment a width to match.
    static_cast<Segment*>(m_segments[index])->setItem(item);
}

QAbstractButton* GlassSegmentedControl::segment(int index) const {
    return index >= 0 && index < count() ? m_segments[index] : nullptr;
}

void GlassSegmentedControl::sizeToFit() {
    int total = 0;
    for (QAbstractButton* segment : m_segments) {
        // No segment gets less than 50: content 20 wide makes 44 with the padding and is raised to
        // 50, content 40 wide makes 64. layoutSegments uses the same formula, and the two must
        // agree for the stretch to be 1 after fitting.
        total += std::max(50, static_cast<Segment*>(segment)->contentWidth() + kPadding);
    }
    const QPointF centre = QRectF(geometry()).center();
    setGeometry(static_cast<int>(std::lround(centre.x() - total / 2.0)),
                static_cast<int>(std::lround(centre.y() - kHeight / 2.0)), total, kHeight);
    // Needed even after setGeometry, which brings a resize event only if the size changed; the
    // segments' shares may differ while the total stays the same.
    layoutSegments();
}

void GlassSegmentedControl::resizeEvent(QResizeEvent*) {
    layoutSegments();
}

void GlassSegmentedControl::layoutSegments() {
    int natural = 0;
    QList<int> widths;
    for (QAbstractButton* segment : m_segments) {
        widths.append(std::max(50, static_cast<Segment*>(segment)->contentWidth() + kPadding));
        natural += widths.back();
    }
    const double stretch = natural > 0 ? static_cast<double>(width()) / natural : 1;
    double x = 0;
    for (int i = 0; i < count(); ++i) {
        // The last segment ends at the control's edge whatever the rounding errors in the sum.
        const double next = i + 1 == count() ? width() : x + widths[i] * stretch;
        // Each width is the difference of two rounded edges, so neighbours meet without a gap or
        // an overlap. Three equal segments in a width of 200 have edges at 67, 133 and 200, and so
        // widths of 67, 66 and 67.
        m_segments[i]->setGeometry(static_cast<int>(std::lround(x)), 0,
                                   static_cast<int>(std::lround(next) - std::lround(x)), height());
        x = next;
    }
}

void GlassSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const gfx::Color tint = StyleKit::mainTintColor();
    gfx::PainterCanvas canvas(painter);
    const gfx::Rect frame{0.5, 0.5, width() - 1.0, height() - 1.0};
    icon::stroke(canvas, icon::roundedRect(frame, 4), tint, icon::strokeStyle(1));
    // Dividers stand at the left edge of each segment but the first, read from the segments' real
    // positions so that they follow the last layout.
    for (int i = 1; i < count(); ++i) {
        const double x = m_segments[i]->x() + 0.5;
        icon::stroke(canvas, icon::polyline({{x, 0.5}, {x, height() - 0.5}}), tint,
                     icon::strokeStyle(1));
    }
}

}  // namespace ui::player
