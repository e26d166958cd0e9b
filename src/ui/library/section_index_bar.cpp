/*
 * Paints a centred column of section titles and turns the height of a press or drag into an entry
 * number. Painting and hit testing both go through entryHeight() and top(), which work from the
 * current size and titles, so the entry drawn at a height is the one reported there.
 */
#include "ui/library/section_index_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "library/library_keys.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::library {
namespace {

constexpr int kWidth = 18;
constexpr int kMaxEntryHeight = 15;

void drawMagnifier(QPainter& painter, const QRectF& box, const QColor& color) {
    const double side = std::min(box.width(), box.height()) * 0.7;
    // The ring sits a little up and left to leave room for the handle, which starts on its lower
    // right edge: 0.72 is close to the cosine of 45 degrees.
    const QPointF centre = box.center() - QPointF(side * 0.12, side * 0.12);
    const double radius = side * 0.3;
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    painter.drawLine(handle, handle + QPointF(side * 0.25, side * 0.25));
}

}  // namespace

SectionIndexBar::SectionIndexBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SectionIndexBar::setTitles(QStringList titles) {
    m_titles = std::move(titles);
    update();
}

QSize SectionIndexBar::sizeHint() const {
    return {kWidth, int(m_titles.size()) * kMaxEntryHeight};
}

int SectionIndexBar::entryHeight() const {
    if (m_titles.isEmpty()) {
        return 0;
    }
    // 27 titles in 400 pixels get 14 each, and in 600 the cap of 15. The lower bound of 1 keeps
    // entryAt() from dividing by zero when there are more titles than pixels.
    return std::clamp(height() / int(m_titles.size()), 1, kMaxEntryHeight);
}

int SectionIndexBar::top() const {
    return std::max(0, (height() - entryHeight() * int(m_titles.size())) / 2);
}

QRect SectionIndexBar::entryRect(int entry) const {
    return {0, top() + entry * entryHeight(), width(), entryHeight()};
}

int SectionIndexBar::entryAt(int y) const {
    // Must come before the division below, as entryHeight() is 0 for an empty list.
    if (m_titles.isEmpty()) {
        return -1;
    }
    // Above the first entry or below the last, the nearest one is meant.
    return std::clamp((y - top()) / entryHeight(), 0, int(m_titles.size()) - 1);
}

void SectionIndexBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = kit::toQColor(kit::StyleKit::mainTintColor());
    QFont font = kit::StyleKit::tablelViewSectionHeaderTextFont();
    // Three pixels less than the entry, within 6 to 11: an entry 12 high gets 9.
    font.setPixelSize(std::max(6, std::min(11, entryHeight() - 3)));
    painter.setFont(font);
    for (int entry = 0; entry < m_titles.size(); ++entry) {
        const QRect box = entryRect(entry);
        // The leading :: is needed: inside this namespace a plain `library` would mean
        // ui::library.
        if (m_titles.at(entry) == ::library::keys::kIndexSearch) {
            drawMagnifier(painter, box, color);
            continue;
        }
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, m_titles.at(entry));
    }
}

void SectionIndexBar::selectAt(int y) {
    const int entry = entryAt(y);
    if (entry < 0 || entry == m_lastEntry) {
        return;
    }
    m_lastEntry = entry;
    Q_EMIT entrySelected(entry);
}

void SectionIndexBar::mousePressEvent(QMouseEvent* event) {
    // Forgotten at each press, so pressing the same entry twice reports it twice.
    m_lastEntry = -1;
    selectAt(int(event->position().y()));
}

void SectionIndexBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        selectAt(int(event->position().y()));
    }
}

}  // namespace ui::library
