/*
 * Pairs each page of a stacked widget with the tab of the same index. The tab bar owns the
 * selection: setSelectedIndex() and the user's clicks both change the bar, whose currentChanged
 * then switches the page and is passed on as selectedIndexChanged. addTab() appends to both sides,
 * which is what keeps the indices equal, and the lookups by MainTab rest on that order too.
 */
#include "ui/platform/tab_bar_controller.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/screen.h"

namespace ui::platform {

TabBarController::TabBarController(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pages = new QStackedWidget(this);
    m_tabBar = new TabBar(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_tabBar);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(kit::StyleKit::backgroundColor()));
    setPalette(palette);
    setAutoFillBackground(true);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab is left. The page is switched before the signal goes out,
        // so a slot already sees the new stack shown.
        if (index >= 0 && index < m_pages->count()) {
            m_pages->setCurrentIndex(index);
            Q_EMIT selectedIndexChanged(index);
        }
    });
}

TabBarController::~TabBarController() = default;

int TabBarController::addTab(NavigationController* stack, const TabItem& item) {
    if (stack == nullptr) {
        return -1;
    }
    // The page first: adding the first tab makes it current, which shows its page.
    m_pages->addWidget(stack);
    // With the bar's signals blocked, the first tab becoming current emits no
    // selectedIndexChanged; the page is therefore set by hand below. For later tabs the current
    // index stays put, and so does the page.
    const QSignalBlocker quiet(m_tabBar);
    const int index = m_tabBar->addItem(item);
    m_pages->setCurrentIndex(m_tabBar->currentIndex());
    return index;
}

TabItem TabBarController::mainTabItem(MainTab tab) {
    using kit::StyleKit;
    switch (tab) {
        case MainTab::Songs:
            return {foundation::tr(QStringLiteral("SONGS")), StyleKit::imageOfSongsTabIcon(false),
                    StyleKit::imageOfSongsTabIcon(true)};
        case MainTab::Playlists:
            return {foundation::tr(QStringLiteral("PLAYLISTS")),
                    StyleKit::imageOfPlaylistsTabIcon(false),
                    StyleKit::imageOfPlaylistsTabIcon(true)};
        case MainTab::Forums:
            return {foundation::tr(QStringLiteral("__FORUMS__")),
                    StyleKit::imageOfForumsTabIcon(false), StyleKit::imageOfForumsTabIcon(true)};
        case MainTab::More:
            return {foundation::tr(QStringLiteral("MORE")), StyleKit::imageOfMoreTabIcon(false),
                    StyleKit::imageOfMoreTabIcon(true)};
    }
    // Reached only by a value cast from outside the enum.
    return {};
}

void TabBarController::setMainTabs(Screen* songs, Screen* playlists, Screen* forums, Screen* more) {
    // The order here must match the MainTab values, since navigationController(MainTab) and
    // select() cast the enum to an index. The tabs are appended, so the match also needs a bar
    // that was empty before the call.
    const std::pair<MainTab, Screen*> tabs[] = {{MainTab::Songs, songs},
                                                {MainTab::Playlists, playlists},
                                                {MainTab::Forums, forums},
                                                {MainTab::More, more}};
    for (const auto& [tab, root] : tabs) {
        addTab(new NavigationController(root), mainTabItem(tab));
    }
}

int TabBarController::count() const {
    return m_tabBar->count();
}

NavigationController* TabBarController::navigationController(int index) const {
    // Null for an index out of range, as QStackedWidget::widget() gives null there;
    // selectedNavigationController() is therefore null while there are no tabs and the index is
    // -1.
    return qobject_cast<NavigationController*>(m_pages->widget(index));
}

NavigationController* TabBarController::selectedNavigationController() const {
    return navigationController(selectedIndex());
}

int TabBarController::selectedIndex() const {
    return m_tabBar->currentIndex();
}

void TabBarController::setSelectedIndex(int index) {
    if (index >= 0 && index < count()) {
        // Choosing the tab already current emits nothing, as the bar sees no change.
        m_tabBar->setCurrentIndex(index);
    }
}

void TabBarController::setBadge(int index, const QString& text) {
    m_tabBar->setBadge(index, text);
}

QString TabBarController::badge(int index) const {
    return m_tabBar->badge(index);
}

}  // namespace ui::platform
