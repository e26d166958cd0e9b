#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

#include "ui/chords/strip_host.h"
#include "ui/player/tray_page.h"

class QWidget;

namespace foundation {
class Defaults;
}
namespace library {
class SongBook;
}
namespace ui::chords {
class ChordScaleViewController;
class GuitarChordsViewController;
class PianoChordsViewController;
}  // namespace ui::chords
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
}

namespace ui::song {

class SongPlayer;
class SongView;

// What the strips' coordinator asks of the song screen: questions only. Main thread,
// except songPlayer (also from the worker that makes a held bar's bar list).
class ChordStripsHost {
public:
    virtual ~ChordStripsHost() = default;

    // The screen's size and its control bar (atBottom is the strip's own).
    virtual chords::StripScreen stripScreen() const = 0;
    virtual bool trayIsVisible() const = 0;
    // The shown song's title (empty: blank) and the key its chart is drawn in.
    virtual QString songTitle() const = 0;
    virtual QString transposedKeySignatureName() const = 0;
    // The chart view of the current page; null while there is none.
    virtual SongView* songView() const = 0;
    // The player of the shown song; null before the screen made it.
    virtual SongPlayer* songPlayer() const = 0;
};

// The song screen's three chord-diagram strips (guitar and ukulele, piano, chord
// scales) and the diagram choice of the tray that says which one shows. It answers the
// strips' questions from the screen's, stores their fingering choices in the library and
// shows their alerts over the screen. The strips are made with the player, since they
// show what it plays. Every reference must outlive the coordinator.
class ChordStripsCoordinator : public QObject, public chords::StripHost {
    Q_OBJECT

public:
    // `view`: the screen the strips lay their diagrams and detail layers over.
    ChordStripsCoordinator(ChordStripsHost& host, QWidget& view, ::library::SongBook& book,
                           const foundation::Defaults& defaults, events::AppEvents& events,
                           platform::Animator& animator);
    ~ChordStripsCoordinator() override;

    // Makes the three strips, once.
    void makeStrips();
    // The diagram choice as the chart settings store it, read again.
    void loadPreferences();
    ui::player::ChordStrip chordStrip() const;
    void setChordStrip(ui::player::ChordStrip strip);
    void setGuitarChordsIsOn(bool on) { m_guitarChordsIsOn = on; }

    // Takes the strips' diagrams and the chart's selection buttons away.
    void removeChordDiagrams();
    // Forgets the strips' bar list (and the chart's name for it): none shows until the
    // next one is made.
    void clearTitleForGeneratedBarArray();
    // The chart draws its chords at the bottom (or the top): the strips take the other side.
    void setDrawChordsAtBottom(bool bottom);
    bool chordDiagramsDetailsAreShowing() const;
    // A paging key turns the open detail layer's page (-1 back, +1 on); false while none
    // shows.
    bool turnDetailPage(int direction);
    // What the strips' diagrams cover of the screen's view; empty while none shows.
    QRect coveredRect() const;
    // From a worker thread, for a bar held on the chart: the strips' bar list of the
    // shown song, announced to them. False when the song yields none.
    bool generateSongMeasuresArrayForChordDiagrams();
    void storeChoice(const QString& type, int value, const QString& chord, const QString& title);

    // chords::StripHost
    QWidget* view() override { return &m_view; }
    chords::StripScreen screen() const override { return m_host.stripScreen(); }
    bool trayIsVisible() const override { return m_host.trayIsVisible(); }
    bool chordScaleIsOn() const override { return m_chordScaleIsOn; }
    bool guitarChordsIsOn() const override { return m_guitarChordsIsOn; }
    bool pianoChordsIsOn() const override { return m_pianoChordsIsOn; }
    bool ukuleleChordsIsOn() const override { return m_ukuleleChordsIsOn; }
    int currentSongViewFont() const override;
    bool playerIsExportingAudio() const override;
    bool playerIsPlaying() const override;
    QString songTitle() const override { return m_host.songTitle(); }
    QString transposedKeySignatureName() const override {
        return m_host.transposedKeySignatureName();
    }
    int introEndMeasureNumber() const override;
    int outroStartMeasureNumber() const override;
    int stopMeasureNumber() const override;
    qsizetype chorusBarCount() const override;
    std::optional<int> storedChoice(const QString& type, const QString& chord,
                                    const QString& title) const override;

Q_SIGNALS:
    // A strip's diagram in the detail layer asked to start or stop the band.
    void playbackToggleRequested();
    // A detail layer stored new diagram choices: the chart's diagrams are to be made again.
    void chartDiagramsChanged();
    // coveredRect may have changed.
    void coverChanged();

private:
    void showAlert(const QString& title, const QString& message, const QString& button);

    ChordStripsHost& m_host;
    QWidget& m_view;
    ::library::SongBook& m_book;
    const foundation::Defaults& m_defaults;
    events::AppEvents& m_events;
    platform::Animator& m_animator;
    bool m_guitarChordsIsOn = false;
    bool m_ukuleleChordsIsOn = false;
    bool m_pianoChordsIsOn = false;
    bool m_chordScaleIsOn = false;
    std::unique_ptr<chords::ChordScaleViewController> m_chordScales;
    std::unique_ptr<chords::PianoChordsViewController> m_pianoChords;
    std::unique_ptr<chords::GuitarChordsViewController> m_guitarChords;
};

}  // namespace ui::song
