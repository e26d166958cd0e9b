#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QStringList>

#include "app/chord_browsers.h"
#include "app/editor_presenter.h"
#include "app/forum_screens.h"
#include "app/full_screen_mode.h"
#include "app/more_presenter.h"
#include "app/opened_imports.h"
#include "app/startup_screen.h"
#include "app/window_drops.h"
#include "app/window_placement.h"
#include "app/window_shortcuts.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "ui/editor/kept_edit.h"
#include "ui/events/app_events.h"
#include "ui/forums/forum_login.h"
#include "ui/library/playlists_tab.h"
#include "ui/library/playlists_view.h"
#include "ui/library/songs_tab.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"
#include "ui/more/more_view_controller.h"
#include "ui/platform/animator.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/screen.h"
#include "ui/platform/split_view_controller.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

using ui::platform::MainTab;
using ui::platform::Screen;

QString text(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

Screen* wrapped(QWidget* content, const QString& title) {
    return Screen::wrap(std::unique_ptr<QWidget>(content), title).release();
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      m_feedback(std::make_unique<WindowFeedback>(*this)),
      m_secretStoreFactory([] { return ui::forums::makeDesktopSecretStore(); }) {
    setWindowTitle(QStringLiteral("Zorvi Pro"));
    m_pages = new QStackedWidget(this);
    m_startup = new StartupScreen(m_pages);
    m_pages->addWidget(m_startup);
    setCentralWidget(m_pages);
    setMinimumSize(kMinimumWindowSize);
    resize(kPreferredWindowSize);
    setAcceptDrops(true);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only what the import path takes, and only once the library has loaded.
    if (m_startupIsDone && event->mimeData() &&
        !droppedImportArguments(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (m_startupIsDone && event->mimeData() &&
        !droppedImportArguments(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (!m_startupIsDone || !event->mimeData()) {
        return;
    }
    const QStringList arguments = droppedImportArguments(*event->mimeData());
    if (arguments.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    Q_EMIT importsDropped(arguments);
}

MainWindow::~MainWindow() {
    // The lists read their sources until they go: the screens go first.
    delete m_split;
    delete m_songsTab;
    delete m_playlistsTab;
}

void MainWindow::setStartupProgress(double fraction) {
    m_startup->updateProgress(fraction);
}

void MainWindow::setClock(foundation::Clock& clock) {
    m_clock = &clock;
}

void MainWindow::showLibrary(library::SongBook& book, foundation::Defaults& defaults,
                             AudioSource audio) {
    if (m_split) {
        return;
    }
    m_events = new ui::events::AppEvents(foundation::NotificationCenter::defaultCenter(), this);
    connect(m_events, &ui::events::AppEvents::librarySaveFailed, this,
            &MainWindow::showSaveFailure);
    connect(m_events, &ui::events::AppEvents::libraryChangeRefused, this,
            &MainWindow::showRefusedChange);
    // Saved again: a later failure is news again, whatever its cause.
    connect(m_events, &ui::events::AppEvents::librarySavedAgain, this,
            [this] { m_reportedSaveFailures.clear(); });
    connect(m_events, &ui::events::AppEvents::libraryReloaded, this, [this] {
        m_reportedReloadFailures.clear();
        refreshTabBarController();
    });
    connect(m_events, &ui::events::AppEvents::libraryReloadFailed, this,
            &MainWindow::showReloadFailure);
    buildTabs(book, defaults);

    // The editor's key click plays on the sound device only where the program has one
    // (tests start the window without).
    const bool withSound = static_cast<bool>(audio);
    buildSongScreen(book, defaults, std::move(audio));

    wireEditor(book, defaults);
    if (withSound) {
        m_editorPresenter->setClickOutputs(KeyClickSound::deviceOutputs());
    }
    wireChordBrowsers(defaults);
    wireSettingsRequests();
    wireSongMenus();

    m_split = new ui::platform::SplitViewController;
    m_split->setLists(m_tabs);
    m_split->setDetail(m_songStack);
    if (!m_pendingSplitState.isEmpty()) {
        m_split->restoreState(m_pendingSplitState);
    }
    // The Playlists tab once, then Songs: each stack has been shown when the window is.
    m_tabs->select(MainTab::Playlists);
    m_tabs->select(MainTab::Songs);
    // Then the tab of the last quit.
    if (m_pendingTab > 0 && m_pendingTab < m_tabs->count()) {
        m_tabs->setSelectedIndex(m_pendingTab);
    }
    m_pages->addWidget(m_split);
    m_pages->setCurrentWidget(m_split);
    m_fullScreen = new FullScreenMode(*this, *m_split, *m_songScreen);
    connect(qApp, &QGuiApplication::applicationStateChanged, m_songScreen,
            &ui::song::SongViewController::applicationStateChanged);

    installWindowShortcuts(*this);

    m_startupIsDone = true;
    Q_EMIT interfaceBuilt();

    const QString version = bundleVersion();
    const LaunchScreen screen = launchScreenFor(
        defaults, version,
        !defaults.setAsidePath().isEmpty() || !book.files().setAsideFile().isEmpty());
    if (m_launchScreen) {
        m_launchScreen(screen);
    }
    recordLaunchedVersion(defaults, version);
    reportLoadProblems(book, defaults);
    m_editorPresenter->offerKeptEdit(
        ui::editor::keptEditPath(foundation::Paths::standard().settings()));
}

bool MainWindow::keepUnsavedWork() {
    return m_editorPresenter == nullptr ||
           m_editorPresenter->keepUnsavedEdit(
               ui::editor::keptEditPath(foundation::Paths::standard().settings()));
}

void MainWindow::reportLoadProblems(const library::SongBook& book,
                                    const foundation::Defaults& defaults) {
    // The lists show empty either way: the user must hear why, and where the files are.
    QStringList lines;
    // A library that was read whole but cannot be written is titled as such; anything
    // the load could not read takes the other title.
    bool unread = false;
    if (const QString kept = defaults.setAsidePath(); !kept.isEmpty()) {
        unread = true;
        lines << foundation::trFormat(QStringLiteral("app.settings_set_aside.message"), kept);
    }
    if (const QString kept = book.files().setAsideFile(); !kept.isEmpty()) {
        unread = true;
        lines << foundation::trFormat(QStringLiteral("app.library_set_aside.message"), kept);
    }
    if (const QString reason = book.files().readOnlyReason(); !reason.isEmpty()) {
        lines << foundation::trFormat(QStringLiteral("app.library_read_only.message"), reason);
    }
    // The rest loaded, but the next save leaves these out: the copy is where they are.
    if (const library::KeptRecords kept = book.files().keptRecords(); !kept.file.isEmpty()) {
        unread = true;
        lines << foundation::trFormat(QStringLiteral("app.library_records_kept.message"),
                                      kept.count, kept.file);
    }
    // A library kept by another program loads later on its own (LoadRetry).
    if (const foundation::Status status = book.files().loadStatus();
        !status && status.error().key != QLatin1String("LIBRARY_BUSY")) {
        unread = true;
        lines << foundation::trFormat(QStringLiteral("app.library_unreadable.message"),
                                      status.error().detail);
    }
    if (!lines.isEmpty()) {
        m_feedback->showAlert(
            unread ? text("app.library_set_aside.title") : text("app.library_read_only.title"),
            lines.join(QStringLiteral("\n\n")));
    }
}

void MainWindow::buildTabs(library::SongBook& book, foundation::Defaults& defaults) {
    m_tabs = new ui::platform::TabBarController;
    m_tabs->setMainTabs(buildSongsTab(book, defaults), buildPlaylistsTab(book, defaults),
                        buildForumsTab(book, defaults), buildMoreTab(book, defaults));
    wireForumScreens();
    m_songsTab->attach(*m_tabs->navigationController(MainTab::Songs));
    m_playlistsTab->attach(*m_tabs->navigationController(MainTab::Playlists));
    wireMoreTab(book, defaults);
}

void MainWindow::wireMoreTab(library::SongBook& book, foundation::Defaults& defaults) {
    ui::more::SettingsContext context;
    context.defaults = &defaults;
    context.events = m_events;
    m_morePresenter =
        new MorePresenter(context, book, m_tabs->navigationController(MainTab::More), this, this);
    connect(m_morePresenter, &MorePresenter::succeeded, this,
            [this] { m_feedback->dismissProgress(true); });
    connect(m_morePresenter, &MorePresenter::libraryChanged, this,
            &MainWindow::refreshTabBarController);
    // A restore brings a backup's songs in: the Songs list shows them, as after a
    // backup's link (the backup screen shows the success mark).
    connect(m_morePresenter, &MorePresenter::libraryRestored, this,
            &MainWindow::showSongsTabAtRoot);
    // The forum login is the user's content too: an erase forgets it. The lists go back
    // to their roots, and once this event is done they read the empty library and the
    // song screen lets the erased song go.
    connect(m_more, &ui::more::MoreViewController::contentErased, this, [this, &defaults] {
        std::shared_ptr<ui::forums::SecretStore> secrets = m_secretStoreFactory();
        ui::forums::eraseForumLogin(defaults, *secrets, [secrets] {});
        returnListsToRoot();
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshTabBarController();
                m_events->announceOutsideDeletion();
            },
            Qt::QueuedConnection);
    });
}

ui::platform::Screen* MainWindow::buildSongsTab(library::SongBook& book,
                                                foundation::Defaults& defaults) {
    m_songsTab = new ui::library::SongsTab(book, defaults, foundation::Localization::shared(),
                                           ui::platform::Scheduler::shared(), this);
    m_titleList = &m_songsTab->rootView(ui::library::RootList::Title);
    connect(m_events, &ui::events::AppEvents::libraryChanged, m_songsTab,
            &ui::library::SongsTab::reloadLists);
    return m_songsTab->startScreen();
}

ui::platform::Screen* MainWindow::buildPlaylistsTab(library::SongBook& book,
                                                    foundation::Defaults& defaults) {
    const ui::library::ListServices services{book, defaults, m_events->center(),
                                             foundation::Localization::shared()};
    m_playlistsTab =
        new ui::library::PlaylistsTab(services, ui::platform::Scheduler::shared(), this);
    connect(m_events, &ui::events::AppEvents::libraryChanged, m_playlistsTab,
            &ui::library::PlaylistsTab::reloadLists);
    connect(m_events, &ui::events::AppEvents::playlistsEdited, m_playlistsTab,
            &ui::library::PlaylistsTab::reloadLists);
    // While a list is edited its Done is the way on: the tabs take no click until then.
    connect(m_playlistsTab, &ui::library::PlaylistsTab::editingChanged, this, [this](bool editing) {
        if (m_tabs) {
            m_tabs->tabBar().setEnabled(!editing);
        }
    });
    // Every song the song screen shows goes first in the last-viewed list.
    connect(m_events, &ui::events::AppEvents::lastSongViewed, m_playlistsTab,
            [this](const model::Song& song) {
                m_playlistsTab->playlistsView().addSongTitleToLastViewedArray(song.title);
            });
    return m_playlistsTab->startScreen();
}

void MainWindow::wireForumScreens() {
    m_forums->attach(*m_tabs);
    // The playlist screen has put the playlist's forum code on the clipboard.
    connect(m_playlistsTab, &ui::library::PlaylistsTab::forumShareRequested, m_forums,
            [this] { m_forums->presentShareBrowser(); });
}

ui::platform::Screen* MainWindow::buildForumsTab(library::SongBook&,
                                                 foundation::Defaults& defaults) {
    m_forums = new ForumScreens(
        defaults,
        [this](const QString& link, bool legacy) {
            if (m_imports) {
                m_imports->open({legacy ? OpenKind::LegacySongLink : OpenKind::SongLink, link});
            }
        },
        this, this);
    connect(m_forums, &ForumScreens::tutorialsRequested, this,
            [this] { (void)m_morePresenter->presentTutorials(); });
    return m_forums->makeTabRoot();
}

ui::platform::Screen* MainWindow::buildMoreTab(library::SongBook& book,
                                               foundation::Defaults& defaults) {
    ui::more::MoreServices services;
    services.defaults = &defaults;
    services.book = &book;
    services.environment = ui::more::standardSettingsEnvironment();
    services.events = m_events;
    services.facts.shortVersion = bundleVersion();
    services.facts.buildVersion = bundleBuildVersion();
    m_more = new ui::more::MoreViewController(std::move(services));
    connect(m_more, &ui::more::MoreViewController::openRequested, this, &MainWindow::openRow);
    connect(m_more, &ui::more::MoreViewController::succeeded, this,
            [this] { m_feedback->dismissProgress(true); });
    // The tab is "More"; the screen's own bar names the program, and the back button of
    // a screen pushed over it leads back to the tab's name.
    ui::platform::Screen* screen = wrapped(m_more, m_more->windowTitle());
    screen->navigationItem().setBackButtonTitle(text("MORE"));
    return screen;
}

void MainWindow::wireSettingsRequests() {
    // The song screen's chart-settings button (and its tray's FONT button) and its
    // help sheet's tutorials and online guides.
    connect(m_songScreen, &ui::song::SongViewController::chartSettingsRequested, this,
            [this] { (void)m_morePresenter->presentChartSettings(); });
    connect(m_songScreen, &ui::song::SongViewController::tutorialsRequested, this,
            [this] { (void)m_morePresenter->presentTutorials(); });
    connect(m_songScreen, &ui::song::SongViewController::helpAndSupportRequested, this,
            [this] { m_morePresenter->openRow(ui::more::MoreRow::HelpAndSupport); });
    // The editor's help sheet: the tutorials over it, and the online guides (there is
    // no support desk).
    connect(m_editorPresenter, &EditorPresenter::tutorialsRequested, this,
            [this] { (void)m_morePresenter->presentTutorials(); });
    connect(m_editorPresenter, &EditorPresenter::helpAndSupportRequested, this,
            [this] { m_morePresenter->openRow(ui::more::MoreRow::HelpAndSupport); });
    // A change of the chart's look redraws the chart beside the lists at once.
    connect(m_events, &ui::events::AppEvents::visualSettingsChanged, this, [this] {
        if (m_songStack) {
            for (ui::song::SongView* chart : m_songStack->findChildren<ui::song::SongView*>()) {
                chart->update();
            }
        }
    });
}

void MainWindow::wireEditor(library::SongBook& book, foundation::Defaults& defaults) {
    m_editorPresenter = new EditorPresenter(*this, book, defaults, *m_events,
                                            ui::platform::Scheduler::shared(), this);
    // The lists show the template sheet themselves and ask for the chosen chart.
    connect(m_songsTab, &ui::library::SongsTab::newSongRequested, this,
            [this](const QString& chart) { m_editorPresenter->newSong(chart); });
    connect(
        m_songsTab, &ui::library::SongsTab::editRequested, this,
        [this](const model::Song& song, bool duplicate, const std::optional<QString>& playlist) {
            m_editorPresenter->editSong(song, duplicate, playlist);
        });
    // The lists read the library again and bring the saved song into view, marked; the
    // song screen follows the save by itself (in the list it pages, which a display
    // from here would replace by the title list).
    const auto showSaved = [this](const model::Song& song) {
        refreshTabBarController();
        m_songsTab->showSong(song, true);
    };
    connect(m_events, &ui::events::AppEvents::songEdited, this, showSaved);
    connect(m_events, &ui::events::AppEvents::newSongFinishedEditing, this, showSaved);
}

void MainWindow::wireChordBrowsers(foundation::Defaults& defaults) {
    m_chordBrowsers =
        new ChordBrowsers(*this, defaults, *m_events, ui::platform::Animator::shared(), this);
    // The song screen's help sheet and its tray's chord page ask for them.
    connect(m_songScreen, &ui::song::SongViewController::chordLibraryRequested, m_chordBrowsers,
            [this](ui::player::ChordLibrary library) { (void)m_chordBrowsers->present(library); });
    connect(m_chordBrowsers, &ChordBrowsers::pianoHandsChanged, m_songScreen,
            &ui::song::SongViewController::updatePianoHandSelection);
}

void MainWindow::buildSongScreen(library::SongBook& book, foundation::Defaults& defaults,
                                 AudioSource audio) {
    foundation::Clock& clock = m_clock ? *m_clock : foundation::Clock::system();
    if (m_clock) {
        m_scheduler = std::make_unique<ui::platform::Scheduler>(clock);
        m_animator = std::make_unique<ui::platform::Animator>(*m_scheduler);
    }
    ui::platform::Scheduler& scheduler =
        m_scheduler ? *m_scheduler : ui::platform::Scheduler::shared();
    ui::platform::Animator& animator = m_animator ? *m_animator : ui::platform::Animator::shared();
    m_songScreen = new ui::song::SongViewController(
        {book, defaults, *m_events, clock, scheduler, animator, std::move(audio)});
    m_songStack = new ui::platform::NavigationController(m_songScreen);
    // The lists open their songs on it, each with its own list to page through.
    m_songsTab->setSongDisplay(m_songScreen);
    m_playlistsTab->setSongDisplay(m_songScreen);
    // The lists mark the song on screen, however it got there.
    connect(m_songScreen, &ui::song::SongViewController::songShown, m_songsTab,
            [this](const model::Song& song) { m_songsTab->showSong(song, false); });
    // The song of the last quit while it is still in the library (not in the trash),
    // else the first song.
    const QStringList main = book.mainLibrary();
    const QString first = main.contains(m_pendingSongTitle) ? m_pendingSongTitle
                          : main.isEmpty()                  ? QString()
                                                            : main.first();
    displaySong(first.isEmpty() ? model::Song() : book.song(first).value_or(model::Song()));
}

void MainWindow::displaySong(const model::Song& song) {
    m_songScreen->showSongWithoutHiding(song, &m_songsTab->titleSource());
}

void MainWindow::openRow(ui::more::MoreRow row) {
    m_morePresenter->openRow(row);
}

void MainWindow::showSaveFailure(const QString& key, const QString& detail) {
    // A save that keeps failing is retried: the user hears of each cause once until a
    // save succeeds again, and learns when the next tries come. A library that can only
    // be read keeps no change: the library took it back, and says so.
    const bool readOnly = key == QLatin1String("LIBRARY_READ_ONLY");
    QString message;
    if (readOnly) {
        message = foundation::trFormat(QStringLiteral("app.save_refused.message"), detail);
    } else {
        // A text with a place for the reason takes it there, else it follows on a line.
        const bool fills = foundation::tr(key).contains(QLatin1String("%@"));
        const QString said = (fills ? foundation::trFormat(key, detail) : foundation::tr(key)) +
                             QLatin1Char(' ') + text("app.save_failed.retry");
        message = fills || detail.isEmpty() ? said : said + QStringLiteral("\n") + detail;
    }
    if (m_reportedSaveFailures.contains(message)) {
        return;
    }
    m_reportedSaveFailures.insert(message);
    m_feedback->showUnaskedAlert(
        readOnly ? text("app.library_read_only.title") : text("app.save_failed.title"), message);
}

void MainWindow::showRefusedChange(const QString& detail) {
    // The user's own change of a moment ago: told each time, as its save's refusal is
    // the first time.
    const QString message =
        foundation::trFormat(QStringLiteral("app.save_refused.message"), detail);
    m_reportedSaveFailures.insert(message);
    m_feedback->showAlert(text("app.library_read_only.title"), message);
}

void MainWindow::showReloadFailure(const QString& key, const QString& detail) {
    // The reload is tried at every return to the front: one alert for each cause until
    // a reload reads the files again.
    const QString message = foundation::trFormat(
        key == QLatin1String("LIBRARY_SET_ASIDE") ? QStringLiteral("app.library_reload_set_aside")
                                                  : QStringLiteral("app.library_reload_unreadable"),
        detail);
    if (m_reportedReloadFailures.contains(message)) {
        return;
    }
    m_reportedReloadFailures.insert(message);
    m_feedback->showUnaskedAlert(text("app.library_set_aside.title"), message);
}

void MainWindow::refreshTabBarController() {
    if (!m_tabs) {
        return;
    }
    m_titleList->reload();
    m_songsTab->reloadLists();
    m_more->reload();
}

void MainWindow::returnListsToRoot() {
    for (const MainTab tab : {MainTab::Songs, MainTab::Playlists, MainTab::Forums}) {
        m_tabs->navigationController(tab)->popToRoot();
    }
}

void MainWindow::showImportedSong(const model::Song& song) {
    refreshTabBarController();
    showSongsTabAtRoot();
    displaySong(song);
    m_feedback->dismissProgress(false);
}

void MainWindow::showImportedPlaylist() {
    refreshTabBarController();
    returnListsToRoot();
    m_tabs->select(MainTab::Songs);
    m_tabs->select(MainTab::Playlists);
    m_feedback->dismissProgress(true);
}

void MainWindow::showImportedSongs() {
    refreshTabBarController();
    showSongsTabAtRoot();
    m_feedback->dismissProgress(true);
}

void MainWindow::showSongsTabAtRoot() {
    // What came in shows in the Songs list, whichever tab was chosen before (the tab of
    // the last quit is the start's alone).
    returnListsToRoot();
    m_tabs->select(MainTab::Playlists);
    m_tabs->select(MainTab::Songs);
}

void MainWindow::presentImports(OpenedImports& imports) {
    m_imports = &imports;
    connect(this, &MainWindow::importsDropped, &imports, [&imports](const QStringList& arguments) {
        imports.openArguments(arguments, QDir::currentPath());
    });
    connect(&imports, &OpenedImports::importStarted, this,
            [this] { m_feedback->showProgress(text("IMPORTING")); });
    connect(&imports, &OpenedImports::songImported, this, [this](const model::Song& song) {
        if (m_split) {
            showImportedSong(song);
        }
    });
    connect(&imports, &OpenedImports::playlistImported, this, [this] {
        if (m_split) {
            showImportedPlaylist();
        }
    });
    connect(&imports, &OpenedImports::songsImported, this, [this] {
        if (m_split) {
            showImportedSongs();
        }
    });
    connect(&imports, &OpenedImports::importFailed, this, [this](const QString& message) {
        m_feedback->dismissProgress(false);
        m_feedback->showUnaskedAlert(text("IMPORT_ALERT_TITLE"), message);
    });
    connect(&imports, &OpenedImports::recordsRefused, this, [this](const QString& message) {
        m_feedback->showUnaskedAlert(text("IMPORT_ALERT_TITLE"), message);
    });
}

void MainWindow::raiseToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
    // A sheet or alert open over the window is what takes the input: it stays over it
    // (no window manager need keep it there), the top one with the focus.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != this && top->isVisible() && top->windowModality() != Qt::NonModal) {
            top->raise();
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

void MainWindow::restorePlacement(const foundation::Defaults& defaults) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const QByteArray stored = defaults.dataForKey(kWindowGeometryKey);
    if (stored.isEmpty() || !restoreGeometry(stored) || !frameFits(frameGeometry(), available)) {
        setGeometry(firstWindowFrame(available));
    }
    m_pendingSplitState = defaults.dataForKey(kWindowSplitKey);
    m_pendingSongTitle = defaults.stringForKey(kWindowSongKey);
    m_pendingTab = static_cast<int>(defaults.integerForKey(kWindowTabKey));
    if (m_split && !m_pendingSplitState.isEmpty()) {
        m_split->restoreState(m_pendingSplitState);
    }
}

void MainWindow::savePlacement(foundation::Defaults& defaults) const {
    const bool fullScreen = m_fullScreen && m_fullScreen->isOn();
    (void)defaults.setObject(kWindowGeometryKey,
                             fullScreen ? m_fullScreen->geometryBefore() : saveGeometry());
    if (m_split) {
        (void)defaults.setObject(
            kWindowSplitKey, fullScreen ? m_fullScreen->splitStateBefore() : m_split->saveState());
    }
    // Before the library stood (a quit during the load) the last place is kept.
    if (m_songScreen && m_tabs) {
        (void)defaults.setObject(kWindowSongKey, m_songScreen->song().title);
        (void)defaults.setObject(kWindowTabKey, m_tabs->selectedIndex());
    }
}

}  // namespace app
