/*
 * Routes what the song screen's menus ask for: editing and new songs go to the editor presenter,
 * sharing and searching to the forum screens, list changes to the window's own refresh.
 */
#include "app/editor_presenter.h"
#include "app/forum_screens.h"
#include "app/main_window.h"
#include "ui/platform/bar_item.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/screen.h"
#include "ui/song/song_menus.h"

namespace app {

// The song screen must already exist. Call once: a second call would connect everything again, and
// one menu choice would then act twice.
void MainWindow::wireSongMenus() {
    ui::song::SongMenus& menus = m_songScreen->menus();
    connect(&menus, &ui::song::SongMenus::editRequested, this,
            [this](const model::Song& song, bool duplicate, const std::optional<QString>& list) {
                m_editorPresenter->editSong(song, duplicate, list);
            });
    connect(&menus, &ui::song::SongMenus::newSongRequested, this,
            [this](const QString& chart) { m_editorPresenter->newSong(chart); });
    connect(&menus, &ui::song::SongMenus::forumShareRequested, this,
            [this] { m_forums->presentShareBrowser(); });
    connect(&menus, &ui::song::SongMenus::findSongRequested, this,
            [this](const QString& title) { m_forums->presentSongSearch(title); });
    connect(&menus, &ui::song::SongMenus::listsNeedRefresh, this,
            &MainWindow::refreshTabBarController);
}

}  // namespace app
