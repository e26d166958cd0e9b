/*
 * Paints a QTabBar wholly by itself, with icon, title and badge per tab, while the base class
 * keeps the selection, the layout and the input. What is drawn comes from m_data, a vector
 * parallel to the base's tabs. addItem() and tabRemoved() keep the two in step, and paintEvent()
 * indexes m_data without a check, so tabs must be added through addItem() and not through addTab()
 * directly.
 */
#include "ui/platform/tab_bar.h"

#include <QPainter>
#include <QPixmap>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/focus_frame.h"

namespace ui::platform {

TabBar::TabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(true);
    setDrawBase(false);
    setDocumentMode(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setFixedHeight(kHeightPx);
    // The Tab key can bring the focus here, but a click on a tab leaves it where it was.
    setFocusPolicy(Qt::TabFocus);
    (void)showsKeyboardFocus();  // watches the keys from the start
}

int TabBar::addItem(const TabItem& item) {
    const int index = addTab(item.title);
    // The first addTab() emits currentChanged before this entry exists; a slot that calls item()
    // at that moment gets a blank TabItem.
    m_data.insert(m_data.begin() + index, TabData{item, {}});
    setAccessibleTabName(index, item.title);
    return index;
}

TabItem TabBar::item(int index) const {
    return index >= 0 && index < static_cast<int>(m_data.size()) ? m_data[index].item : TabItem{};
}

void TabBar::setBadge(int index, const QString& text) {
    if (index < 0 || index >= count()) {
        return;
    }
    TabData& data = m_data[index];
    data.badge = text;
    // The badge is read out with the tab's title.
    setAccessibleTabName(index, text.isEmpty()
                                    ? data.item.title
                                    : QStringLiteral("%1 (%2)").arg(data.item.title, text));
    update();
}

QString TabBar::badge(int index) const {
    return index >= 0 && index < static_cast<int>(m_data.size()) ? m_data[index].badge : QString();
}

void TabBar::tabRemoved(int index) {
    if (index >= 0 && index < static_cast<int>(m_data.size())) {
        // The entries behind move down with their tabs: with tab 1 gone, the badge of tab 2 is
        // found at index 1.
        m_data.erase(m_data.begin() + index);
    }
    QTabBar::tabRemoved(index);
}

QSize TabBar::tabSizeHint(int index) const {
    Q_UNUSED(index);
    return {96, kHeightPx};
}

QSize TabBar::minimumTabSizeHint(int index) const {
    Q_UNUSED(index);
    // The width a tab may shrink to in a narrow bar, as there are no scroll buttons: four tabs
    // need 4 * 56 = 224 px.
    return {56, kHeightPx};
}

void TabBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    using kit::StyleKit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kit::toQColor(StyleKit::backgroundDarkColor()));
    // The bar's top edge, 1 px in the separator colour.
    painter.fillRect(QRect(0, 0, width(), 1),
                     kit::toQColor(StyleKit::tableViewCellSeparatorColor()));

    // Off (while a list is being edited): the tabs drawn faint, as they take no click.
    if (!isEnabled()) {
        // Set after the background and the top edge, so these stay at full strength and the tabs
        // alone fade.
        painter.setOpacity(kDisabledOpacity);
    }
    QFont font = this->font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int index = 0; index < count(); ++index) {
        const QRect cell = tabRect(index);
        const TabData& data = m_data[index];
        const bool selected = index == currentIndex();
        const QImage& image = selected && !data.item.selectedImage.isNull()
                                  ? data.item.selectedImage
                                  : data.item.image;
        QRectF iconRect;
        if (!image.isNull()) {
            // At most 30 points high, so the title fits under it.
            QSizeF size = image.deviceIndependentSize();
            if (size.height() > 30.0) {
                // Both sides shrink by one factor, which keeps the proportions: 50 by 40 becomes
                // 37.5 by 30. The icon then ends at 3 + 30 = 33, just above the title's top at 34.
                size *= 30.0 / size.height();
            }
            iconRect = QRectF(cell.center().x() - size.width() / 2.0, cell.top() + 3, size.width(),
                              size.height());
            painter.drawImage(iconRect, image);
        }
        painter.setPen(
            kit::toQColor(selected ? StyleKit::mainTintColor() : StyleKit::mainTintDarkerColor()));
        const QRect textRect(cell.left(), cell.top() + 34, cell.width(), 14);
        painter.drawText(
            textRect, Qt::AlignHCenter | Qt::AlignTop,
            painter.fontMetrics().elidedText(data.item.title, Qt::ElideRight, cell.width() - 4));
        if (!data.badge.isEmpty()) {
            // The badge is at least as wide as its height of 18, so a text 6 px wide gives a
            // circle; one of 20 px gives a pill 28 px wide.
            const int side = std::max(18, painter.fontMetrics().horizontalAdvance(data.badge) + 8);
            // Overlaps the icon's right edge by 2 px; with no icon it starts a little right of the
            // cell's centre.
            const double left = iconRect.isNull() ? cell.center().x() + 6 : iconRect.right() - 2;
            const QRectF disc(left, cell.top() + 2, side, 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 59, 48));
            painter.drawRoundedRect(disc, 9, 9);
            painter.setPen(Qt::white);
            painter.drawText(disc, Qt::AlignCenter, data.badge);
        }
        if (hasFocus() && selected && showsKeyboardFocus()) {
            painter.setPen(QPen(kit::toQColor(StyleKit::mainTintColor()), 1, Qt::DotLine));
            // A badge on this tab leaves its red brush set, which would fill the frame.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(2, 2, -3, -3));
        }
    }
}

}  // namespace ui::platform
