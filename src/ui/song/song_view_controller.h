#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "model/song.h"
#include "ui/library/song_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/screen.h"
#include "ui/player/tray_page.h"
#include "ui/song/song_screen_services.h"
#include "ui/song/song_view_host.h"

class QAction;
class QShortcut;
class QToolButton;

namespace chart {
class ChordCodeStore;
}
namespace ui::library {
class SongsDataSource;
}
namespace ui::player {
class PlayerControls;
}

namespace ui::song {

class ChordStripsCoordinator;
class SongMenus;
class SongPageViewController;
class SongPaging;
class SongPlayback;
class SongView;

// The song screen, the split view's right side: one chart page at a time from the list
// it was opened from, paging to the neighbours (drag, trackpad swipe, keys, pedals),
// the navigation bar's help, chart-settings, edit, share and full-screen buttons, and
// the layout of its parts: the page, the control bar and tray of its playback (the one
// player of the screen) and its chord strips' coordinator, which it builds and wires.
// Screens of other folders open through its signals.
class SongViewController : public platform::Screen,
                           public library::SongDisplay,
                           public SongViewHost {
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
    // The song the window opens on (or one it imported), as a song of `source`: as
    // showSongFromList, but the controls stay (no user chose it; "Default to Full Screen"
    // hides them when the band starts).
    bool showSongWithoutHiding(const model::Song& song, library::SongsDataSource* source);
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
    SongPlayback& playback() const { return *m_playback; }
    ChordStripsCoordinator& strips() const { return *m_strips; }
    SongPageViewController* currentSongPageViewController() const { return m_page; }
    SongView* songView() const;
    // The playback's control bar, laid out along the screen's bottom.
    ui::player::PlayerControls* playerControls() const;
    const std::shared_ptr<chart::ChordCodeStore>& chordCodeStore() const { return m_codes; }
    // The piano library switched hands: the tray's chord page shows the new choice.
    void updatePianoHandSelection();
    void conditionallyHideControls();
    // The program went to the background (another program's window has the focus, or
    // the window is minimised or hidden) or came back. With "Background Audio" off the
    // band stops there; an audio export or a recording runs on.
    void applicationStateChanged(Qt::ApplicationState state);

    // The tray's key: stops, stores the target key (0..11) for the song and redraws
    // the chart in it.
    void redrawSongToNewKeySignatureValue(int key);
    // The stored target key of the shown song, or none.
    std::optional<int> currentTranspositionNumber() const;
    void showControls();
    void hideControls();
    bool controlsAreVisible() const { return m_controlsAreVisible; }
    void closeAllPlayerSettingsControls();
    void removeSwipeGestureRecognizer();
    void restoreSwipeGestureRecognizer();
    void refreshSongView();

    // The key the shown song's chart is drawn in.
    QString transposedKeySignatureName() const;
    // A strip stored new diagram choices: the chart's diagram codes are made again
    // with them and the page redraws.
    void refreshChartDiagrams();

    // SongViewHost (the chart view of the current page)
    QString pageChart() const override;
    QString songTitle() const override { return m_song.title; }
    QString songChart() const override { return m_song.chordProgression; }
    QSize songViewSize() const override;
    void stopPlayer() { stopPlayback(); }
    bool generateSongMeasuresArrayForChordDiagrams() override;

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
    // A key no control inside the screen took: a pedal's key of its own.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class MenuHost;
    class PlaybackHost;
    class StripsHost;

    friend class SongPaging;
    void setupPlayback();
    void setupNavBarButtons();
    void setupMenus();
    void connectEvents();
    void layoutParts();
    // Tells the page what the strips cover of it (on a later turn: a bar change makes and
    // lays out its diagrams in several steps).
    void chartCoverMayHaveChanged();
    void updateChartCover();
    bool isGenerating() const;
    bool isPlayingOrPaused() const;
    bool isBlank() const { return m_song.title.isEmpty(); }
    void updateKeySignatureButton();
    // The page turned to `song` (after a slide, an edit): it becomes the shown song.
    void displayNewSongAfterSwipe(const model::Song& song);
    void replacePage(SongPageViewController* page);
    std::unique_ptr<SongPageViewController> makePage(const model::Song& song, bool visible);
    void songEdited(const model::Song& song);
    void visualSettingsHaveChanged();
    void outsideDeletionPerformed();
    void announceShown(const model::Song& song);
    void showStatus(const QString& text);
    // A turn refused: said as a status, which the next song shown takes away.
    void showRefusal(const QString& text);
    // The screen's keys as shortcuts: the paging keys while the focus is inside the
    // screen, Space in the whole window; key_routing says who takes each.
    void setupKeys();
    void screenKeyPressed(const QKeySequence& key);
    void spacePressed();
    // A key pressed inside the screen: a pedal key, else a paging key, unless the
    // focused control takes it. True when used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    bool runPedalCommand(int pedal);

    SongScreenServices m_services;
    QShortcut* m_spaceKey = nullptr;
    model::Song m_song;
    library::SongsDataSource* m_source = nullptr;  // not owned
    bool m_isInPlaylist = false;
    bool m_isAutomaticPlaylist = false;
    bool m_controlsAreVisible = true;
    bool m_fullScreen = false;
    bool m_coverUpdatePending = false;
    bool m_showingWithoutHiding = false;
    // The reason of the last refused turn while it may still show (empty: none).
    QString m_refusalShown;

    std::shared_ptr<chart::ChordCodeStore> m_codes;
    QWidget* m_pane = nullptr;  // the pages' area above the control bar
    SongPageViewController* m_page = nullptr;
    std::unique_ptr<SongPaging> m_paging;
    std::unique_ptr<PlaybackHost> m_playbackHost;
    std::unique_ptr<SongPlayback> m_playback;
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
