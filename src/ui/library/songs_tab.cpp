/*
 * Runs the songs tab: three root lists of titles, composers and styles are built once, and the
 * sort choice decides which one lies at the bottom of the navigation stack. Selecting a composer
 * or a style pushes a table of its songs over the root. Rows of the title list and of those tables
 * share one SongRowActions, whose libraryEdited signal comes back to reloadLists. Opening a song
 * goes to the song screen first and is announced only if that accepts it. Until attach supplies a
 * stack, sort choices are stored but no screen changes.
 */
#include "ui/library/songs_tab.h"

#include <QToolButton>
#include <QTreeView>

#include "foundation/localization.h"
#include "library/song_book.h"
#include "ui/kit/table_view_cell.h"
#include "ui/library/composer_list_source.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/new_song_templates.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_row_actions.h"
#include "ui/library/songs_table_view.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/screen.h"

namespace ui::library {

SongsTab::SongsTab(::library::SongBook& book, foundation::Defaults& defaults,
                   const foundation::Localization& strings, platform::Scheduler& scheduler,
                   QObject* parent)
    : QObject(parent),
      m_book(book),
      m_strings(strings),
      m_scheduler(scheduler),
      m_sort(defaults),
      m_titleSource(std::make_unique<TitleListSource>(book)),
      m_composerSource(std::make_unique<ComposerListSource>(book)),
      m_stylesSource(std::make_unique<StylesSortedByNameDataSource>(book)) {
    // Runs in the body because the views are built on the sources, which must all exist by then.
    buildRoots();
}

SongsTab::~SongsTab() {
    // The screens read the sources until they go.
    for (auto& root : m_roots) {
        root.reset();
    }
}

// Builds the root views and their screens from one table, then the shared row actions, then the
// connections that differ from list to list. The actions need the title view as host, so they can
// only come after the loop.
void SongsTab::buildRoots() {
    const struct {
        RootList list;
        RootListSource* source;
        const char* title;
        kit::CellStyle rows;  // a song over its composer; a name with its song count
    } roots[] = {{RootList::Title, m_titleSource.get(), "SONGS", kit::CellStyle::Subtitle},
                 {RootList::Composer, m_composerSource.get(), "COMPOSERS", kit::CellStyle::Value1},
                 {RootList::Styles, m_stylesSource.get(), "STYLES", kit::CellStyle::Value1}};
    for (const auto& root : roots) {
        auto* view =
            new TitleListView(*root.source, m_strings, QString::fromLatin1(root.title), root.rows);
        view->setObjectName(QString::fromLatin1(root.title).toLower());
        // The screen takes ownership of the view. m_views keeps only plain pointers, valid as long
        // as the screens in m_roots.
        auto screen = platform::Screen::wrap(std::unique_ptr<QWidget>(view),
                                             m_strings.text(QString::fromLatin1(root.title)));
        // m_roots owns the screens and a change of sort order takes them off the stack. If removal
        // deleted them, switching back would reach a dead screen.
        screen->setDeletesWhenRemoved(false);
        // Placed by the enum's value, so the order of the table above does not matter.
        m_views[int(root.list)] = view;
        m_roots[int(root.list)] = std::move(screen);
        connect(view, &TitleListView::sortChosen, this, &SongsTab::changeSortController);
        // The view is captured because the sheet opens from the button of the list that asked.
        connect(view, &TitleListView::newSongRequested, this,
                [this, view] { showNewSongSheet(*view); });
    }
    // The actions' sheets and overlay show over the title list's window.
    m_actions = new SongRowActions(*m_views[0], m_book, m_strings, m_scheduler, this);
    connect(
        m_actions, &SongRowActions::editRequested, this,
        [this](const model::Song& song, bool duplicate, const std::optional<QString>& playlist) {
            Q_EMIT editRequested(song, duplicate, playlist);
            // A duplicate takes the composer's or style's list it came from off
            // the stack behind the editor; the song screen pages on through it.
            if (duplicate && songsTable() != nullptr && m_stack) {
                // songsTable() looks at the top screen after the signal's listeners have run and
                // is null for a root list, so a root is never popped here.
                m_stack->pop();
            }
        });
    connect(m_actions, &SongRowActions::libraryEdited, this, &SongsTab::reloadLists);

    TitleListView& titles = *m_views[int(RootList::Title)];
    connect(&titles, &TitleListView::songOpened, this,
            [this](const model::Song& song, SongsDataSource* list) { openSong(song, list); });
    wireRowMenus(titles);
    connect(m_views[int(RootList::Composer)], &TitleListView::rowSelected, this,
            [this](TablePosition position) {
                // A position for which the source has no composer opens nothing; the styles below
                // are handled alike.
                if (const auto composer = m_composerSource->composerForIndexPath(position)) {
                    openComposer(*composer);
                }
            });
    connect(m_views[int(RootList::Styles)], &TitleListView::rowSelected, this,
            [this](TablePosition position) {
                // Styles are looked up by row alone; the section is not used.
                if (const auto style = m_stylesSource->styleAt(position.row)) {
                    openStyle(*style);
                }
            });
}

// Gives the title list its Trash and More menus. The tables that push() makes report the same two
// requests through signals of their own.
void SongsTab::wireRowMenus(TitleListView& view) {
    auto* menus = new RowMenus(
        view.table(),
        [](const QModelIndex& index) { return SongListModel::positionOf(index).has_value(); },
        m_strings.text(QStringLiteral("TRASH")), m_strings.text(QStringLiteral("MORE")));
    // Asked afresh through the source, so the menus follow the search as it starts and ends.
    menus->setBlocked([this] { return m_titleSource->isSearching(); });
    // Finds the song when the request arrives, not when the menu is set up, so it reflects the
    // list as it is then. An index without a position, or past the end, gives none and the request
    // is dropped. The slots below copy this lambda, which holds only `this`.
    const auto songAt = [this](const QModelIndex& index) -> std::optional<model::Song> {
        const auto position = SongListModel::positionOf(index);
        return position ? m_titleSource->songForIndexPath(*position) : std::nullopt;
    };
    connect(menus, &RowMenus::trashRequested, this,
            [this, songAt](const QModelIndex& index, bool byKey) {
                if (const auto song = songAt(index)) {
                    // `byKey` becomes trashSong's `tell`: a key press gets the question about
                    // playlists and the status, a menu choice does not.
                    m_actions->trashSong(*song, byKey);
                }
            });
    connect(menus, &RowMenus::moreRequested, this,
            [this, songAt, &view](const QModelIndex& index, const QRect& rect) {
                if (const auto song = songAt(index)) {
                    // The viewport is passed, not the table, as the rectangle is measured in its
                    // coordinates.
                    m_actions->showMore(*song, m_titleSource.get(), view.table().viewport(), rect);
                }
            });
}

// The stored mode picks the screen: mode 2 gives RootList::Composer, which is index 1. Nothing is
// written to the settings.
platform::Screen* SongsTab::startScreen() {
    return m_roots[int(m_sort.currentController())].get();
}

void SongsTab::attach(platform::NavigationController& stack) {
    m_stack = &stack;
    // The root lists draw their own bar (sort, title, new song); the song lists of a
    // composer or style take the stack's, with its back button.
    const auto showBar = [this](platform::Screen* top) {
        if (!m_stack) {
            return;
        }
        bool root = false;
        // The top screen is compared by pointer with the three roots. Anything else, a null top
        // included, counts as no root and shows the stack's bar.
        for (const auto& screen : m_roots) {
            root = root || screen.get() == top;
        }
        m_stack->setNavigationBarHidden(root);
    };
    connect(&stack, &platform::NavigationController::topScreenChanged, this, showBar);
    // The signal tells only of later changes, so the screen already on top is handled here.
    showBar(stack.topScreen());
}

// Handed on to the row actions too, so that opening, trashing and editing all deal with the same
// song screen.
void SongsTab::setSongDisplay(SongDisplay* display) {
    m_display = display;
    m_actions->setSongDisplay(display);
}

void SongsTab::changeSortController(int mode) {
    // Stores the choice even when there is no stack yet; startScreen then begins with it.
    const RootList list = m_sort.controller(mode);
    if (m_stack) {
        // Replaces the whole stack, so a composer's or style's table open over the old root goes
        // as well.
        m_stack->setScreens({m_roots[int(list)].get()});
        m_stack->setNavigationBarHidden(true);
    }
}

// Looks at the bottom of the stack, not the top: with a composer's songs pushed over the composer
// list, the answer is still Composer.
RootList SongsTab::shownRoot() const {
    if (m_stack) {
        const auto screens = m_stack->screens();
        for (int i = 0; i < 3 && !screens.isEmpty(); ++i) {
            if (screens.first() == m_roots[i].get()) {
                return RootList(i);
            }
        }
    }
    // Reached without a stack, with an empty one, or with some other screen at the bottom. Before
    // the mode is first read it is 0, which gives the title list.
    return SongsSortHelper::rootListForMode(m_sort.currentMode());
}

TitleListView& SongsTab::rootView(RootList list) const {
    return *m_views[int(list)];
}

platform::Screen& SongsTab::rootScreen(RootList list) const {
    return *m_roots[int(list)];
}

// The composer's or style's table on top of the stack; null when a root or any other screen is
// there, or when there is no stack.
SongsTableView* SongsTab::songsTable() const {
    return m_stack ? qobject_cast<SongsTableView*>(m_stack->topScreen()) : nullptr;
}

SongsTableView* SongsTab::openComposer(const QString& composer) {
    // The prefix keeps a composer and a style of the same name apart in m_kept, as in
    // "composer:Blues" and "style:Blues".
    const QString key = QStringLiteral("composer:") + composer;
    // The lookup adds an empty entry for a new key, which is filled at once. Opening the composer
    // again reuses the source, and because m_kept holds it, the song screen can page through the
    // list after its table has gone.
    auto& kept = m_kept[key];
    if (!kept) {
        kept = std::make_shared<ComposerDataSource>(m_book, composer);
    }
    return push(kept);
}

SongsTableView* SongsTab::openStyle(const QString& style) {
    const QString key = QStringLiteral("style:") + style;
    auto& kept = m_kept[key];
    if (!kept) {
        kept = std::make_shared<SongsWithStyleDataSource>(m_book, style);
    }
    return push(kept);
}

// Makes a table that shares ownership of the source with m_kept, and connects it before it is
// pushed. Without a stack the table is returned without being shown.
SongsTableView* SongsTab::push(std::shared_ptr<IndexedSongsDataSource> source) {
    auto* view = new SongsTableView(std::move(source), m_strings.text(QStringLiteral("TRASH")),
                                    m_strings.text(QStringLiteral("MORE")));
    connect(view, &SongsTableView::songOpened, this,
            [this](const model::Song& song, SongsDataSource* list) { openSong(song, list); });
    connect(view, &SongsTableView::trashRequested, this,
            [this](const model::Song& song, bool byKey) { m_actions->trashSong(song, byKey); });
    connect(view, &SongsTableView::moreRequested, this,
            [this, view](const model::Song& song, QWidget* at, const QRect& rect) {
                // The plain pointer to the source stays good while the More sheet is open, even if
                // the table closes, because m_kept holds the source too.
                m_actions->showMore(song, &view->dataSource(), at, rect);
            });
    if (m_stack) {
        m_stack->push(view);
    }
    return view;
}

void SongsTab::openSong(const model::Song& song, SongsDataSource* list) {
    const ListKind kind{false, false};
    // A refusal by the song screen also holds back the signal; with no song screen set, the signal
    // goes out directly.
    if (m_display && !m_display->showSongFromList(song, list, kind)) {
        return;
    }
    Q_EMIT songOpened(song, list, kind);
}

void SongsTab::showNewSongSheet(TitleListView& view) {
    auto* sheet = new platform::ActionSheet(m_strings.text(QStringLiteral("__NEW_SONG__")), this);
    for (const SongTemplate& songTemplate : newSongTemplates()) {
        // Copied, so the slot that runs later does not depend on the loop's reference.
        const QString chart = songTemplate.chart;
        sheet->addItem(m_strings.text(songTemplate.titleKey), platform::ButtonStyle::Default, this,
                       [this, chart] { Q_EMIT newSongRequested(chart); });
    }
    sheet->addItem(m_strings.text(QStringLiteral("__CANCEL__")), platform::ButtonStyle::Cancel);
    // Queued, so the sheet is still there while the signal's direct slots run.
    connect(sheet, &platform::ActionSheet::itemChosen, sheet, &QObject::deleteLater,
            Qt::QueuedConnection);
    sheet->showFrom(&view.newSongButton());
}

// Marks the song in all the root lists and in an open song table. With `scroll`, a visible list
// reads the library again and scrolls to the song, while a hidden one is only told which song to
// show later. Without it, nothing is reloaded or scrolled.
void SongsTab::showSong(const model::Song& song, bool scroll) {
    for (TitleListView* view : m_views) {
        const bool onScreen = view->isVisible();
        if (scroll && onScreen) {
            // Read again first: a new song has a row only after that.
            view->reload();
        } else if (scroll) {
            // Brought into view when the list next comes on screen.
            view->source().setCurrentSong(song);
        }
        // A hidden list never scrolls here, even when asked to; the current song set above takes
        // care of that.
        view->showSong(song, scroll && onScreen);
    }
    if (SongsTableView* table = songsTable()) {
        if (scroll) {
            table->reload();
        }
        // Marked after the reload, so the mark is looked for among the fresh rows.
        table->markSong(song.title);
    }
}

void SongsTab::reloadLists() {
    // Many changes in one turn (a bulk trash) read the library once.
    if (m_reloadPending) {
        return;
    }
    m_reloadPending = true;
    m_scheduler.after(0, this, [this] {
        // Cleared before the lists are read, so a change reported during the reload schedules
        // another one instead of being lost.
        m_reloadPending = false;
        for (TitleListView* view : m_views) {
            // Root lists that are not on screen are left out of the reading.
            if (view->isVisible()) {
                view->reload();
            }
        }
        // Looked up in this later turn, so a table popped since the change was reported is not
        // touched.
        if (SongsTableView* table = songsTable()) {
            table->reload();
        }
    });
}

}  // namespace ui::library
