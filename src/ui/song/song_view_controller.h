#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "model/song.h"
#include "player/player_display.h"
#include "ui/library/song_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/screen.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/player_services.h"
#include "ui/song/play_request.h"
#include "ui/song/song_view_host.h"

class QAction;
class QToolButton;

namespace audio {
class AudioKit;
}
namespace chart {
class ChordCodeStore;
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
namespace ui::library {
class SongsDataSource;
}
namespace ui::platform {
class Animator;
class ShareEnvironment;
class Scheduler;
}  // namespace ui::platform
namespace ui::player {
class PlayerControls;
}

namespace ui::song {

class ChordStripsCoordinator;
class SongMenus;
class SongPageViewController;
class SongPaging;
class SongPlayer;
class SongView;

// What the song screen is built on. Every reference must outlive the screen.
struct SongScreenServices {
    ::library::SongBook& book;
    foundation::Defaults& defaults;
    events::AppEvents& events;  // the bridge; its centre is the one the player posts to
    foundation::Clock& clock;   // the player's and the scheduler's
    platform::Scheduler& scheduler;
    platform::Animator& animator;
    // The audio layer, asked for when the player is made; null: there is none.
    std::function<audio::AudioKit*()> audio;
    // Where the share dialog opens and saves files; null: the desktop's own.
    platform::ShareEnvironment* share = nullptr;
};

// The song screen, the split view's right side: one chart page at a time from the list
// it was opened from, paging to the neighbours (drag, trackpad swipe, keys, pedals),
// the one player of the screen with its control bar and settings tray, the count-in
// panel, the chord-diagram strips and the navigation bar's help, chart-settings, edit,
// share and full-screen buttons. Screens of other folders open through its signals.
class SongViewController : public platform::Screen,
                           public ui::player::PlayerHost,
                           public library::SongDisplay,
                           public SongViewHost,
                           public ::player::PlayerDisplay {
    Q_OBJECT

public:
    explicit SongViewController(SongScreenServices services, QWidget* parent = nullptr);
    ~SongViewController() override;

    // Showing a song (the lists, the window).
    // The list paged through (held weakly: the list keeps it). Another list, while
    // nothing is generated, stops the player and blanks the chart until displaySong.
    void setSongDataSource(library::SongsDataSource* source);
    library::SongsDataSource* songDataSource() const { return m_source; }
    void setIsInPlaylist(bool on) { m_isInPlaylist = on; }
    void setIsAutomaticPlaylist(bool on) { m_isAutomaticPlaylist = on; }
    bool isInPlaylist() const { return m_isInPlaylist; }
    bool isAutomaticPlaylist() const { return m_isAutomaticPlaylist; }
    // Puts `song` on screen (none blanks it). Ignored while the band is generated and
    // for the song already shown (equal by isEqualToSong). False when ignored.
    bool displaySong(const std::optional<model::Song>& song);
    // After `removed` left the list: its neighbour when it is the shown song.
    void songToDisplay(const model::Song& removed);
    // The shown song (empty title: blank).
    const model::Song& song() const { return m_song; }
    // The playlist name the shown song's settings are kept under (empty: the library).
    QString playlistName() const override;

    // library::SongDisplay
    bool showSongFromList(const model::Song& song, library::SongsDataSource* source,
                          library::ListKind kind) override;
    std::optional<model::Song> shownSong() const override;
    void stopPlayback() override;
    void songsLeaveList(const std::optional<model::Song>& song) override;

    // Paging.
    // The neighbours, as a pedal or a menu asks for them: refused while the player is
    // playing, paused or generating, and on a blank screen. True when the page turned.
    bool nextSong();
    bool previousSong();
    SongPaging& paging() const { return *m_paging; }

    // Pedals: the command stored for pedal 1..4, and a command run directly.
    void airTurnEvent(int pedal);
    void executeAirTurnCommand(const QString& command);

    // The navigation bar.
    void helpButtonPressed();
    void visualSettingsButtonPressed();
    // The edit and share buttons; the menus connect to the signals below.
    void editButtonPressed();
    void shareButtonPressed();
    // Full screen on and off.
    void fullScreenButtonPressed();
    QAction* helpAction() const { return m_helpAction; }
    QAction* chartSettingsAction() const { return m_chartSettingsAction; }
    QAction* editAction() const { return m_editAction; }
    QAction* shareAction() const { return m_shareAction; }
    // The menus' names for the edit and share commands.
    QAction* editCommand() const { return m_editAction; }
    QAction* shareCommand() const { return m_shareAction; }
    // The edit and share menus, with the exports and the playlist sheet.
    SongMenus& menus() const { return *m_menus; }
    QAction* fullScreenAction() const { return m_fullScreenAction; }
    // Full screen: the chart takes the whole window. Here the controls go; the window
    // hides the lists and fills the screen on fullScreenChanged. A click on the chart
    // still shows and hides the controls meanwhile. The button reads "Exit Full Screen"
    // while it is on.
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    platform::ActionSheet* actionSheet() const;
    // Menu preparation, run first by every bar button: false (do nothing) while a
    // diagram strip shows its details; else closes an open sheet and the tray and takes
    // the strips away.
    bool prepareForMenu(bool clearGeneratedBars);

    // The parts, for the menus and tests.
    ChordStripsCoordinator& strips() const { return *m_strips; }
    SongPageViewController* currentSongPageViewController() const { return m_page; }
    SongView* songView() const;
    ui::player::PlayerControls* playerControls() const { return m_controls; }
    // The tray, made on first use.
    ui::player::PlayerGlassTray* playerGlassTray() override;
    bool hasPlayerGlassTray() const { return m_tray != nullptr; }
    SongPlayer* songPlayer() const { return m_player.get(); }
    const std::shared_ptr<chart::ChordCodeStore>& chordCodeStore() const { return m_codes; }
    // Makes the player (once) and hands it the shown song, its playlist and key.
    void instantiatePlayer();
    void setPlayerTransposition();
    void updateKeySignatureButton();
    // The piano library switched hands: the tray's chord page shows the new choice.
    void updatePianoHandSelection();
    void conditionallyHideControls();
    // The program went to the background (another program's window has the focus, or
    // the window is minimised or hidden) or came back. With "Background Audio" off the
    // band stops there; an audio export or a recording runs on.
    void applicationStateChanged(Qt::ApplicationState state);

    // ui::player::PlayerHost
    ::player::Player* player() override;
    QString songTitle() const override;
    ui::player::ChordStrip chordStrip() const override;

    // What the control bar and the tray ask for, connected where the screen builds them
    // (tests call them as those do).
    // The transport plays, pauses or resumes; a bar plays from there; a loop loops.
    void playButtonPressed(const PlayRequest& request = PlayRequest::transport());
    // The tray's settings; each stores for the song.
    void setPlayerTempo(int bpm);
    void setPlayerChoruses(int count);
    void setPlayerStyle(const QString& style);
    // Stops, stores the target key (0..11) for the song and redraws the chart in it.
    void redrawSongToNewKeySignatureValue(int key);
    // The stored target key of the shown song, or none.
    std::optional<int> currentTranspositionNumber() const;
    void playerControlsButtonTouchDown(ui::player::TrayPage page);
    void playerControlsButtonTouchUp(ui::player::TrayPage page, bool hide);
    void playerControlsButtonPressed(ui::player::TrayPage page);
    void showControls();
    void hideControls();
    bool controlsAreVisible() const { return m_controlsAreVisible; }
    void closeAllPlayerSettingsControls();
    void removeSwipeGestureRecognizer();
    void restoreSwipeGestureRecognizer();
    void setIsInPracticeMode(bool on) { m_isInPracticeMode = on; }
    void refreshSongView();

    // The key the shown song's chart is drawn in.
    QString transposedKeySignatureName() const;
    // A strip stored new diagram choices: the chart's diagram codes are made again
    // with them and the page redraws.
    void refreshChartDiagrams();

    // SongViewHost (the chart view of the current page)
    QString pageChart() const override;
    QString songChart() const override { return m_song.chordProgression; }
    QSize songViewSize() const override;
    void stopPlayer() { stopPlayback(); }
    bool generateSongMeasuresArrayForChordDiagrams() override;
    void chordDiagramBarsFailed();
    void heldBarNotFound();

    // The refusal shown when a song is asked for while the band is being generated.
    static QString busyMessage();

Q_SIGNALS:
    // The editor, for the shown song (duplicate: a copy with the next free title) in
    // `playlist` (none: the library), or for a new song from a template chart.
    void editRequested(const model::Song& song, bool duplicate,
                       const std::optional<QString>& playlist);
    void newSongRequested(const QString& templateChart);
    // The chart settings, tutorials and support screens.
    void chartSettingsRequested();
    void tutorialsRequested();
    void helpAndSupportRequested();
    // A chord or scale library browser (the help sheet, the tray's diagram page).
    void chordLibraryRequested(ui::player::ChordLibrary library);
    // The forum browser in its sharing form (the forum code is on the clipboard).
    void forumShareRequested();
    // The find-this-song screen for the cleaned title.
    void findSongRequested(const QString& cleanedTitle);
    // The edit and share buttons were pressed (after the menu preparation).
    void editMenuRequested();
    void shareMenuRequested();
    // A song came on screen (a list shows it as current).
    void songShown(const model::Song& song);
    // Full screen went on or off (the button, Escape through the window, or a play
    // press with "Default to Full Screen" on).
    void fullScreenChanged(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MenuHost;
    class StripsHost;
    // ::player::PlayerDisplay
    void presentExportScreen() override;
    void updateExportScreen(const ::player::ExportScreenState& state) override;
    void dismissExportScreen() override;
    void shareAudioFileAtPath(const QString& path) override;
    void setTempoButtonLabel(const QString& text) override;
    void setChorusesButtonLabel(const QString& text) override;
    void setStylesButtonLabel(const QString& text) override;
    void setStopped() override;
    void setNeedsRegeneration(bool needs) override;
    void setTrayTempo(int bpm) override;
    void setTrayChoruses(int count) override;
    void setTrayStyle(const QString& style) override;
    void showActivityOverlay() override;
    void dismissActivityOverlay() override;
    void showFailure(const foundation::Error& error) override;
    void showPlaybackFailure(const foundation::Error& error) override;

    friend class SongPaging;
    void setupNavBarButtons();
    void setupMenus();
    void connectEvents();
    void layoutParts();
    bool isGenerating() const;
    bool isPlayingOrPaused() const;
    bool isBlank() const { return m_song.title.isEmpty(); }
    bool trayIsVisible() const;
    void togglePlayback();
    // The page turned to `song` (after a slide, an edit): it becomes the shown song.
    void displayNewSongAfterSwipe(const model::Song& song);
    void replacePage(SongPageViewController* page);
    std::unique_ptr<SongPageViewController> makePage(const model::Song& song, bool visible);
    void songEdited(const model::Song& song);
    void visualSettingsHaveChanged();
    void outsideDeletionPerformed();
    void hideTrayAndDeselect(bool animated);
    void announceShown(const model::Song& song);
    void showStatus(const QString& text);
    // A key press inside the screen: a pedal key, else a paging key. True when used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // Space plays and pauses, unless the focused control takes Space itself (false then).
    bool spaceIsFree(const QWidget& focused) const;
    bool playPauseKey(int key, Qt::KeyboardModifiers modifiers);
    bool runPedalCommand(int pedal);

    SongScreenServices m_services;
    // Whether the focus last moved with Tab: a button reached so keeps Space.
    bool m_focusByKeyboard = false;
    ui::player::PlayerServices m_playerServices;
    model::Song m_song;
    library::SongsDataSource* m_source = nullptr;  // not owned
    bool m_isInPlaylist = false;
    bool m_isAutomaticPlaylist = false;
    bool m_controlsAreVisible = true;
    bool m_fullScreen = false;
    bool m_isInPracticeMode = false;
    bool m_activityShown = false;

    std::shared_ptr<chart::ChordCodeStore> m_codes;
    QWidget* m_pane = nullptr;  // the pages' area above the control bar
    SongPageViewController* m_page = nullptr;
    std::unique_ptr<SongPaging> m_paging;
    ui::player::PlayerControls* m_controls = nullptr;
    ui::player::PlayerGlassTray* m_tray = nullptr;
    // What the player last showed for the tray, kept for a tray made later.
    struct TrayValues {
        int tempo = 0;
        int choruses = 0;
        QString style;
    } m_trayValues;
    std::unique_ptr<SongPlayer> m_player;
    std::unique_ptr<StripsHost> m_stripsHost;
    std::unique_ptr<ChordStripsCoordinator> m_strips;
    std::unique_ptr<platform::ShareEnvironment> m_shareEnvironment;
    std::unique_ptr<MenuHost> m_menuHost;
    std::unique_ptr<SongMenus> m_menus;

    QAction* m_helpAction = nullptr;
    QAction* m_chartSettingsAction = nullptr;
    QAction* m_editAction = nullptr;
    QAction* m_shareAction = nullptr;
    QAction* m_fullScreenAction = nullptr;
};

}  // namespace ui::song
