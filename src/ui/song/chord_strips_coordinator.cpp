/*
 * Keeps the choice of diagram strip, builds the three strips and stands between them and the song
 * screen. The strips take this object as their host and put their questions to it; the answers are
 * fetched anew from the screen, its player or the song book, and only the four choice flags are
 * held here. In the other direction, the strips' signals are passed on, stored or shown as an
 * alert. Until makeStrips has run the strip pointers are null, so calls meant for the strips skip
 * them and questions about them give false or an empty rectangle, while the flags already work.
 */
#include "ui/song/chord_strips_coordinator.h"

#include <initializer_list>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "player/player.h"
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/guitar_chords_view_controller.h"
#include "ui/chords/piano_chords_view_controller.h"
#include "ui/platform/alert.h"
#include "ui/platform/unasked_alerts.h"
#include "ui/song/song_player.h"
#include "ui/song/song_view.h"

namespace ui::song {

namespace keys = foundation::settings;

ChordStripsCoordinator::ChordStripsCoordinator(ChordStripsHost& host, QWidget& view,
                                               ::library::SongBook& book,
                                               const foundation::Defaults& defaults,
                                               events::AppEvents& events,
                                               platform::Animator& animator)
    : m_host(host),
      m_view(view),
      m_book(book),
      m_defaults(defaults),
      m_events(events),
      m_animator(animator) {
    // The flags are read before any strip exists, so chordStrip answers correctly from the start.
    loadPreferences();
}

ChordStripsCoordinator::~ChordStripsCoordinator() {
    // The strips hold a reference to this object as their host, so they are destroyed here, while
    // its flags and references are still alive. The strip types are complete only in this source,
    // which is why the destructor can't be defaulted in the header.
    m_chordScales.reset();
    m_pianoChords.reset();
    m_guitarChords.reset();
}

void ChordStripsCoordinator::makeStrips() {
    // The first strip made stands for all three: a second call would otherwise replace strips that
    // are in use and drop their state.
    if (m_chordScales) {
        return;
    }
    // The strips fade on the screen's own clock, as everything else on it.
    m_chordScales = std::make_unique<chords::ChordScaleViewController>(*this, m_events, m_animator);
    m_guitarChords =
        std::make_unique<chords::GuitarChordsViewController>(*this, m_events, m_animator);
    m_pianoChords =
        std::make_unique<chords::PianoChordsViewController>(*this, m_events, m_animator);
    for (chords::StripFrame* strip : std::initializer_list<chords::StripFrame*>{
             m_chordScales.get(), m_guitarChords.get(), m_pianoChords.get()}) {
        // Signal to signal: the request goes straight on to whoever listens to the coordinator,
        // which starts or stops nothing itself.
        connect(strip, &chords::StripFrame::playbackToggleRequested, this,
                &ChordStripsCoordinator::playbackToggleRequested);
        connect(strip, &chords::StripFrame::choiceMade, this, &ChordStripsCoordinator::storeChoice);
        connect(strip, &chords::StripFrame::chartDiagramsChanged, this,
                &ChordStripsCoordinator::chartDiagramsChanged);
        connect(strip, &chords::StripFrame::alertRequested, this,
                &ChordStripsCoordinator::showAlert);
        connect(strip, &chords::StripFrame::coverChanged, this,
                &ChordStripsCoordinator::coverChanged);
    }
}

// The four settings are read independently, so more than one flag can be on afterwards; chordStrip
// settles which one counts. A choice made with setChordStrip is overwritten by the stored one.
void ChordStripsCoordinator::loadPreferences() {
    m_guitarChordsIsOn = m_defaults.boolForKey(keys::kPlayerGuitarChords.name());
    m_pianoChordsIsOn = m_defaults.boolForKey(keys::kPlayerPianoChords.name());
    m_ukuleleChordsIsOn = m_defaults.boolForKey(keys::kPlayerUkuleleChords.name());
    m_chordScaleIsOn = m_defaults.boolForKey(keys::kPlayerChordScales.name());
}

ui::player::ChordStrip ChordStripsCoordinator::chordStrip() const {
    using ui::player::ChordStrip;
    // The order of the tests is the precedence when several flags are on, which loadPreferences
    // and setGuitarChordsIsOn both allow. With piano and ukulele both on, for example, the answer
    // is Piano.
    if (m_guitarChordsIsOn) {
        return ChordStrip::Guitar;
    }
    if (m_pianoChordsIsOn) {
        return ChordStrip::Piano;
    }
    if (m_ukuleleChordsIsOn) {
        return ChordStrip::Ukulele;
    }
    return m_chordScaleIsOn ? ChordStrip::ChordScales : ChordStrip::None;
}

void ChordStripsCoordinator::setChordStrip(ui::player::ChordStrip strip) {
    using ui::player::ChordStrip;
    // Each flag is compared with the one choice, so at most one ends up on, and None turns all
    // four off. Nothing is written to the settings, and the strips are not told: they read the
    // flags through the host interface.
    m_guitarChordsIsOn = strip == ChordStrip::Guitar;
    m_ukuleleChordsIsOn = strip == ChordStrip::Ukulele;
    m_pianoChordsIsOn = strip == ChordStrip::Piano;
    m_chordScaleIsOn = strip == ChordStrip::ChordScales;
}

// The choice flags and the strip objects stay, so the same strip can draw again later.
void ChordStripsCoordinator::removeChordDiagrams() {
    if (m_chordScales) {
        m_chordScales->removeChordScaleViews();
    }
    if (m_pianoChords) {
        m_pianoChords->removePianoChordViews();
    }
    if (m_guitarChords) {
        m_guitarChords->removeGuitarChordViews();
    }
    if (SongView* view = m_host.songView()) {
        view->dismissSelectionButtons();
    }
}

void ChordStripsCoordinator::clearTitleForGeneratedBarArray() {
    if (SongView* view = m_host.songView()) {
        view->setTitleForGeneratedBarArray(QString());
    }
    if (m_chordScales) {
        m_chordScales->clearAllData();
    }
    if (m_pianoChords) {
        m_pianoChords->clearAllData();
    }
    if (m_guitarChords) {
        m_guitarChords->clearAllData();
    }
}

// The side is handed on but not kept here, so a call before makeStrips has no effect on the strips
// made afterwards.
void ChordStripsCoordinator::setDrawChordsAtBottom(bool bottom) {
    if (m_chordScales) {
        m_chordScales->setDrawAtBottom(bottom);
    }
    if (m_pianoChords) {
        m_pianoChords->setDrawAtBottom(bottom);
    }
    if (m_guitarChords) {
        m_guitarChords->setDrawAtBottom(bottom);
    }
}

bool ChordStripsCoordinator::chordDiagramsDetailsAreShowing() const {
    return (m_chordScales && m_chordScales->isShowingDetails()) ||
           (m_pianoChords && m_pianoChords->isShowingDetails()) ||
           (m_guitarChords && m_guitarChords->isShowingDetails());
}

bool ChordStripsCoordinator::turnDetailPage(int direction) {
    for (chords::StripFrame* strip : std::initializer_list<chords::StripFrame*>{
             m_chordScales.get(), m_pianoChords.get(), m_guitarChords.get()}) {
        // Stops at the first strip that takes the key, so one key press never turns pages in two
        // strips.
        if (strip != nullptr && strip->turnDetailPage(direction)) {
            return true;
        }
    }
    return false;
}

QRect ChordStripsCoordinator::coveredRect() const {
    QRect covered;
    for (const chords::StripFrame* strip : std::initializer_list<const chords::StripFrame*>{
             m_chordScales.get(), m_guitarChords.get(), m_pianoChords.get()}) {
        if (strip) {
            // Uniting with an empty rectangle leaves the other unchanged, so strips that cover
            // nothing don't count. The result is the bounding box: areas at y 0 to 50 and y 60 to
            // 100 give 0 to 100, gap included.
            covered |= strip->coveredRect();
        }
    }
    return covered;
}

// Runs on a worker thread, so it asks the host only for the player, the one question allowed
// there; the view and the strips must not be touched from here.
bool ChordStripsCoordinator::generateSongMeasuresArrayForChordDiagrams() {
    SongPlayer* player = m_host.songPlayer();
    return player && player->generateDiagramBars();
}

void ChordStripsCoordinator::storeChoice(const QString& type, int value, const QString& chord,
                                         const QString& title) {
    m_book.setChordDiagram(type, value, chord, title);
}

std::optional<int> ChordStripsCoordinator::storedChoice(const QString& type, const QString& chord,
                                                        const QString& title) const {
    return m_book.chordDiagram(type, chord, title);
}

// Gives 0 while the screen has no chart view, so callers must expect that value as well as real
// fonts.
int ChordStripsCoordinator::currentSongViewFont() const {
    const SongView* view = m_host.songView();
    return view ? view->chordFont() : 0;
}

bool ChordStripsCoordinator::playerIsExportingAudio() const {
    SongPlayer* player = m_host.songPlayer();
    return player && player->player().isExporting();
}

bool ChordStripsCoordinator::playerIsPlaying() const {
    SongPlayer* player = m_host.songPlayer();
    return player && player->player().isPlaying();
}

// This and the next three answers are read from the player's latest unfolding at each call, so
// they change when the song is unfolded again. Without a player they are 0.
int ChordStripsCoordinator::introEndMeasureNumber() const {
    SongPlayer* player = m_host.songPlayer();
    return player ? player->lastUnfolding().sections.introEnd : 0;
}

int ChordStripsCoordinator::outroStartMeasureNumber() const {
    SongPlayer* player = m_host.songPlayer();
    return player ? player->lastUnfolding().sections.outroStart : 0;
}

int ChordStripsCoordinator::stopMeasureNumber() const {
    SongPlayer* player = m_host.songPlayer();
    return player ? player->lastUnfolding().sections.stop : 0;
}

qsizetype ChordStripsCoordinator::chorusBarCount() const {
    SongPlayer* player = m_host.songPlayer();
    return player ? player->lastUnfolding().chorusBars : 0;
}

void ChordStripsCoordinator::showAlert(const QString& title, const QString& message,
                                       const QString& button) {
    auto* alert = new platform::Alert(title, message, &m_view);
    // No pointer to the alert is kept, so it has to delete itself once closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(button, platform::ButtonStyle::Cancel);
    // The strips' explanations come as a strip first shows, once the band plays.
    platform::presentUnasked(*alert);
}

}  // namespace ui::song
