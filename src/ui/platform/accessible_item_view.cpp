/*
 * Stands between the accessibility tree and Qt's interface for an item view, so that view and
 * cells report invisible while the view is hidden. itemViewAccessible obtains Qt's interface and
 * wraps it; the wrapper forwards calls and swaps cells as they pass, Qt's for ours on the way out
 * and ours for Qt's on the way in. Wrappers keep ids instead of pointers to Qt's objects, and a
 * failed lookup gives an empty answer. Two hashes pair the cells and must change together; a model
 * change goes to Qt's interface first, then the stale wrappers are dropped.
 */
#include "ui/platform/accessible_item_view.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>

#include <utility>

namespace ui::platform {
namespace {

class ItemViewAccessible;

// One of Qt's cells (or header cells) as the tree shows it. Qt's cell is reached by its
// id on every call: the view's interface deletes it when the model changes.
class ItemCellAccessible final : public QAccessibleInterface,
                                 public QAccessibleTableCellInterface,
                                 public QAccessibleActionInterface {
public:
    ItemCellAccessible(const ItemViewAccessible& view, QAccessible::Id own)
        : view_(view), own_(own) {}

    // Null once Qt has deleted its cell. The calls that forward to it then give an empty or
    // default value, so a client still holding this wrapper reads no freed memory.
    QAccessibleInterface* own() const { return QAccessible::accessibleInterface(own_); }

    bool isValid() const override { return own() != nullptr && own()->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return own() != nullptr ? own()->window() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return own() != nullptr ? own()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    QRect rect() const override { return own() != nullptr ? own()->rect() : QRect(); }
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // For a cell that is gone the indexes fall back to -1 and not to 0, since 0 is a real row or
    // column.
    bool isSelected() const override { return cell() != nullptr && cell()->isSelected(); }
    int columnExtent() const override { return cell() != nullptr ? cell()->columnExtent() : 0; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    int columnIndex() const override { return cell() != nullptr ? cell()->columnIndex() : -1; }
    int rowExtent() const override { return cell() != nullptr ? cell()->rowExtent() : 0; }
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int rowIndex() const override { return cell() != nullptr ? cell()->rowIndex() : -1; }
    QAccessibleInterface* table() const override;

    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    // Null when Qt's cell is gone and also when it offers no such interface, so callers need a
    // single check.
    QAccessibleTableCellInterface* cell() const {
        return own() != nullptr ? own()->tableCellInterface() : nullptr;
    }
    QAccessibleActionInterface* actions() const {
        return own() != nullptr ? own()->actionInterface() : nullptr;
    }

    const ItemViewAccessible& view_;  // deletes this cell before it goes
    const QAccessible::Id own_;
};

// The view: Qt's interface answers, and every cell it hands out is given as ours.
class ItemViewAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // uniqueId files the interface in Qt's cache if it is not there yet; the id is all that is
    // kept of it.
    ItemViewAccessible(QAbstractItemView* view, QAccessibleInterface* own)
        : view_(view), own_(QAccessible::uniqueId(own)) {}
    // A copy would delete the same ids a second time in its destructor.
    ItemViewAccessible(const ItemViewAccessible&) = delete;
    ItemViewAccessible& operator=(const ItemViewAccessible&) = delete;
    ~ItemViewAccessible() override {
        // Our cells go first, as they hold a reference to this object. The cache owns them, so
        // they are deleted through their ids and not with delete.
        for (const QAccessible::Id cell : std::as_const(cells_)) {
            QAccessible::deleteAccessibleInterface(cell);
        }
        QAccessible::deleteAccessibleInterface(own_);
    }

    // A view on a tab not shown (or in a closed window) is not on screen.
    bool onScreen() const { return view_ != nullptr && view_->isVisible(); }

    // Ours for one of Qt's cells; what is not a cell (a widget's interface) as it is.
    QAccessibleInterface* ours(QAccessibleInterface* cell) const {
        // Qt's cells have no QObject, while a widget's interface does. Our own cells have none
        // either, so pass only what Qt's interface returned: one of ours would be wrapped a second
        // time.
        if (cell == nullptr || cell->object() != nullptr) {
            return cell;
        }
        const QAccessible::Id id = QAccessible::uniqueId(cell);
        // A cell keeps its wrapper, so two cellAt(2, 0) calls give one pointer and one id until a
        // model change drops the cell.
        if (const auto found = cells_.constFind(id); found != cells_.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        auto* wrapped = new ItemCellAccessible(*this, id);
        // Registering hands the wrapper to Qt's cache, which owns it from here. Both hashes are
        // filled together, as qts and modelChange rely on them matching.
        cells_.insert(id, QAccessible::registerAccessibleInterface(wrapped));
        theirs_.insert(wrapped, id);
        return wrapped;
    }
    QList<QAccessibleInterface*> ours(const QList<QAccessibleInterface*>& cells) const {
        QList<QAccessibleInterface*> wrapped;
        wrapped.reserve(cells.size());
        for (QAccessibleInterface* cell : cells) {
            wrapped.append(ours(cell));
        }
        return wrapped;
    }
    // Qt's for one of ours (Qt's interface reads its own cells' insides).
    const QAccessibleInterface* qts(const QAccessibleInterface* child) const {
        // Gives null when the wrapper has outlived Qt's cell, which the callers turn into -1. The
        // pointer serves only as a key here and is not dereferenced.
        if (const auto found = theirs_.constFind(child); found != theirs_.constEnd()) {
            return QAccessible::accessibleInterface(*found);
        }
        return child;
    }

    bool isValid() const override { return own() != nullptr && own()->isValid(); }
    QObject* object() const override { return view_; }
    QWindow* window() const override { return own() != nullptr ? own()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        return own() != nullptr ? own()->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return own() != nullptr ? ours(own()->child(index)) : nullptr;
    }
    int childCount() const override { return own() != nullptr ? own()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QAccessibleInterface* theirs = qts(child);
        return own() != nullptr && theirs != nullptr ? own()->indexOfChild(theirs) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return own() != nullptr ? ours(own()->childAt(x, y)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return own() != nullptr ? ours(own()->focusChild()) : nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        return own() != nullptr ? own()->text(kind) : QString();
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (own() != nullptr) {
            own()->setText(kind, text);
        }
    }
    QRect rect() const override { return own() != nullptr ? own()->rect() : QRect(); }
    QAccessible::Role role() const override {
        return own() != nullptr ? own()->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state = own() != nullptr ? own()->state() : QAccessible::State();
        // This can only add the flag: a view Qt calls invisible stays so, and one on a hidden tab
        // becomes so whatever Qt says.
        state.invisible = state.invisible || !onScreen();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The table base lies at another address than the first base, and the caller casts the
        // void pointer straight to it, so the static_cast is needed. Where Qt's view offers no
        // table, neither does this one.
        if (type == QAccessible::TableInterface && table() != nullptr) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return nullptr;
    }

    QAccessibleInterface* caption() const override {
        return table() != nullptr ? table()->caption() : nullptr;
    }
    QAccessibleInterface* summary() const override {
        return table() != nullptr ? table()->summary() : nullptr;
    }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return table() != nullptr ? ours(table()->cellAt(row, column)) : nullptr;
    }
    // Calls that deal only in numbers and text go straight to Qt's table; cellAt and selectedCells
    // have to wrap what they return.
    int selectedCellCount() const override {
        return table() != nullptr ? table()->selectedCellCount() : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        return table() != nullptr ? ours(table()->selectedCells()) : QList<QAccessibleInterface*>();
    }
    QString columnDescription(int column) const override {
        return table() != nullptr ? table()->columnDescription(column) : QString();
    }
    QString rowDescription(int row) const override {
        return table() != nullptr ? table()->rowDescription(row) : QString();
    }
    int selectedColumnCount() const override {
        return table() != nullptr ? table()->selectedColumnCount() : 0;
    }
    int selectedRowCount() const override {
        return table() != nullptr ? table()->selectedRowCount() : 0;
    }
    int columnCount() const override { return table() != nullptr ? table()->columnCount() : 0; }
    int rowCount() const override { return table() != nullptr ? table()->rowCount() : 0; }
    QList<int> selectedColumns() const override {
        return table() != nullptr ? table()->selectedColumns() : QList<int>();
    }
    QList<int> selectedRows() const override {
        return table() != nullptr ? table()->selectedRows() : QList<int>();
    }
    bool isColumnSelected(int column) const override {
        return table() != nullptr && table()->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override {
        return table() != nullptr && table()->isRowSelected(row);
    }
    bool selectRow(int row) override { return table() != nullptr && table()->selectRow(row); }
    bool selectColumn(int column) override {
        return table() != nullptr && table()->selectColumn(column);
    }
    bool unselectRow(int row) override { return table() != nullptr && table()->unselectRow(row); }
    bool unselectColumn(int column) override {
        return table() != nullptr && table()->unselectColumn(column);
    }
    // Qt's interface drops the cells a change made stale; ours for them go with them.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (table() != nullptr) {
            // Qt sends this event to the interface that answers for the view, which is ours, so
            // Qt's own has to be told from here. It must come before the loop, which knows a stale
            // cell by its id having gone.
            table()->modelChange(event);
        }
        for (auto cell = cells_.begin(); cell != cells_.end();) {
            // Say Qt's cells 7 and 8 have wrappers 20 and 21, and the change deletes 7. Looking up
            // 7 gives null, so wrapper 20 goes, while 8 keeps wrapper 21 and its id.
            if (QAccessible::accessibleInterface(cell.key()) == nullptr) {
                // The address has to be looked up before the wrapper is deleted. Left in theirs_,
                // it could match a later interface allocated at the same place.
                theirs_.remove(QAccessible::accessibleInterface(cell.value()));
                QAccessible::deleteAccessibleInterface(cell.value());
                cell = cells_.erase(cell);
            } else {
                ++cell;
            }
        }
    }

private:
    QAccessibleInterface* own() const { return QAccessible::accessibleInterface(own_); }
    QAccessibleTableInterface* table() const {
        return own() != nullptr ? own()->tableInterface() : nullptr;
    }

    // Becomes null by itself when the view is destroyed, which onScreen and object() count on.
    const QPointer<QAbstractItemView> view_;
    const QAccessible::Id own_;
    mutable QHash<QAccessible::Id, QAccessible::Id> cells_;               // Qt's cell to ours
    mutable QHash<const QAccessibleInterface*, QAccessible::Id> theirs_;  // ours to Qt's
};

QAccessibleInterface* ItemCellAccessible::parent() const {
    // Our view and not Qt's: a client climbing from a cell must arrive at the interface it came
    // down from. The cast only meets Qt's non-const return type; the view was not created const.
    return const_cast<ItemViewAccessible*>(&view_);
}

QAccessibleInterface* ItemCellAccessible::child(int index) const {
    return own() != nullptr ? view_.ours(own()->child(index)) : nullptr;
}

int ItemCellAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const QAccessibleInterface* theirs = view_.qts(child);
    return own() != nullptr && theirs != nullptr ? own()->indexOfChild(theirs) : -1;
}

QAccessibleInterface* ItemCellAccessible::childAt(int x, int y) const {
    return own() != nullptr ? view_.ours(own()->childAt(x, y)) : nullptr;
}

QString ItemCellAccessible::text(QAccessible::Text kind) const {
    return own() != nullptr ? own()->text(kind) : QString();
}

void ItemCellAccessible::setText(QAccessible::Text kind, const QString& text) {
    if (own() != nullptr) {
        own()->setText(kind, text);
    }
}

QAccessible::Role ItemCellAccessible::role() const {
    return own() != nullptr ? own()->role() : QAccessible::NoRole;
}

QAccessible::State ItemCellAccessible::state() const {
    QAccessible::State state = own() != nullptr ? own()->state() : QAccessible::State();
    // The view is asked on every call, so the flag follows a tab being shown or hidden without any
    // update to the cells.
    state.invisible = state.invisible || !view_.onScreen();
    return state;
}

void* ItemCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Clients learn from this answer what a cell can do, so one whose Qt cell has no action
    // interface offers no actions here.
    if (type == QAccessible::TableCellInterface && cell() != nullptr) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface && actions() != nullptr) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QList<QAccessibleInterface*> ItemCellAccessible::columnHeaderCells() const {
    // Headers are wrapped too, so one reached from a cell also reports invisible while the view is
    // hidden.
    return cell() != nullptr ? view_.ours(cell()->columnHeaderCells())
                             : QList<QAccessibleInterface*>();
}

QList<QAccessibleInterface*> ItemCellAccessible::rowHeaderCells() const {
    return cell() != nullptr ? view_.ours(cell()->rowHeaderCells())
                             : QList<QAccessibleInterface*>();
}

QAccessibleInterface* ItemCellAccessible::table() const {
    return const_cast<ItemViewAccessible*>(&view_);
}

QStringList ItemCellAccessible::actionNames() const {
    return actions() != nullptr ? actions()->actionNames() : QStringList();
}

QString ItemCellAccessible::localizedActionName(const QString& name) const {
    return actions() != nullptr ? actions()->localizedActionName(name) : QString();
}

QString ItemCellAccessible::localizedActionDescription(const QString& name) const {
    return actions() != nullptr ? actions()->localizedActionDescription(name) : QString();
}

void ItemCellAccessible::doAction(const QString& name) {
    // If the cell went away after a client listed its actions, the request does nothing.
    if (actions() != nullptr) {
        actions()->doAction(name);
    }
}

QStringList ItemCellAccessible::keyBindingsForAction(const QString& name) const {
    return actions() != nullptr ? actions()->keyBindingsForAction(name) : QStringList();
}

}  // namespace

QAccessibleInterface* itemViewAccessible(QAbstractItemView* view) {
    // Qt's own interface is made by asking for one again, which comes back here.
    static bool makingQts = false;
    // True on the inner call: Qt asks its factories again for the same view, gets null from here
    // and goes on to build its own interface. Without the flag the calls would recurse without
    // end.
    if (makingQts || view == nullptr) {
        return nullptr;
    }
    QAccessibleInterface* qts = nullptr;
    {
        // Put back to false when the block ends; left on, each later view would get null here and
        // keep Qt's interface alone. Being a plain static, the flag expects calls from one thread.
        const QScopedValueRollback making(makingQts, true);
        qts = QAccessible::queryAccessibleInterface(view);
    }
    // Qt filed its interface under the view and the caller files ours there after it,
    // which replaces the entry: the view is answered by ours from then on, and Qt's is
    // reached only through ours (deleted with it).
    return qts != nullptr ? new ItemViewAccessible(view, qts) : nullptr;
}

}  // namespace ui::platform
