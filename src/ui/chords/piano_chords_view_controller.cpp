/*
 * Turns the bridge's bar announcements into diagrams over the host's view. A new song's bars are
 * stored first; each later bar change removes the old diagrams, and if the switches allow it,
 * showBar looks the bar up in the stored list and makes one view per kept chord.
 * setupPianoChordView then gives each view its name and voicing. The hands setting is read once
 * per bar into m_twoHandsChords, which the set-up relies on.
 */
#include "ui/chords/piano_chords_view_controller.h"

#include "chords/chord_diagram_setup.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/settings_keys.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/chords/piano_strip_layout.h"
#include "ui/chords/strip_bars.h"

#include <QWidget>

namespace ui::chords {
namespace {

const QString kTwoHandsKey = foundation::settings::kPlayerPianoChordsTwoHands.name();
// The chart's display value that draws piano diagrams into the chart.
constexpr int kPianoChartFont = 3;

}  // namespace

QString stripChordName(const model::Chord& chord) {
    QString name = chord.root + chord.quality;
    if (!chord.inversion.isEmpty())
        name += QLatin1Char('/') + chord.inversion;
    // The replacements run over the joined name, so they reach root, quality and bass alike: root
    // "C", quality "h7" and bass "G" give "Cø7/G".
    name.replace(QLatin1Char('^'), QChar(0x2206));
    name.replace(QLatin1Char('h'), QChar(0x00F8));
    name.remove(QLatin1Char('*'));
    return name;
}

::chords::DiagramContext stripDiagramContext(const StripHost& host) {
    ::chords::DiagramContext context;
    context.spelling = ::chords::DiagramSpelling::chart();
    context.songTitle = host.songTitle();
    context.storedChoice = [&host](const QString& type, const QString& chordText,
                                   const QString& title) -> std::optional<qint64> {
        // A missing choice stays nullopt, which keeps it distinct from a stored choice of 0.
        const std::optional<int> stored = host.storedChoice(type, chordText, title);
        return stored ? std::optional<qint64>(*stored) : std::nullopt;
    };
    return context;
}

PianoChordsViewController::PianoChordsViewController(StripHost& host, events::AppEvents& events,
                                                     platform::Animator& animator)
    : StripFrame(host, events, animator) {
    connect(&events, &events::AppEvents::songBarsGenerated, this,
            &PianoChordsViewController::newSongBarsArrayGenerated);
    connect(&events, &events::AppEvents::barChanged, this,
            &PianoChordsViewController::barNotification);
}

PianoChordsViewController::~PianoChordsViewController() {
    // The diagrams are created as children of the host's view, not of this object, so destroying
    // the strip alone would not take them away.
    removePianoChordViews();
}

// Passes the base class the same layout function showBar uses, so both agree on the size; the
// frame below does likewise.
double PianoChordsViewController::stripDiagramSize(const StripScreen& screen, int count) const {
    return pianoDiagramSize(screen, count);
}

QRect PianoChordsViewController::stripDiagramFrame(const StripScreen& screen, double size,
                                                   int index, int count) const {
    return pianoDiagramFrame(screen, size, index, count);
}

void PianoChordsViewController::newSongBarsArrayGenerated(const QList<model::Measure>& bars) {
    setWholeSongBars(bars);
}

void PianoChordsViewController::barNotification(const events::BarChange& change) {
    // Comes before every test, so the old diagrams go even when the bar is cleared or nothing new
    // may be shown.
    removePianoChordViews();
    if (change.cleared)
        return;
    setPlayerIsActive(!change.held);
    // The chart in piano-diagram mode shows a held bar here even with the strip off.
    if (!m_host.guitarChordsIsOn() && !m_host.chordScaleIsOn() &&
        m_host.currentSongViewFont() == kPianoChartFont && change.held) {
        // Reached before the tests below, so in this mode a held bar also shows while the player
        // is playing or exporting. The return keeps it from being shown twice.
        showBar(change);
        return;
    }
    if (!m_host.pianoChordsIsOn() || m_host.playerIsExportingAudio())
        return;
    // A bar that is not held is shown whether or not the player runs; a held one only while it is
    // not playing.
    if (!change.held || !m_host.playerIsPlaying())
        showBar(change);
}

void PianoChordsViewController::showBar(const events::BarChange& change) {
    const StripScreen screen = currentScreen();
    // A phone gives way to its visible controls, other screens to the tray. The old diagrams are
    // already gone, so the strip stays empty.
    if (screen.phone ? screen.controlsVisible : m_host.trayIsVisible())
        return;
    const std::optional<qint64> bar = announcedBar(change);
    if (!bar)
        return;
    const QList<model::Chord> chords =
        keptChords(wholeSongBarsArray().at(*bar), BassNotes::Compared);
    // Must be set before the loop, as setupPianoChordView reads the member. One read per bar gives
    // all its diagrams the same kind of voicing.
    m_twoHandsChords = foundation::Defaults::standardDefaults().boolForKey(kTwoHandsKey);
    const int n = static_cast<int>(chords.size());
    // The size depends on how many chords were kept, so it is worked out after the filtering. With
    // none, the loop adds nothing.
    const double size = pianoDiagramSize(screen, n);
    for (int i = 0; i < n; ++i) {
        auto* view = new PianoChordView(pianoDiagramFrame(screen, size, i, n),
                                        ChordViewBase::Shadow::Cast, m_host.view());
        view->setChordPositionInBar(i);
        view->setChord(chords[i]);
        setupPianoChordView(*view, chords[i]);
        adoptStripView(view);
    }
}

bool PianoChordsViewController::setupPianoChordView(PianoChordView& view,
                                                    const model::Chord& chord) const {
    const ::chords::DiagramSpelling spelling = ::chords::DiagramSpelling::chart();
    QString name = stripChordName(chord);
    // The bass stays in the name only if the two-hands table has an entry for this very slash
    // chord. With one hand it is always dropped: "C-7/G" is shown as "C-7".
    bool keepsBass = false;
    if (m_twoHandsChords && !chord.inversion.isEmpty()) {
        const QString slashKey = ::chords::diagramChordKey(chord, spelling) + QLatin1Char('/') +
                                 spelling.rootOf(chord.inversion);
        keepsBass = ::chords::ChordDiagramTables::pianoTwoHandsChords().contains(slashKey);
    }
    // The test for a slash is needed: indexOf gives -1 without one, and truncate would then empty
    // the name.
    if (!keepsBass && name.contains(QLatin1Char('/')))
        name.truncate(name.indexOf(QLatin1Char('/')));
    view.setChordName(name);

    ::chords::PianoChord record;
    ::chords::setupPianoChord(record, chord, m_twoHandsChords, stripDiagramContext(m_host));
    // The name and the code are settled separately: the table test above affects only the name,
    // while setupPianoChord gets the chord with its bass.
    view.setChordCode(record.chordCode);
    return true;
}

}  // namespace ui::chords
