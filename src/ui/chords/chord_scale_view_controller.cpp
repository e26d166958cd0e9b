/*
 * Turns playback events into a strip of cards. New song bars are transposed if needed and stored;
 * a bar event then clears the strip, checks whether it may show, and builds one card for each kept
 * chord of the announced bar. The scale on a card comes from the choice stored for the song, or
 * else is the first offered. The count of chorus bars, set when a chorus starts, decides whether
 * bars arriving in mid-play are taken.
 */
#include "ui/chords/chord_scale_view_controller.h"

#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "model/text_helpers.h"
#include "ui/chords/chord_scale_strip_layout.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/strip_bars.h"

#include <QWidget>

namespace ui::chords {
namespace {

const QString kClefKey = foundation::settings::kZvbChordScalesClef.name();
const QString kWarningKey = foundation::settings::kZvbDidShowChordScalesWarning.name();
const QString kStoreType = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_CHORD_SCALES");

}  // namespace

ChordScaleViewController::ChordScaleViewController(StripHost& host, events::AppEvents& events,
                                                   platform::Animator& animator,
                                                   const ::chords::ChordScaleTables& tables)
    : StripFrame(host, events, animator), m_tables(tables) {
    connect(&events, &events::AppEvents::songBarsGenerated, this,
            &ChordScaleViewController::newSongBarsArrayGenerated);
    connect(&events, &events::AppEvents::barChanged, this,
            &ChordScaleViewController::barNotification);
    connect(&events, &events::AppEvents::chorusStarted, this,
            &ChordScaleViewController::chorusNotification);
}

ChordScaleViewController::~ChordScaleViewController() {
    // The cards are created as children of the host's view, not of this object, so they would not
    // go away with it by themselves.
    removeChordScaleViews();
}

double ChordScaleViewController::stripDiagramSize(const StripScreen& screen, int count) const {
    return chordScaleCardSize(screen, count);
}

QRect ChordScaleViewController::stripDiagramFrame(const StripScreen& screen, double size, int index,
                                                  int count) const {
    return chordScaleCardFrame(screen, size, index, count);
}

void ChordScaleViewController::newSongBarsArrayGenerated(const QList<model::Measure>& bars) {
    takeBars(bars);
}

void ChordScaleViewController::takeBars(const QList<model::Measure>& bars) {
    // With the player active and a chorus counted, new bars are ignored and the stored ones stay.
    // A cleared bar event or clearAllData brings the counter back to 0 and opens the way again.
    if (playerIsActive() && m_completedNumberOfChorusBars >= 1)
        return;
    m_completedNumberOfChorusBars = 0;
    m_barNumber = 0;
    const int t = model::valueOfGlobalTranspositionString(
        foundation::Defaults::standardDefaults().stringForKey(
            foundation::settings::kTranspositionPreference.name()));
    if (t == 0) {
        setWholeSongBars(bars);
        return;
    }
    const QString key = m_host.transposedKeySignatureName();
    QList<model::Measure> moved;
    moved.reserve(bars.size());
    for (const model::Measure& bar : bars) {
        model::Measure copy = bar;
        // The copy keeps the rest of the bar's data; only its chords are replaced by transposed
        // ones.
        copy.chords.clear();
        for (const model::Chord& chord : bar.chords)
            copy.chords.append(chord.transposedChordBy(t, key));
        moved.append(std::move(copy));
    }
    setWholeSongBars(moved);
}

void ChordScaleViewController::barNotification(const events::BarChange& change) {
    // Comes before every check, so a bar event that shows nothing still empties the strip.
    removeChordScaleViews();
    if (!m_host.chordScaleIsOn() || m_host.playerIsExportingAudio())
        return;
    const StripScreen screen = currentScreen();
    // On a phone the visible controls keep the strip away; elsewhere the tray does.
    if (screen.phone ? screen.controlsVisible : m_host.trayIsVisible())
        return;
    m_isBassClef = foundation::Defaults::standardDefaults().boolForKey(kClefKey);
    if (change.cleared) {
        m_completedNumberOfChorusBars = 0;
        return;
    }
    showWarningOnce();
    // Set before the next return, so a bar held during playback marks the player inactive even
    // though it draws no cards.
    setPlayerIsActive(!change.held);
    if (change.held && m_host.playerIsPlaying())
        return;
    const std::optional<qint64> bar = announcedBar(change);
    if (!bar)
        return;
    m_barNumber = static_cast<int>(*bar);
    // at() needs an index inside the array, so announcedBar must answer with one or with nothing.
    showBar(wholeSongBarsArray().at(*bar));
}

void ChordScaleViewController::showBar(const model::Measure& bar) {
    // The number of chords kept, not the number in the bar, sets the card size and the layout.
    // With none left the loop doesn't run and the strip stays empty.
    const QList<model::Chord> chords = keptChords(bar, BassNotes::Ignored);
    const int n = static_cast<int>(chords.size());
    const StripScreen screen = currentScreen();
    const double size = chordScaleCardSize(screen, n);
    for (int i = 0; i < n; ++i) {
        auto* view = new ChordScaleView(chordScaleCardFrame(screen, size, i, n),
                                        ChordViewBase::Shadow::Cast, m_host.view());
        view->setChordPosition(i);
        view->setBassClef(m_isBassClef);
        // Must precede setChordScaleToView, which checks this number against the scales on offer
        // and picks the scale by it.
        view->setDiagramNumber(storedChoice(chords[i]).value_or(0));
        setChordScaleToView(*view, chords[i]);
        adoptStripView(view);
    }
}

void ChordScaleViewController::showWarningOnce() {
    auto& defaults = foundation::Defaults::standardDefaults();
    if (defaults.boolForKey(kWarningKey))
        return;
    const auto& strings = foundation::Localization::shared();
    Q_EMIT alertRequested(strings.text(QStringLiteral("__CHORD_SCALES__")),
                          strings.text(QStringLiteral("CHORD_SCALES_WARNING")),
                          strings.text(QStringLiteral("OK")));
    // Saved at once, so later bars and later runs find the flag and skip the alert.
    defaults.setBool(kWarningKey, true);
    (void)defaults.synchronize();
}

std::optional<int> ChordScaleViewController::storedChoice(const model::Chord& chord) const {
    // The key leaves out the inversion, so chords that differ only in their bass share one choice
    // within a song.
    return m_host.storedChoice(kStoreType, chord.descriptionNoInversion(), m_host.songTitle());
}

bool ChordScaleViewController::setChordScaleToView(ChordScaleView& view,
                                                   const model::Chord& chord) const {
    model::Chord shown = chord;
    // Quality "n" gets the root "n" too, which keeps scale notes off the staff. The null strings
    // clear whatever the card showed before, and the result is true because nothing is left to
    // look up.
    if (chord.quality == QStringLiteral("n")) {
        shown.root = QStringLiteral("n");
        view.setChord(shown);
        view.setScaleName({});
        view.setScaleStructure({});
        view.setChordStructure({});
        return true;
    }
    // Set before the lookup, so the card has its chord symbol even when no scales are found.
    view.setChord(shown);
    const QString key = ::chords::ChordScaleTables::qualityKey(chord);
    const QStringList scales = m_tables.scaleNamesForChord(key);
    if (scales.isEmpty())
        return false;
    // The number may come from storage and not fit this chord's list. With three scales, -1 or 3
    // becomes 0, and the view keeps the corrected number.
    if (view.diagramNumber() < 0 || view.diagramNumber() >= scales.size())
        view.setDiagramNumber(0);
    const QString& name = scales.at(view.diagramNumber());
    view.setScaleName(name);
    view.setScaleStructure(m_tables.scaleStructure(name));
    view.setChordStructure(m_tables.chordStructure(key));
    return true;
}

QStringList ChordScaleViewController::detailChoisesForChordView(const ChordScaleView& view) const {
    // Uses the same key as setChordScaleToView, so a position in this list is a valid
    // diagramNumber for the card.
    return m_tables.scaleNamesForChord(::chords::ChordScaleTables::qualityKey(view.chord()));
}

void ChordScaleViewController::clearAllData() {
    m_completedNumberOfChorusBars = 0;
    StripFrame::clearAllData();
}

void ChordScaleViewController::chorusNotification() {
    // m_barNumber is the index of the last bar shown, so one more is the count of bars up to it,
    // less the intro. Index 35 with an intro ending at 4 gives 36 - 4 = 32; index 0 gives 0.
    m_completedNumberOfChorusBars = m_barNumber != 0 ? m_barNumber + 1 : 0;
    if (m_completedNumberOfChorusBars > 0 && m_host.introEndMeasureNumber() != 0)
        m_completedNumberOfChorusBars -= m_host.introEndMeasureNumber();
}

}  // namespace ui::chords
