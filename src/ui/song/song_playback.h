#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "model/song.h"
#include "player/player_display.h"
#include "ui/player/player_host.h"
#include "ui/player/player_services.h"
#include "ui/song/play_request.h"
#include "ui/song/song_screen_services.h"

class QWidget;

namespace ui::player {
class PlayerControls;
class PlayerGlassTray;
}  // namespace ui::player

namespace ui::song {

class SongPlayer;
class SongView;

// What the song screen's playback asks of the screen: questions only. Main thread.
class SongPlaybackHost {
public:
    virtual ~SongPlaybackHost() = default;

    // The shown song (an empty title: a blank screen).
    virtual const model::Song& song() const = 0;
    // The playlist the shown song's settings are kept under (empty: the library).
    virtual QString playlistName() const = 0;
    // The stored target key of the shown song, or none.
    virtual std::optional<int> currentTranspositionNumber() const = 0;
    // The chart view of the current page; null while there is none.
    virtual SongView* songView() const = 0;
    // The chord-diagram strip the screen shows.
    virtual ui::player::ChordStrip chordStrip() const = 0;
};

// The song screen's one player and what shows its state: it makes the player on first
// need and hands it the shown song, takes every play request (the control bar, the
// chart, the menus, a pedal), and owns the control bar and the settings tray, whose
// settings it gives the player and stores for the song. It shows the generation's
// activity, the player's failures and the control bar's labels over the screen; what
// the screen itself must do (full screen, paging, the chart and its strips) it says as
// signals. The services and the host must outlive it.
class SongPlayback : public QObject, public ui::player::PlayerHost, public ::player::PlayerDisplay {
    Q_OBJECT

public:
    // `view`: the screen the control bar, the tray and the overlays go on.
    SongPlayback(SongPlaybackHost& host, SongScreenServices services, QWidget& view);
    ~SongPlayback() override;

    ui::player::PlayerControls& controls() const { return *m_controls; }
    // The tray, made on first use.
    ui::player::PlayerGlassTray* playerGlassTray() override;
    // The tray once made; null before.
    ui::player::PlayerGlassTray* trayIfMade() const { return m_tray.get(); }
    bool trayIsVisible() const;
    SongPlayer* songPlayer() const { return m_player.get(); }
    bool isGenerating() const;
    // Sounding or paused.
    bool isPlayingOrPaused() const;
    // A recording of the user is set up or running: its Stop stays in reach.
    bool isRecording() const;

    // Makes the player (once) and hands it the shown song, its playlist and key.
    void instantiatePlayer();
    // No song is shown: the bar shows no style, tempo or repeats of the last one.
    void clearControlsLabels();
    // The generator's practice key and chord-code cache go back to the song's own.
    void resetGeneratorForNewSong();
    // The player plays in the shown song's stored target key.
    void setPlayerTransposition();

    // The transport plays, pauses or resumes; a bar plays from there; a loop loops.
    void playButtonPressed(const PlayRequest& request = PlayRequest::transport());
    void stopPlayback();
    void togglePlayback();
    // A pedal's play and pause, and its stop.
    void playPauseFromPedal();
    void stopFromPedal();
    // The tray's settings; each stores for the song.
    void setPlayerTempo(int bpm);
    void setPlayerChoruses(int count);
    void setPlayerStyle(const QString& style);
    // While in practice mode a stop also forgets the strips' bars and the practice key.
    void setIsInPracticeMode(bool on) { m_isInPracticeMode = on; }
    void playerControlsButtonTouchDown(ui::player::TrayPage page);
    void playerControlsButtonTouchUp(ui::player::TrayPage page, bool hide);
    void playerControlsButtonPressed(ui::player::TrayPage page);
    // Closes the tray, if open, and clears the control bar's selection soon after.
    void hideTrayAndDeselect(bool animated);
    // The piano library switched hands: the tray's chord page shows the new choice.
    void updatePianoHandSelection();
    // With "Background Audio" off the band stops when the program leaves the front; an
    // audio export or a recording runs on.
    void applicationStateChanged(Qt::ApplicationState state);
    // Why a bar held on the chart found no diagram bars, or the chart cannot play.
    void chordDiagramBarsFailed();
    void heldBarNotFound();
    void dismissActivityOverlay() override;

    // ui::player::PlayerHost
    ::player::Player* player() override;
    QString songTitle() const override;
    ui::player::ChordStrip chordStrip() const override;

Q_SIGNALS:
    // The player was made (once).
    void playerMade();
    // The tray was made (once), over the screen.
    void trayMade();
    // A play press with "Default to Full Screen" on (never for a recording).
    void fullScreenRequested();
    // A recording starts: the control bar shows, also in Full Screen.
    void controlsNeeded();
    // The tray opened over the chart, and closed again: paging pauses meanwhile.
    void pagingTakenAway();
    void pagingGivenBack();
    // A stop in practice mode: the strips' bars no longer match what plays.
    void stripBarsForgotten();
    // The control bar or the tray asked for the controls to go.
    void hideControlsRequested();
    // The tray's choices that are the screen's.
    void keyChosen(int key);
    void chartRedrawRequested();
    void chordStripChosen(ui::player::ChordStrip strip);
    void stripsDismissed();
    void chordLibraryRequested(ui::player::ChordLibrary library);
    void chartDisplaySettingsRequested();
    // The export's progress screen (also a recording's conversion), its finished file
    // and its failure.
    void exportScreenPresented();
    void exportScreenUpdated(const ::player::ExportScreenState& state);
    void exportScreenDismissed();
    void audioFileFinished(const QString& path);
    void exportFailed(const foundation::Error& error);

private:
    // The generator's alert comes this long after its report.
    static constexpr double kGeneratorAlertDelay = 0.5;
    void showGeneratorAlert(const QString& message);
    // ::player::PlayerDisplay
    void presentExportScreen() override;
    void updateExportScreen(const ::player::ExportScreenState& state) override;
    void dismissExportScreen() override;
    void shareAudioFileAtPath(const QString& path) override;
    void setTempoButtonLabel(const QString& text) override;
    void setChorusesButtonLabel(const QString& text) override;
    void setStylesButtonLabel(const QString& text) override;
    void setPlaying() override;
    void setPaused() override;
    void setStopped() override;
    void setNeedsRegeneration(bool needs) override;
    void setTrayTempo(int bpm) override;
    void setTrayChoruses(int count) override;
    void setTrayStyle(const QString& style) override;
    void showActivityOverlay() override;
    void showFailure(const foundation::Error& error) override;
    void showPlaybackFailure(const foundation::Error& error) override;

    bool isBlank() const { return m_host.song().title.isEmpty(); }
    void prepareTray();

    SongPlaybackHost& m_host;
    SongScreenServices m_services;
    QWidget& m_view;
    ui::player::PlayerServices m_playerServices;
    bool m_isInPracticeMode = false;
    bool m_activityShown = false;
    // What the player last showed for the tray, kept for a tray made later.
    struct TrayValues {
        int tempo = 0;
        int choruses = 0;
        QString style;
    } m_trayValues;
    // Children of the screen that ask this object: they go with it, the tray first.
    std::unique_ptr<ui::player::PlayerControls> m_controls;
    std::unique_ptr<ui::player::PlayerGlassTray> m_tray;
    std::unique_ptr<SongPlayer> m_player;
};

}  // namespace ui::song
