#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace ui::library {

// The row menus of a song list in desktop form. A row dragged to the left (by the
// mouse, or a trackpad's horizontal swipe) uncovers two buttons at its right end,
// Trash and More; one row is open at a time, and a click anywhere else closes it. The
// same two actions are in the row's context menu (right click), and the Delete key
// is Trash for the current row. Rows without a menu (section headers, and every row
// while `blocked` answers true, such as during a search) offer none.
class RowMenus final : public QObject {
    Q_OBJECT
public:
    // How far a row must be dragged before it opens, in pixels.
    static constexpr int kOpenDistancePx = 40;

    // `hasMenu` tells which rows offer the menu. `trashTitle` and `moreTitle` name the
    // two buttons; an empty `moreTitle` leaves More out.
    RowMenus(QAbstractItemView& view, std::function<bool(const QModelIndex&)> hasMenu,
             QString trashTitle, QString moreTitle);
    ~RowMenus() override;

    void setBlocked(std::function<bool()> blocked) { m_blocked = std::move(blocked); }
    void setTrashTitle(const QString& title);

    // Uncovers the buttons of `row`; closes any other.
    void openMenu(const QModelIndex& row);
    void closeMenu();
    bool isOpen() const { return m_open.isValid(); }
    QModelIndex openRow() const { return m_open; }
    // The uncovered buttons (null while no row is open).
    QPushButton* trashButton() const { return m_trash; }
    QPushButton* moreButton() const { return m_more; }
    // The context menu of a row at `globalPos`; returns once it has closed.
    void showContextMenu(const QModelIndex& row, const QPoint& globalPos);

Q_SIGNALS:
    // `byKey`: the Delete key asked, with no menu in sight; the list then says what
    // it did.
    void trashRequested(const QModelIndex& row, bool byKey = false);
    // `rowRect` is the row's rectangle in the view's viewport, for the sheet.
    void moreRequested(const QModelIndex& row, const QRect& rowRect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offersMenu(const QModelIndex& row) const;
    void placeButtons();

    QAbstractItemView& m_view;
    std::function<bool(const QModelIndex&)> m_hasMenu;
    std::function<bool()> m_blocked;
    QString m_trashTitle;
    QString m_moreTitle;
    QPersistentModelIndex m_open;
    QPointer<QWidget> m_panel;
    QPointer<QPushButton> m_trash;
    QPointer<QPushButton> m_more;
    QPersistentModelIndex m_pressed;
    QPoint m_pressPoint;
    bool m_dragging = false;
    int m_wheelX = 0;
};

}  // namespace ui::library
