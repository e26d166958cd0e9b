#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "model/song.h"
#include "player/player_display.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_view_host.h"

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;

namespace audio {
class AudioKit;
}
namespace chart {
class ChordCodeStore;
}  // namespace chart
namespace ui::platform {
class ShareEnvironment;
}
namespace ui::song {
class SongMenus;
class SongView;
}  // namespace ui::song
namespace foundation {
class Defaults;
}
namespace library {
class SongBook;
}

namespace app {

class ShellPlayer;

// The split view's song screen until the real one exists: the chart of the shown song,
// with play and stop above it. It starts with no song.
class ChartScreen : public QWidget,
                    private ui::song::SongViewHost,
                    private ui::song::SongMenuHost,
                    private player::PlayerDisplay {
public:
    // The audio layer is asked for at the first play; null means there is none.
    using AudioSource = std::function<audio::AudioKit*()>;

    ChartScreen(library::SongBook& book, foundation::Defaults& defaults, AudioSource audio,
                QWidget* parent = nullptr);
    ~ChartScreen() override;

    // Shows that song at once (stopping what plays); a song equal to the shown one is
    // left as it is.
    void displaySong(const model::Song& song);
    // Shows the song even when it equals the shown one (its chart was changed).
    void showSong(const model::Song& song);
    const model::Song& song() const { return m_song; }

    ui::song::SongView* songView() const { return m_view; }
    QPushButton* playButton() const { return m_play; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* statusLabel() const { return m_status; }
    // The edit and share menus, opened by the two commands the window's bar shows.
    ui::song::SongMenus& menus() const { return *m_menus; }
    QAction* editCommand() const override { return m_editCommand; }
    QAction* shareCommand() const override { return m_shareCommand; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitChart();
    void play();
    void stop();
    ShellPlayer* ensurePlayer();
    void showStatus(const QString& text);
    // Draws a chart with marked bars when it is the shown song's; a leading "-" (the
    // player's stop) is dropped.
    void showMarkedChart(QString marked);

    // ui::song::SongViewHost
    QString pageChart() const override;
    QString songTitle() const override { return m_song.title; }
    QString songChart() const override { return m_song.chordProgression; }
    QSize songViewSize() const override;
    void stopPlayer() override { stop(); }
    void playButtonPressed(const QVariant& sender) override;

    // ui::song::SongMenuHost
    model::Song shownSong() const override { return m_song; }
    ui::library::SongsDataSource* songDataSource() const override { return nullptr; }
    bool isInPlaylist() const override { return false; }
    bool isAutomaticPlaylist() const override { return false; }
    QString playlistName() const override { return {}; }
    bool chordDiagramsDetailsAreShowing() const override { return false; }
    void clearTitleForGeneratedBarArray() override {}
    void closePlayerTray() override {}
    void removeChordDiagrams() override {}
    player::Player* player() override;
    player::Player* instantiatePlayer() override;
    void stopPlayback() override { stop(); }
    void nextSong() override {}
    void previousSong() override {}
    void displaySong(const std::optional<model::Song>& song) override;
    std::optional<QByteArray> songAsPdf() override;
    QWidget* menuParent() const override { return const_cast<ChartScreen*>(this); }

    // player::PlayerDisplay
    void presentExportScreen() override;
    void updateExportScreen(const player::ExportScreenState& state) override;
    void dismissExportScreen() override;
    void shareAudioFileAtPath(const QString& path) override;
    void setStopped() override;
    void showActivityOverlay() override;
    void dismissActivityOverlay() override;
    void showFailure(const foundation::Error& error) override;

    library::SongBook& m_book;
    AudioSource m_audio;
    model::Song m_song;  // as stored, unmarked
    QScrollArea* m_scroll = nullptr;
    ui::song::SongView* m_view = nullptr;
    std::shared_ptr<chart::ChordCodeStore> m_codes;
    QPushButton* m_play = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_status = nullptr;
    std::unique_ptr<ShellPlayer> m_player;
    std::unique_ptr<ui::platform::ShareEnvironment> m_shareEnvironment;
    std::unique_ptr<ui::song::SongMenus> m_menus;
    QAction* m_editCommand = nullptr;
    QAction* m_shareCommand = nullptr;
};

}  // namespace app
