/*
 * A page marker painted by the widget itself from two numbers, the page count and the current
 * page. The setters keep the current page within the count and ask for a repaint. Only centreOn
 * resizes the widget, so it has to be called again after the count changes if the dots are to fit.
 */
#include "ui/chords/page_indicator.h"

#include <QPainter>

#include <algorithm>

namespace ui::chords {
namespace {

constexpr double kDot = PageIndicator::kDotDiameter;
constexpr double kPitch = 11;  // dot and gap

}  // namespace

PageIndicator::PageIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setVisible(false);
}

void PageIndicator::setNumberOfPages(int pages) {
    m_pages = std::max(pages, 0);
    // Shrinking the count pulls the current page along: page 4 of 5 becomes page 2 when 3 remain.
    // The inner max keeps the upper bound at 0 with no pages, as clamp needs low <= high.
    m_current = std::clamp(m_current, 0, std::max(m_pages - 1, 0));
    setVisible(m_pages > 1);
    update();
}

void PageIndicator::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(m_pages - 1, 0));
    update();
}

void PageIndicator::centreOn(QPointF centre) {
    const double width = std::max(m_pages, 1) * kPitch;
    const double height = 2 * kPitch;
    setGeometry(static_cast<int>(centre.x() - width / 2), static_cast<int>(centre.y() - height / 2),
                static_cast<int>(width), static_cast<int>(height));
}

void PageIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double y = height() / 2.0;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? QColor(Qt::white) : QColor(128, 128, 128));
        // Each dot sits in the middle of its pitch: 3 pages give centres 5.5, 16.5 and 27.5 in a
        // width of 33.
        painter.drawEllipse(QPointF(kPitch * (i + 0.5), y), kDot / 2, kDot / 2);
    }
}

}  // namespace ui::chords
