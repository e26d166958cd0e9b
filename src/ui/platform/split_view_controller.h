#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWidget>

class QAction;
class QSplitter;

namespace ui::platform {

// The tablet layout the desktop keeps: the lists (the tab bar controller) on the left,
// the one song screen's stack on the right, with a movable divider. The lists can be
// hidden to give the song screen the whole window (its full-screen mode); the
// listsAction() toggles them and is what the song screen puts on its bar while they
// are hidden.
class SplitViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int kListsWidthPx = 320;
    static constexpr int kListsMinimumWidthPx = 280;
    static constexpr int kDetailMinimumWidthPx = 400;

    explicit SplitViewController(QWidget* parent = nullptr);
    ~SplitViewController() override;

    // Both are taken; a second call replaces (and deletes) the widget before.
    void setLists(QWidget* lists);
    void setDetail(QWidget* detail);
    QWidget* lists() const { return m_lists; }
    QWidget* detail() const { return m_detail; }

    bool listsHidden() const { return m_listsHidden; }
    void setListsHidden(bool hidden);
    // Checkable, checked while the lists show; triggering it toggles them.
    QAction& listsAction() const { return *m_listsAction; }

    // The divider's place and whether the lists show, for the window to keep.
    QByteArray saveState() const;
    // False (and nothing changed) for data that saveState() did not make.
    bool restoreState(const QByteArray& state);

    QSplitter& splitter() const { return *m_splitter; }

Q_SIGNALS:
    void listsHiddenChanged(bool hidden);

private:
    void place(QPointer<QWidget>& slot, QWidget* widget, int index);

    QSplitter* m_splitter = nullptr;
    QAction* m_listsAction = nullptr;
    QPointer<QWidget> m_lists;
    QPointer<QWidget> m_detail;
    bool m_listsHidden = false;
};

}  // namespace ui::platform
