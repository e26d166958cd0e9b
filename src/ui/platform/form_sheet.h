#pragma once

#include <QDialog>

class QAction;

namespace ui::platform {

class NavigationController;
class Screen;

// A screen presented modally over a window, as the tablet's form sheet: a dialog of
// 540 x 620 (smaller when the window is) holding a navigation stack of its own with
// `root` at the bottom. Done and Cancel are commands the sheet offers: with
// Buttons::DoneAndCancel (or Done) they are put on the root screen's bar, right and
// left; a screen pushed later may show doneAction() too, which closes the whole sheet.
// Escape and the window's close button are Cancel.
class FormSheet : public QDialog {
    Q_OBJECT

public:
    enum class Buttons { None, Done, DoneAndCancel };

    static constexpr int kWidthPx = 540;
    static constexpr int kHeightPx = 620;

    FormSheet(Screen* root, QWidget* parent, Buttons buttons = Buttons::None);
    ~FormSheet() override;

    // A sheet over `parent`'s window, deleted when it closes, shown at once.
    static FormSheet* present(Screen* root, QWidget* parent, Buttons buttons = Buttons::None);
    // The sheet `widget` is shown in; null when it is in none.
    static FormSheet* of(const QWidget* widget);

    NavigationController& navigationController() const { return *m_stack; }
    QAction& doneAction() const { return *m_done; }
    QAction& cancelAction() const { return *m_cancel; }

    // Shows the sheet window-modal over its parent's window; returns at once.
    void presentSheet();
    // Closes the sheet: done() or cancelled() first, then dismissed().
    void finishDone();
    void finishCancelled();

Q_SIGNALS:
    void done();
    void cancelled();
    void dismissed();

protected:
    void reject() override;

private:
    void finish(bool wasDone);

    NavigationController* m_stack = nullptr;
    QAction* m_done = nullptr;
    QAction* m_cancel = nullptr;
    bool m_finished = false;
};

}  // namespace ui::platform
