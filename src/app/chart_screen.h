#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "model/song.h"
#include "player/player_display.h"
#include "ui/song/song_view_host.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace audio {
class AudioKit;
}
namespace chart {
class ChordCodeStore;
}  // namespace chart
namespace ui::song {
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
class ChartScreen : public QWidget, private ui::song::SongViewHost, private player::PlayerDisplay {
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

    // player::PlayerDisplay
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
};

}  // namespace app
