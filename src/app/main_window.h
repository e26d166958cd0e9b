#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

#include "app/alerts.h"
#include "app/launch_screens.h"
#include "model/song.h"
#include "ui/song/song_view_controller.h"

class QStackedWidget;

namespace audio {
class AudioKit;
}

namespace foundation {
class Clock;
class Defaults;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace ui::events {
class AppEvents;
}
namespace ui::forums {
class SecretStore;
}
namespace ui::library {
class PlaylistsTab;
class SongsTab;
class TitleListView;
}  // namespace ui::library
namespace ui::more {
class MoreViewController;
enum class MoreRow;
}  // namespace ui::more
namespace ui::platform {
class Animator;
class NavigationController;
class Scheduler;
class Screen;
class SplitViewController;
class TabBarController;
}  // namespace ui::platform

namespace app {

class MorePresenter;
class EditorPresenter;
class FullScreenMode;
class ForumScreens;
class ChordBrowsers;
class OpenedImports;
class StartupScreen;

// The application window: the start-up screen while the library loads, then the split
// view of the four tabs' lists (Songs, Playlists, Forums, More) and the song screen.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    StartupScreen* startupScreen() const { return m_startup; }
    // A fraction from 0 to 1 of the load (main thread).
    void setStartupProgress(double fraction);

    // The end of start-up: builds the tab bar with its four stacks and the split view
    // with the song screen on the first song of the main list, shows them, then calls
    // the launch-screen handler with the screen "VERSION" asks for and stores this
    // version. Once; later calls do nothing.
    // The audio layer is asked for when the song screen makes its player; null means
    // there is none.
    using AudioSource = std::function<audio::AudioKit*()>;
    void showLibrary(library::SongBook& book, foundation::Defaults& defaults, AudioSource audio);
    // The clock the song screen's player, delays and slides run on (tests: a manual one);
    // before showLibrary(). Unset: the system clock.
    void setClock(foundation::Clock& clock);
    bool startupIsDone() const { return m_startupIsDone; }

    // The welcome or what's-new screen (they come with the settings screens).
    using LaunchScreenHandler = std::function<void(LaunchScreen)>;
    void setLaunchScreenHandler(LaunchScreenHandler handler) {
        m_launchScreen = std::move(handler);
    }

    // Null until showLibrary().
    ui::platform::SplitViewController* splitView() const { return m_split; }
    ui::platform::TabBarController* tabBarController() const { return m_tabs; }
    ui::library::TitleListView* titleList() const { return m_titleList; }
    ui::library::SongsTab* songsTab() const { return m_songsTab; }
    ui::library::PlaylistsTab* playlistsTab() const { return m_playlistsTab; }
    ui::more::MoreViewController* moreScreen() const { return m_more; }
    ui::song::SongViewController* songScreen() const { return m_songScreen; }
    // Opens the More tab's screens and the chord-chart settings sheet.
    MorePresenter* morePresenter() const { return m_morePresenter; }
    // Opens the chart editor for the screens' edit and new-song commands.
    EditorPresenter* editorPresenter() const { return m_editorPresenter; }
    ForumScreens* forumScreens() const { return m_forums; }
    // Opens the chord libraries for the song screen's help sheet and the tray.
    ChordBrowsers* chordBrowsers() const { return m_chordBrowsers; }

    // Makes the lists read the library again (after a trash or an import).
    void refreshTabBarController();

    // Shows how each opened link, file or page goes and ends: the imported song opened,
    // the Playlists or Songs tab for several, the failure in an alert.
    void presentImports(OpenedImports& imports);
    // Where an erase of all content forgets the forum password (tests give their own);
    // the desktop's secret service by default.
    using SecretStoreFactory = std::function<std::unique_ptr<ui::forums::SecretStore>()>;
    void setSecretStoreFactory(SecretStoreFactory factory) {
        m_secretStoreFactory = std::move(factory);
    }
    // Replaces the message boxes and the status text (tests).
    void setFeedback(std::unique_ptr<Feedback> feedback) { m_feedback = std::move(feedback); }
    // Brings the window to the front (a later start handed its arguments over).
    void raiseToFront();

    // A signal ends the program (the session's end, a terminal's Ctrl-C) and asks
    // nobody: the editor's unsaved changes are kept in the settings folder, for the next
    // start to offer back. False when there were some and they could not be kept.
    bool keepUnsavedWork();

