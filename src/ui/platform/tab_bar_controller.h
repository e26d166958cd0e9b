#pragma once

#include <QWidget>

#include "ui/platform/tab_bar.h"

class QStackedWidget;

namespace ui::platform {

class NavigationController;
class Screen;

// The four tabs of the lists, in this order.
enum class MainTab { Songs = 0, Playlists = 1, Forums = 2, More = 3 };

// The lists' container: one navigation stack per tab above the tab bar. Selecting a
// tab shows its stack (and with it its top screen's appearance signals).
class TabBarController : public QWidget {
    Q_OBJECT

public:
    explicit TabBarController(QWidget* parent = nullptr);
    ~TabBarController() override;

    // Appends a tab showing `stack` (taken); returns its index. The first tab added is
    // selected.
    int addTab(NavigationController* stack, const TabItem& item);
    // The four tabs at once: a stack for each root screen (taken), titled and drawn as
    // the main tabs are.
    void setMainTabs(Screen* songs, Screen* playlists, Screen* forums, Screen* more);
    // The title and icons of a main tab: the localised "SONGS", "PLAYLISTS",
    // "__FORUMS__", "MORE" and the kit's tab icons.
    static TabItem mainTabItem(MainTab tab);

    int count() const;
    NavigationController* navigationController(int index) const;
    NavigationController* navigationController(MainTab tab) const {
        return navigationController(static_cast<int>(tab));
    }
    NavigationController* selectedNavigationController() const;

    int selectedIndex() const;
    // Shows the tab; an index out of range does nothing.
    void setSelectedIndex(int index);
    void select(MainTab tab) { setSelectedIndex(static_cast<int>(tab)); }

    // A tab's badge ("3"); empty removes it.
    void setBadge(int index, const QString& text);
    QString badge(int index) const;

    TabBar& tabBar() const { return *m_tabBar; }

Q_SIGNALS:
    void selectedIndexChanged(int index);

private:
    QStackedWidget* m_pages = nullptr;
    TabBar* m_tabBar = nullptr;
};

}  // namespace ui::platform
