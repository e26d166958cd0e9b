/*
 * Joins the playlists screen to the song list opened from it. A row opened in the root arrives at
 * openList, which finds or makes the data source kept under that list's key, refills it from the
 * song book and pushes a new view over the root. The edit states of both screens are merged into
 * one flag, announced only when it changes. Until attach has supplied the navigation stack,
 * playlistView gives null and openList pushes nothing.
 */
#include "ui/library/playlists_tab.h"

#include "library/song_book.h"
#include "ui/library/playlist_view.h"
#include "ui/library/playlists_view.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"

namespace ui::library {

PlaylistsTab::PlaylistsTab(ListServices services, platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_services(services), m_scheduler(scheduler) {
    auto root = std::make_unique<PlaylistsView>(services.book, services.strings, scheduler);
    m_root = root.get();
    // The tab owns the root through m_rootOwner, so taking the root off the stack must not delete
    // it as well.
    root->setDeletesWhenRemoved(false);
    m_rootOwner = std::move(root);
    connect(m_root, &PlaylistsView::listOpened, this,
            [this](std::optional<AutomaticList> automatic, const QString& name) {
                openList(automatic, name);
            });
    connect(m_root, &PlaylistsView::editingChanged, this, &PlaylistsTab::updateEditing);
}

void PlaylistsTab::updateEditing() {
    const PlaylistView* list = playlistView();
    const bool editing = m_root->isEditing() || (list != nullptr && list->isEditing());
    // Either screen may report a change that leaves the combined state as it was; comparing with
    // the last value sent keeps repeats from listeners.
    if (editing != m_editing) {
        m_editing = editing;
        Q_EMIT editingChanged(editing);
    }
}

PlaylistsTab::~PlaylistsTab() {
    if (m_stack) {
        // The lists read their sources until they go.
        m_stack->setScreens({m_root});
    }
    m_rootOwner.reset();
}

void PlaylistsTab::setSongDisplay(SongDisplay* display) {
    m_display = display;
    m_root->setSongDisplay(display);
}

platform::Screen* PlaylistsTab::startScreen() {
    return m_root;
}

void PlaylistsTab::attach(platform::NavigationController& stack) {
    m_stack = &stack;
}

PlaylistView* PlaylistsTab::playlistView() const {
    return m_stack ? qobject_cast<PlaylistView*>(m_stack->topScreen()) : nullptr;
}

PlaylistView* PlaylistsTab::openList(std::optional<AutomaticList> automatic, const QString& name) {
    // The row tells which list it is; a playlist named like one of the library's own
    // lists stays the user's playlist.
    const QString key = automatic ? QStringLiteral("automatic:%1").arg(int(*automatic))
                                  : QStringLiteral("playlist:") + name;
    // For a list not opened before, operator[] inserts an empty pointer, which is filled just
    // below. User playlists are keyed by name, so a renamed one gets a fresh source.
    auto& kept = m_kept[key];
    if (!kept) {
        kept = automatic ? PlaylistDataSource::automaticList(m_services, *automatic)
                         : PlaylistDataSource::userPlaylist(m_services, name);
    }
    // A kept source may still be in the search of its last visit.
    kept->searchDidEnd();
    kept->reloadData();
    kept->setSongList(automatic ? automaticListTitles(m_services.book, *automatic)
                                : m_services.book.playlist(name).value_or(QStringList()));
    auto* view = new PlaylistView(kept, m_services, m_scheduler);
    view->setSongDisplay(m_display);
    connect(view, &PlaylistView::songOpened, this, &PlaylistsTab::songOpened);
    connect(view, &PlaylistView::forumShareRequested, this, &PlaylistsTab::forumShareRequested);
    connect(view, &PlaylistView::editingChanged, this, &PlaylistsTab::updateEditing);
    // A list that goes while editing (taken off by the program) leaves no edit behind.
    connect(view, &QObject::destroyed, this, &PlaylistsTab::updateEditing, Qt::QueuedConnection);
    if (m_stack) {
        // Going back to the root first means a newly opened list replaces the previous one instead
        // of covering it.
        m_stack->popToRoot();
        m_stack->push(view);
    }
    return view;
}

void PlaylistsTab::reloadLists() {
    if (m_reloadPending) {
        return;
    }
    m_reloadPending = true;
    m_scheduler.after(0, this, [this] {
        // Cleared before the reload, so a request made during it schedules another pass. Calls
        // before this point share one pass.
        m_reloadPending = false;
        // A hidden root can be skipped because it reloads itself on willAppear.
        if (m_root->isVisible()) {
            m_root->reloadData();
        }
        if (PlaylistView* list = playlistView()) {
            list->dataSource().reloadData();
            list->reload();
        }
    });
}

}  // namespace ui::library
