#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/library/song_display.h"
#include "ui/library/songs_sort_helper.h"

namespace foundation {
class Defaults;
class Localization;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace ui::platform {
class NavigationController;
class Scheduler;
class Screen;
}  // namespace ui::platform

namespace ui::library {

class ComposerListSource;
class IndexedSongsDataSource;
class SongRowActions;
class SongsTableView;
class StylesSortedByNameDataSource;
class TitleListSource;
class TitleListView;
class SongsDataSource;

// The songs tab: its three root lists (by title, composer and style), built once and
// kept while another is shown, the sort sheet that swaps them, the song lists of a
// composer or a style pushed over them, the new-song sheet, and the row actions.
// Opening a song goes to the song screen (SongDisplay) when there is one, and is
// reported by songOpened in any case.
class SongsTab final : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive the tab.
    SongsTab(::library::SongBook& book, foundation::Defaults& defaults,
             const foundation::Localization& strings, platform::Scheduler& scheduler,
             QObject* parent = nullptr);
    ~SongsTab() override;

    // The root screen of the stored sort mode (the stack is built on it).
    platform::Screen* startScreen();
    // The tab's stack, once the tab bar has made it.
    void attach(platform::NavigationController& stack);
    void setSongDisplay(SongDisplay* display);

    // The sort sheet's choice: the root list of `mode` becomes the whole stack.
    void changeSortController(int mode);
    RootList shownRoot() const;
    TitleListView& rootView(RootList list) const;
    platform::Screen& rootScreen(RootList list) const;
    // The song list on top of the stack; null when a root list is on top.
    SongsTableView* songsTable() const;
    SongRowActions& rowActions() const { return *m_actions; }
    TitleListSource& titleSource() const { return *m_titleSource; }

    // Reads the library again in the lists on screen.
    void reloadLists();
    // The song now shown beside the lists: every list marks the row that stands for
    // it. `scroll` (the editor has just saved it): the lists also bring that row into
    // view, the one on screen now, the others when they come on screen.
    void showSong(const model::Song& song, bool scroll);
    // The composer's (or style's) songs, pushed.
    SongsTableView* openComposer(const QString& composer);
    SongsTableView* openStyle(const QString& style);

Q_SIGNALS:
    // A song was opened from a list: a copy, the list (which the tab keeps), its kind.
    void songOpened(const model::Song& song, ui::library::SongsDataSource* list,
                    ui::library::ListKind kind);
    void newSongRequested(const QString& templateChart);
    void editRequested(const model::Song& song, bool duplicate,
                       const std::optional<QString>& playlist);

private:
    void buildRoots();
    void openSong(const model::Song& song, SongsDataSource* list);
    void showNewSongSheet(TitleListView& view);
    SongsTableView* push(std::shared_ptr<IndexedSongsDataSource> source);
    void wireRowMenus(TitleListView& view);

    ::library::SongBook& m_book;
    const foundation::Localization& m_strings;
    platform::Scheduler& m_scheduler;
    SongsSortHelper m_sort;
    std::unique_ptr<TitleListSource> m_titleSource;
    std::unique_ptr<ComposerListSource> m_composerSource;
    std::unique_ptr<StylesSortedByNameDataSource> m_stylesSource;
    // The three root screens, kept while not shown (the stack only takes them off).
    std::unique_ptr<platform::Screen> m_roots[3];
    TitleListView* m_views[3] = {nullptr, nullptr, nullptr};
    // The song lists handed to the song screen stay for the session (one per key),
    // so the screen can page through a list after the user has gone back.
    std::map<QString, std::shared_ptr<IndexedSongsDataSource>> m_kept;
    QPointer<platform::NavigationController> m_stack;
    SongDisplay* m_display = nullptr;
    SongRowActions* m_actions = nullptr;
    bool m_reloadPending = false;
};

}  // namespace ui::library
