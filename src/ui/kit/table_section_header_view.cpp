/*
 * Paints the band behind a section title and keeps one label on it; the constructor passes its
 * shrinking label through setTextLabel, the same route callers use to replace it.
 */
#include "ui/kit/table_section_header_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "ui/kit/fit_width_label.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::kit {

namespace {

constexpr QRect kLabelFrame(13, 0, 250, 22);

}  // namespace

TableSectionHeaderView::TableSectionHeaderView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    if (frame.isValid()) {
        setGeometry(frame);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto label = std::make_unique<FitWidthLabel>();
    label->setGeometry(kLabelFrame);
    setTextColor(*label, StyleKit::tableViewSectionHeaderTextColor());
    label->setFont(StyleKit::tablelViewSectionHeaderTextFont());
    setTextLabel(std::move(label));
}

void TableSectionHeaderView::setTextLabel(std::unique_ptr<QLabel> label) {
    // Deleting the old child also removes it from this widget. A null argument then leaves the
    // header without a label, and textLabel() returns null.
    delete m_textLabel;
    m_textLabel = label.release();
    if (m_textLabel != nullptr) {
        m_textLabel->setParent(this);
        m_textLabel->show();
    }
}

QSize TableSectionHeaderView::sizeHint() const {
    // QRect::right() is left + width - 1, so the hint is 262 + 1 = 263 wide and 22 high.
    return {kLabelFrame.right() + 1, kLabelFrame.height()};
}

void TableSectionHeaderView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(StyleKit::tableViewSectionHeaderColor()));
}

}  // namespace ui::kit