    // Places the window where it was at the last quit, else fits it to the screen; the
    // song and the tab of the last quit come back with the library (showLibrary()).
    void restorePlacement(const foundation::Defaults& defaults);
    // Keeps where the window stands and how the split is divided (in full screen: as
    // they were before it), the song on the song screen and the tab shown.
    void savePlacement(foundation::Defaults& defaults) const;

Q_SIGNALS:
    // The tabs and the split view stand (start-up is done).
    void interfaceBuilt();
    // Song files, song-link pages or song links were dropped onto the window, as
    // arguments for the import path.
    void importsDropped(const QStringList& arguments);
    // The user asked to quit (Ctrl+Q): the program quits, saving as a close does.
    void quitRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildTabs(library::SongBook& book, foundation::Defaults& defaults);
    // The song screen's edit and share commands on its bar, and what their menus ask of
    // the other screens (song_menus_wiring.cpp).
    void wireSongMenus();
    // The chart editor's openers and what follows its saves.
    void wireEditor(library::SongBook& book, foundation::Defaults& defaults);
    // The chord libraries the song screen asks for.
    void wireChordBrowsers(foundation::Defaults& defaults);
    // Each tab's root screen, built once at the end of start-up.
    ui::platform::Screen* buildSongsTab(library::SongBook& book, foundation::Defaults& defaults);
    ui::platform::Screen* buildPlaylistsTab(library::SongBook& book,
                                            foundation::Defaults& defaults);
    ui::platform::Screen* buildForumsTab(library::SongBook& book, foundation::Defaults& defaults);
    // The forum screens' links to the tab bar and to the screens that share to the forum.
    void wireForumScreens();
    ui::platform::Screen* buildMoreTab(library::SongBook& book, foundation::Defaults& defaults);
    // The song screen, in the split view's right side, and what it asks of the window.
    void buildSongScreen(library::SongBook& book, foundation::Defaults& defaults,
                         AudioSource audio);
    // The song screen shows `song` (of the title list).
    void displaySong(const model::Song& song);
    void openRow(ui::more::MoreRow row);
    void wireMoreTab(library::SongBook& book, foundation::Defaults& defaults);
    // The help and chart-settings requests of the other screens.
    void wireSettingsRequests();
    // The alert of a failed library save.
    void showSaveFailure(const QString& key, const QString& detail);
    void showRefusedChange(const QString& detail);
    // The alert of a reload that could not use the files another program changed.
    void showReloadFailure(const QString& key, const QString& detail);
    // An alert for files the library's load could not use (kept aside, or unreadable).
    void reportLoadProblems(const library::SongBook& book, const foundation::Defaults& defaults);
    void returnListsToRoot();
    // The lists at their roots and the Songs tab chosen, as after an import.
    void showSongsTabAtRoot();
    void showImportedSong(const model::Song& song);
    void showImportedPlaylist();
    void showImportedSongs();

    std::unique_ptr<Feedback> m_feedback;
    LaunchScreenHandler m_launchScreen;
    QStackedWidget* m_pages = nullptr;
    StartupScreen* m_startup = nullptr;
    // Children, owned through Qt's parents; null until showLibrary().
    ui::platform::SplitViewController* m_split = nullptr;
    FullScreenMode* m_fullScreen = nullptr;
    ui::platform::TabBarController* m_tabs = nullptr;
    ui::library::TitleListView* m_titleList = nullptr;
    ui::library::SongsTab* m_songsTab = nullptr;
    ui::library::PlaylistsTab* m_playlistsTab = nullptr;
    ui::more::MoreViewController* m_more = nullptr;
    MorePresenter* m_morePresenter = nullptr;
    SecretStoreFactory m_secretStoreFactory;
    ui::song::SongViewController* m_songScreen = nullptr;
    foundation::Clock* m_clock = nullptr;
    std::unique_ptr<ui::platform::Scheduler> m_scheduler;
    std::unique_ptr<ui::platform::Animator> m_animator;
    ui::platform::NavigationController* m_songStack = nullptr;
    ui::events::AppEvents* m_events = nullptr;
    EditorPresenter* m_editorPresenter = nullptr;
    ForumScreens* m_forums = nullptr;
    QPointer<OpenedImports> m_imports;  // the link import of the forum browsers
    ChordBrowsers* m_chordBrowsers = nullptr;
    QSet<QString> m_reportedSaveFailures;
    QSet<QString> m_reportedReloadFailures;  // reload alerts shown since the last reload
    QByteArray m_pendingSplitState;          // restored once the split view stands
    QString m_pendingSongTitle;              // the song and the tab of the last quit, shown once
    int m_pendingTab = 0;                    // the library stands
    bool m_startupIsDone = false;
};

}  // namespace app
