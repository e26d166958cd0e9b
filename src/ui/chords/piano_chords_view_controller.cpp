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
    name.replace(QLatin1Char('^'), QChar(0x2206));
    name.replace(QLatin1Char('h'), QChar(0x00F8));
    name.remove(QLatin1Char('*'));
    return name;
}

PianoChordsViewController::PianoChordsViewController(StripHost& host, events::AppEvents& events)
    : m_host(host), m_events(events) {
    connect(&events, &events::AppEvents::songBarsGenerated, this,
            &PianoChordsViewController::newSongBarsArrayGenerated);
    connect(&events, &events::AppEvents::barChanged, this,
            &PianoChordsViewController::barNotification);
}

PianoChordsViewController::~PianoChordsViewController() {
    removePianoChordViews();
}

QList<PianoChordView*> PianoChordsViewController::chordViewsArray() const {
    QList<PianoChordView*> views;
    for (const QPointer<PianoChordView>& view : m_chordViews)
        if (view)
            views.append(view.data());
    return views;
}

StripScreen PianoChordsViewController::currentScreen() const {
    StripScreen screen = m_host.screen();
    screen.atBottom = m_drawAtBottom;
    return screen;
}

void PianoChordsViewController::setDrawAtBottom(bool atBottom) {
    if (atBottom == m_drawAtBottom)
        return;
    m_drawAtBottom = atBottom;
    refreshChordViews();
}

void PianoChordsViewController::newSongBarsArrayGenerated(const QList<model::Measure>& bars) {
    m_wholeSongBars = bars;
}

void PianoChordsViewController::barNotification(const events::BarChange& change) {
    removePianoChordViews();
    if (change.cleared)
        return;
    m_playerIsActive = !change.held;
    // The chart in piano-diagram mode shows a held bar here even with the strip off.
    if (!m_host.guitarChordsIsOn() && !m_host.chordScaleIsOn() &&
        m_host.currentSongViewFont() == kPianoChartFont && !m_playerIsActive) {
        showBar(change);
        return;
    }
    if (!m_host.pianoChordsIsOn() || m_host.playerIsExportingAudio())
        return;
    if (m_playerIsActive || !m_host.playerIsPlaying())
        showBar(change);
}

void PianoChordsViewController::showBar(const events::BarChange& change) {
    const StripScreen screen = currentScreen();
    if (screen.phone ? screen.controlsVisible : m_host.trayIsVisible())
        return;
    const std::optional<qint64> bar =
        shownBarIndex(change.bar, m_wholeSongBars.size(), !m_playerIsActive, m_host);
    if (!bar)
        return;
    const QList<model::Chord> chords = keptChords(m_wholeSongBars.at(*bar), BassNotes::Compared);
    m_twoHandsChords = foundation::Defaults::standardDefaults().boolForKey(kTwoHandsKey);
    const int n = static_cast<int>(chords.size());
    const double size = pianoDiagramSize(screen, n);
    QList<QObject*> presented;
    for (int i = 0; i < n; ++i) {
        auto* view = new PianoChordView(pianoDiagramFrame(screen, size, i, n),
                                        ChordViewBase::Shadow::Cast, m_host.view());
        view->setVisible(!m_chordsAreHidden);
        view->setChordPositionInBar(i);
        view->setChord(chords[i]);
        setupPianoChordView(*view, chords[i]);
        m_chordViews.append(view);
        presented.append(view);
    }
    m_events.announceDiagramsPresented(presented);
}

bool PianoChordsViewController::setupPianoChordView(PianoChordView& view,
                                                    const model::Chord& chord) const {
    const ::chords::DiagramSpelling spelling = ::chords::DiagramSpelling::chart();
    QString name = stripChordName(chord);
    bool keepsBass = false;
    if (m_twoHandsChords && !chord.inversion.isEmpty()) {
        const QString slashKey = ::chords::diagramChordKey(chord, spelling) + QLatin1Char('/') +
                                 spelling.rootOf(chord.inversion);
        keepsBass = ::chords::ChordDiagramTables::pianoTwoHandsChords().contains(slashKey);
    }
    if (!keepsBass && name.contains(QLatin1Char('/')))
        name.truncate(name.indexOf(QLatin1Char('/')));
    view.setChordName(name);

    ::chords::DiagramContext context;
    context.spelling = spelling;
    context.songTitle = m_host.songTitle();
    context.storedChoice = [this](const QString& type, const QString& chordText,
                                  const QString& title) -> std::optional<qint64> {
        const std::optional<int> stored = m_host.storedChoice(type, chordText, title);
        return stored ? std::optional<qint64>(*stored) : std::nullopt;
    };
    ::chords::PianoChord record;
    ::chords::setupPianoChord(record, chord, m_twoHandsChords, context);
    view.setChordCode(record.chordCode);
    return true;
}

void PianoChordsViewController::refreshChordViews() {
    const QList<PianoChordView*> views = chordViewsArray();
    if (views.isEmpty())
        return;
    const StripScreen screen = currentScreen();
    const int n = static_cast<int>(views.size());
    const double size = pianoDiagramSize(screen, n);
    for (int i = 0; i < n; ++i)
        views[i]->setGeometry(pianoDiagramFrame(screen, size, i, n));
}

void PianoChordsViewController::removePianoChordViews() {
    for (const QPointer<PianoChordView>& view : m_chordViews)
        delete view.data();
    m_chordViews.clear();
    m_chordsAreHidden = false;
}

void PianoChordsViewController::close() {
    removePianoChordViews();
}

// The diagrams carry their shadow as their one graphics effect, so they are hidden and
// shown rather than faded.
void PianoChordsViewController::setViewsVisible(bool visible) {
    for (PianoChordView* view : chordViewsArray())
        view->setVisible(visible);
}

void PianoChordsViewController::hideChords() {
    setViewsVisible(false);
    m_chordsAreHidden = true;
}

void PianoChordsViewController::showChords() {
    refreshChordViews();
    setViewsVisible(true);
    m_chordsAreHidden = false;
}

void PianoChordsViewController::clearAllData() {
    m_wholeSongBars.clear();
}

}  // namespace ui::chords
