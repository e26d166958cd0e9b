/*
 * Shows two lists side by side and reports the row the user picks in either one. Changes made by
 * code pass through the same Qt signal as the user's, so a shared quiet flag silences them while a
 * column is filled or a row is set. An event filter on both lists moves the focus sideways and
 * keeps the chosen row centred.
 */
#include "ui/chords/chord_picker.h"

#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"

#include <QHBoxLayout>
#include <QKeyEvent>

namespace ui::chords {

ChordPicker::ChordPicker(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This stretch and the one after the lists keep the fixed-width columns together in the
    // middle.
    row->addStretch(1);
    const QColor text = kit::toQColor(kit::StyleKitIOS::foregroundColor());
    const QColor back = kit::toQColor(kit::StyleKitIOS::backgroundDarkColor());
    for (int component = 0; component < 2; ++component) {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; }"
                                           "QListWidget::item { padding: 4px; }"
                                           "QListWidget::item:selected { background: %3; }")
                                .arg(back.name(), text.name(), back.lighter(170).name()));
        list->installEventFilter(this);
        // The column number is captured by value, as the loop variable is gone when the signal
        // arrives. A negative row means that no row is current and is not reported.
        connect(list, &QListWidget::currentRowChanged, this, [this, component](int r) {
            if (!m_quiet && r >= 0)
                Q_EMIT rowSelected(r, component);
        });
        m_columns[component] = list;
        row->addWidget(list);
    }
    row->addStretch(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, back);
    setPalette(palette);
}

// Refills a column and keeps its row number, not its title, clamped to the new list: row 15
// becomes row 9 when ten titles arrive. A column without a current row starts at row 0.
void ChordPicker::setColumn(int component, const QStringList& titles, int widthPx) {
    QListWidget* list = m_columns.at(component);
    // Clearing and reselecting both change the current row; without the flag, listeners would
    // rebuild from a half-filled column.
    m_quiet = true;
    const int keep = list->currentRow();
    list->clear();
    for (const QString& title : titles) {
        auto* item = new QListWidgetItem(title, list);
        item->setTextAlignment(Qt::AlignCenter);
    }
    list->setFixedWidth(widthPx);
    list->setCurrentRow(std::clamp(keep, 0, std::max(static_cast<int>(titles.size()) - 1, 0)));
    m_quiet = false;
}

int ChordPicker::numberOfRows(int component) const {
    return m_columns.at(component)->count();
}

int ChordPicker::selectedRow(int component) const {
    // With no current row this answers 0, even for an empty column, so callers must look that row
    // up with a bounds check.
    return std::max(m_columns.at(component)->currentRow(), 0);
}

QString ChordPicker::titleOfRow(int row, int component) const {
    const QListWidgetItem* item = m_columns.at(component)->item(row);
    return item ? item->text() : QString();
}

void ChordPicker::selectRow(int row, int component) {
    QListWidget* list = m_columns.at(component);
    m_quiet = true;
    list->setCurrentRow(row);
    if (QListWidgetItem* item = list->item(row))
        list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    m_quiet = false;
}

void ChordPicker::resizeEvent(QResizeEvent*) {
    // The chosen rows stand in the middle, as on a wheel.
    for (QListWidget* list : m_columns)
        if (QListWidgetItem* item = list->currentItem())
            list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

// Sees the lists' events before they do. Left in the second column and Right in the first are
// consumed after moving the focus; everything else, resizes included, goes on to the list.
bool ChordPicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        for (QListWidget* list : m_columns)
            if (watched == list && list->currentItem())
                list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left && watched == m_columns[1]) {
            m_columns[0]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Right && watched == m_columns[0]) {
            m_columns[1]->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui::chords
