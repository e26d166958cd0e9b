#pragma once

#include <QList>

#include "ui/more/settings_screen.h"
#include "ui/more/tutorial_catalog.h"

class QLabel;
class QPushButton;

namespace ui::more {

// A paged tutorial: one page's picture at a time with its caption, a page indicator,
// and the previous and next buttons (the arrow keys and Page Up and Down too).
class TutorialPager : public platform::Screen {
    Q_OBJECT
public:
    TutorialPager(const QString& title, QList<TutorialPage> pages, bool modal,
                  QWidget* parent = nullptr);

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    const QList<TutorialPage>& pages() const { return m_pages; }
    bool isModal() const { return m_modal; }
    QLabel& caption() const { return *m_caption; }
    QLabel& picture() const { return *m_picture; }
    QLabel& pageIndicator() const { return *m_indicator; }
    QPushButton& previousButton() const { return *m_previous; }
    QPushButton& nextButton() const { return *m_next; }
    QAction& doneAction() const { return *m_done; }

    // Shows page `page`, kept within the tutorial.
    void showPage(int page);
    void nextPage() { showPage(m_current + 1); }
    void previousPage() { showPage(m_current - 1); }

Q_SIGNALS:
    // A modal tutorial was closed with Done (after its sheet closed): true.
    void closed(bool done);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    QList<TutorialPage> m_pages;
    bool m_modal;
    int m_current = -1;
    QImage m_image;
    QLabel* m_picture = nullptr;  // children
    QLabel* m_caption = nullptr;
    QLabel* m_indicator = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QAction* m_done = nullptr;
};

// The list of the nine tutorials. Inside a stack (the More tab) a chosen tutorial opens
// as a sheet of its own; a modal list (the help buttons) pushes it onto its own stack.
class TutorialsScreen : public SettingsScreen {
    Q_OBJECT
public:
    TutorialsScreen(SettingsContext context, bool modal, QWidget* parent = nullptr);

    bool isModal() const { return m_modal; }
    int selectedRow() const { return m_selectedRow; }
    // The pager last opened (null before the first choice or once it is gone).
    TutorialPager* pager() const { return m_pager; }

Q_SIGNALS:
    // A modal list (or a tutorial opened from it) was closed with Done: true.
    void closed(bool done);

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;

private:
    bool m_modal;
    int m_selectedRow = -1;
    QPointer<TutorialPager> m_pager;
};

}  // namespace ui::more
