/*
 * Wraps a root screen in a modal dialog with a navigation stack of its own and offers Done and
 * Cancel as actions. Both actions, and a reject that comes from QDialog such as Escape, meet in
 * finish(), which lets the first one through, emits the outcome, closes the dialog and then emits
 * dismissed().
 */
#include "ui/platform/form_sheet.h"

#include <QAction>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/popup_placement.h"
#include "ui/platform/screen.h"

namespace ui::platform {

FormSheet::FormSheet(Screen* root, QWidget* parent, Buttons buttons)
    : QDialog(parent != nullptr ? parent->window() : nullptr) {
    setObjectName(QStringLiteral("formSheet"));
    returnKeyboardOnClose(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new NavigationController(root, this);
    layout->addWidget(m_stack);
    if (root != nullptr) {
        setWindowTitle(root->title());
        setAccessibleName(root->title());
    }

    // Both actions are made even with Buttons::None, so doneAction() and cancelAction() have
    // something to return; `buttons` just decides what goes on the root's bar.
    m_done = new QAction(foundation::tr(QStringLiteral("platform.done")), this);
    m_cancel = new QAction(foundation::tr(QStringLiteral("platform.cancel")), this);
    connect(m_done, &QAction::triggered, this, &FormSheet::finishDone);
    connect(m_cancel, &QAction::triggered, this, &FormSheet::finishCancelled);
    if (root != nullptr && buttons != Buttons::None) {
        root->navigationItem().setRightItem(m_done);
        if (buttons == Buttons::DoneAndCancel) {
            root->navigationItem().setLeftItem(m_cancel);
        }
    }

    QSize size(kWidthPx, kHeightPx);
    // Leaves 40 px of the window free in each direction, but stays at least 320 x 320: a 500 x 800
    // window gives 460 x 620, a 300 x 300 one gives 320 x 320.
    if (QWidget* over = parentWidget()) {
        size = size.boundedTo(over->size() - QSize(40, 40)).expandedTo(QSize(320, 320));
    }
    resize(size);
}

FormSheet::~FormSheet() = default;

FormSheet* FormSheet::present(Screen* root, QWidget* parent, Buttons buttons) {
    auto* sheet = new FormSheet(root, parent, buttons);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->presentSheet();
    return sheet;
}

FormSheet* FormSheet::of(const QWidget* widget) {
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (auto* sheet = qobject_cast<FormSheet*>(const_cast<QWidget*>(at))) {
            return sheet;
        }
    }
    return nullptr;
}

void FormSheet::presentSheet() {
    setWindowModality(parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    if (parentWidget() != nullptr) {
        move(centredOver(parentWidget(), size()));
    }
    show();
    raise();
    activateWindow();
}

void FormSheet::finishDone() {
    finish(true);
}

void FormSheet::finishCancelled() {
    finish(false);
}

void FormSheet::reject() {
    finish(false);
}

void FormSheet::finish(bool wasDone) {
    if (m_finished) {
        return;
    }
    // Set before the signals, so a slot that finishes the sheet again returns above.
    m_finished = true;
    if (wasDone) {
        Q_EMIT done();
        QDialog::accept();
    } else {
        Q_EMIT cancelled();
        // Qualified, because the override of reject() comes back to finish(), which would return
        // at the flag and leave the sheet open.
        QDialog::reject();
    }
    Q_EMIT dismissed();
}

}  // namespace ui::platform
