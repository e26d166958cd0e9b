/*
 * Lays two widgets side by side in a QSplitter and keeps the left one's visibility in step with a
 * checkable action. The action, its shortcut and a restored state all end in setListsHidden(), the
 * one place that changes m_listsHidden. setLists() and setDetail() share place(), which swaps the
 * widget in one pane. saveState() and restoreState() pack the flag and the divider into one blob
 * behind a magic number and a version.
 */
#include "ui/platform/split_view_controller.h"

#include <QAction>
#include <QDataStream>
#include <QHBoxLayout>
#include <QIODevice>
#include <QIcon>
#include <QPixmap>
#include <QSplitter>

#include "foundation/localization.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::platform {
namespace {

constexpr quint32 kStateMagic = 0x5a535056;  // "ZSPV"
constexpr quint16 kStateVersion = 1;

}  // namespace

SplitViewController::SplitViewController(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);
    m_splitter->setAccessibleName(foundation::tr(QStringLiteral("platform.split_view")));
    m_splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background: %1; }")
            .arg(kit::toQColor(kit::StyleKit::tableViewCellSeparatorColor()).name()));
    layout->addWidget(m_splitter);

    m_listsAction = new QAction(this);
    m_listsAction->setText(foundation::tr(QStringLiteral("platform.lists")));
    m_listsAction->setIcon(QIcon(QPixmap::fromImage(kit::StyleKit::imageOfHamburgerIcon())));
    m_listsAction->setCheckable(true);
    m_listsAction->setChecked(true);
    m_listsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    // Follows triggered, not toggled: the setChecked() in setListsHidden() emits toggled alone, so
    // the handler is not run again by its own change.
    connect(m_listsAction, &QAction::triggered, this,
            [this](bool checked) { setListsHidden(!checked); });
    addAction(m_listsAction);
}

SplitViewController::~SplitViewController() = default;

void SplitViewController::place(QPointer<QWidget>& slot, QWidget* widget, int index) {
    if (slot == widget) {
        return;
    }
    if (slot != nullptr) {
        slot->hide();
        // The old widget is deleted once control is back in the event loop, so one of its own
        // slots may ask for the replacement; until then it sits hidden in the splitter.
        slot->deleteLater();
    }
    slot = widget;
    if (widget != nullptr) {
        m_splitter->insertWidget(index, widget);
        m_splitter->setStretchFactor(index, index == 0 ? 0 : 1);
    }
}

void SplitViewController::setLists(QWidget* lists) {
    place(m_lists, lists, 0);
    if (m_lists != nullptr) {
        m_lists->setMinimumWidth(kListsMinimumWidthPx);
        m_lists->setVisible(!m_listsHidden);
        // At a width of 1024 this asks for 320 and 704; at 600 the right pane asks for its minimum
        // of 400, not the 280 left over.
        m_splitter->setSizes(
            {kListsWidthPx, std::max(kDetailMinimumWidthPx, width() - kListsWidthPx)});
    }
}

void SplitViewController::setDetail(QWidget* detail) {
    place(m_detail, detail, m_lists != nullptr ? 1 : 0);
    if (m_detail != nullptr) {
        m_detail->setMinimumWidth(kDetailMinimumWidthPx);
    }
}

void SplitViewController::setListsHidden(bool hidden) {
    if (hidden == m_listsHidden) {
        return;
    }
    m_listsHidden = hidden;
    if (m_lists != nullptr) {
        m_lists->setVisible(!hidden);
    }
    m_listsAction->setChecked(!hidden);
    Q_EMIT listsHiddenChanged(hidden);
}

QByteArray SplitViewController::saveState() const {
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << kStateMagic << kStateVersion << m_listsHidden << m_splitter->saveState();
    return state;
}

bool SplitViewController::restoreState(const QByteArray& state) {
    QDataStream in(state);
    quint32 magic = 0;
    quint16 version = 0;
    bool hidden = false;
    QByteArray divider;
    in >> magic >> version >> hidden >> divider;
    if (in.status() != QDataStream::Ok || magic != kStateMagic || version != kStateVersion) {
        return false;
    }
    // The divider goes before the flag, so a refusal here returns with the lists as they were. An
    // empty divider is accepted and leaves the present one in place.
    if (!divider.isEmpty() && !m_splitter->restoreState(divider)) {
        return false;
    }
    setListsHidden(hidden);
    return true;
}

}  // namespace ui::platform
