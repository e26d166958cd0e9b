/*
 * Shows the chords of an announced bar as a row of diagrams and lets the user page through their
 * fingerings. The song's bars arrive first and are stored; each bar change then clears the old
 * row, decides whether the strip may show, and builds one view for each kept chord. The detail
 * layer works on those strip views: detailRow() collects the fingerings, makeDetailPage() draws
 * them, and detailPageTurned() writes the chosen one back into the strip. m_ukulele selects the
 * table and the view form throughout.
 */
#include "ui/chords/guitar_chords_view_controller.h"

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_setup.h"
#include "chords/chord_diagram_tables.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/guitar_strip_layout.h"
#include "ui/chords/piano_chords_view_controller.h"
#include "ui/chords/strip_bars.h"

namespace ui::chords {
namespace {

// The chart's display value that draws guitar diagrams into the chart.
constexpr int kGuitarChartFont = 2;

// Shared by the fingering list and the slash check, so both consult the same table.
const ::chords::FrettedChordTable& tableFor(bool ukulele) {
    return ukulele ? ::chords::ChordDiagramTables::ukuleleChords()
                   : ::chords::ChordDiagramTables::guitarChords();
}

}  // namespace

GuitarChordsViewController::GuitarChordsViewController(StripHost& host, events::AppEvents& events,
                                                       platform::Animator& animator)
    : StripFrame(host, events, animator) {
    connect(&events, &events::AppEvents::songBarsGenerated, this,
            &GuitarChordsViewController::newSongMeasuresArrayGenerated);
    connect(&events, &events::AppEvents::barChanged, this,
            &GuitarChordsViewController::measureNotification);
}

GuitarChordsViewController::~GuitarChordsViewController() {
    // The diagrams are created as children of the host's view, not of this object, so the strip
    // has to take them down itself.
    removeGuitarChordViews();
}

// This and the two other layout overrides only pass the base class on to the functions of
// guitar_strip_layout.
double GuitarChordsViewController::stripDiagramSize(const StripScreen& screen, int count) const {
    return guitarDiagramSize(screen, count);
}

QRect GuitarChordsViewController::stripDiagramFrame(const StripScreen& screen, double size,
                                                    int index, int count) const {
    return guitarDiagramFrame(screen, size, index, count);
}

void GuitarChordsViewController::newSongMeasuresArrayGenerated(const QList<model::Measure>& bars) {
    // Later bar changes are looked up in this list, so it has to be current before they are
    // announced.
    setWholeSongBars(bars);
}

void GuitarChordsViewController::measureNotification(const events::BarChange& change) {
    // Saved before any of the early returns, so that closing the detail layer replays the latest
    // change even if it showed nothing.
    m_notificationBackup = change;
    removeGuitarChordViews();
    if (change.cleared)
        return;
    setPlayerIsActive(!change.held);
    // Read before anything is displayed, because both the views and the table lookups depend on
    // it.
    m_ukulele = m_host.ukuleleChordsIsOn();
    // The chart in guitar-diagram mode shows a held bar here even with the strip off.
    if (!m_host.pianoChordsIsOn() && !m_host.chordScaleIsOn() &&
        m_host.currentSongViewFont() == kGuitarChartFont && change.held) {
        displayMeasureDiagramsFromNotification(change);
        return;
    }
    if (!m_host.guitarChordsIsOn() && !m_host.ukuleleChordsIsOn())
        return;
    if (m_host.playerIsExportingAudio())
        return;
    // A bar held while the player is running leaves the strip empty: the old row is already gone
    // and nothing is built in its place.
    if (!change.held || !m_host.playerIsPlaying())
        displayMeasureDiagramsFromNotification(change);
}

void GuitarChordsViewController::displayMeasureDiagramsFromNotification(
    const events::BarChange& change) {
    const StripScreen screen = currentScreen();
    // On a phone the strip gives way to the visible controls, elsewhere to the open tray.
    if (screen.phone ? screen.controlsVisible : m_host.trayIsVisible())
        return;
    const std::optional<qint64> bar = announcedBar(change);
    if (!bar)
        return;
    const QList<model::Chord> chords =
        keptChords(wholeSongBarsArray().at(*bar), BassNotes::Compared);
    const int n = static_cast<int>(chords.size());
    // The size depends on how many chords were kept, so the whole list must be known before the
    // first view is made.
    const double size = guitarDiagramSize(screen, n);
    for (int i = 0; i < n; ++i) {
        auto* view = new GuitarChordView(guitarDiagramFrame(screen, size, i, n),
                                         ChordViewBase::Shadow::Cast, m_host.view());
        // Must precede setupGuitarChordView(), since it resets the code that the setup writes.
        if (m_ukulele)
            view->makeIntoUkuleleChordView();
        view->setChordPositionInBar(i);
        view->setChord(chords[i]);
        setupGuitarChordView(*view, chords[i]);
        adoptStripView(view);
    }
}

QStringList GuitarChordsViewController::fingeringsForChord(const model::Chord& chord) const {
    model::Chord looked = chord;
    // A free quality left empty is the major triad, as the chart draws it.
    if (looked.quality == QLatin1String("**"))
        looked.quality.clear();
    // A lookup without a result becomes an empty list, which detailRow() turns into one blank
    // page.
    return ::chords::frettedChoices(tableFor(m_ukulele), looked, ::chords::DiagramSpelling::chart())
        .value_or(QStringList{});
}

bool GuitarChordsViewController::setupGuitarChordView(GuitarChordView& view,
                                                      const model::Chord& chord) const {
    QString name = stripChordName(chord);
    // The name is set before the lookup, so a chord without a fingering still shows its name over
    // the blank diagram.
    view.setChordName(name);

    const ::chords::DiagramContext context = stripDiagramContext(m_host);
    const ::chords::DiagramSpelling& spelling = context.spelling;
    ::chords::GuitarChord record =
        m_ukulele ? ::chords::GuitarChord::ukuleleChord() : ::chords::GuitarChord::guitarChord();
    model::Chord looked = chord;
    if (!::chords::setupGuitarChord(record, looked, context))
        return false;
    // When the table has no entry for the slash form, the bass is cut from the label: "C^7/E"
    // becomes "C^7". An empty quality is looked up under "maj".
    if (!looked.inversion.isEmpty()) {
        const QString qualityKey =
            looked.quality.isEmpty() ? QStringLiteral("maj") : spelling.qualityOf(looked.quality);
        const QString slashKey = ::chords::diagramChordKey(looked, spelling) + QLatin1Char('/') +
                                 spelling.rootOf(looked.inversion);
        if (!tableFor(m_ukulele).value(qualityKey).contains(slashKey) &&
            name.contains(QLatin1Char('/'))) {
            name.truncate(name.indexOf(QLatin1Char('/')));
            view.setChordName(name);
        }
    }
    view.setPosition(record.position);
    view.setChordCode(record.chordCode);
    return true;
}

DetailLayout GuitarChordsViewController::detailLayout(const StripScreen& screen,
                                                      const QList<QRect>& strip,
                                                      const QList<int>& pages) const {
    return guitarDetailLayout(screen, strip, pages);
}

// Returns the number of pages and the page to open on. The fingerings are appended to
// m_detailChords, so the rows must be requested in order from 0 for at(row) to find the right list
// later.
StripFrame::RowPages GuitarChordsViewController::detailRow(int row) {
    const GuitarChordView& view = *chordViewsArray().at(row);
    QStringList choices = fingeringsForChord(view.chord());
    // A single empty entry keeps the row at one page, so the chord still appears in the layer.
    if (choices.isEmpty())
        choices.append(QString());
    int current = 0;
    for (int q = 0; q < choices.size(); ++q) {
        // The opening page is the one whose code the strip shows now. The last match wins, and
        // page 0 is used when none matches.
        const ::chords::DiagramChoice choice = ::chords::DiagramChoice::parse(choices[q]);
        if (choices[q].contains(QLatin1Char('=')) && choice.code == view.chordCode())
            current = q;
    }
    m_detailChords.append(choices);
    return {static_cast<int>(choices.size()), current};
}

ChordViewBase* GuitarChordsViewController::makeDetailPage(int row, int page, QWidget* parent) {
    const GuitarChordView& strip = *chordViewsArray().at(row);
    auto* view = new GuitarChordView({}, ChordViewBase::Shadow::Cast, parent);
    if (m_ukulele)
        view->makeIntoUkuleleChordView();
    view->setChordName(strip.chordName());
    view->setChord(strip.chord());
    view->setChordPositionInBar(row);
    // Relies on detailRow() having run for this row.
    const QString& entry = m_detailChords.at(row).at(page);
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    view->setPosition(equals < 0 ? entry : entry.left(equals));
    // Without "=" the entry holds no code, and the view keeps the blank one it was made with.
    if (equals >= 0)
        view->setChordCode(entry.mid(equals + 1));
    return view;
}

void GuitarChordsViewController::detailPageTurned(int row, int page) {
    GuitarChordView& view = *chordViewsArray().at(row);
    const QStringList& choices = m_detailChords.at(row);
    if (page >= choices.size())
        return;
    const ::chords::DiagramChoice choice = ::chords::DiagramChoice::parse(choices[page]);
    // The strip diagram changes at once, while the layer is still open. The signal then carries
    // the page number, which is the index in the fingering list.
    view.setPosition(choice.position);
    view.setChordCode(choice.code);
    const model::Chord& chord = view.chord();
    if (m_ukulele)
        Q_EMIT choiceMade(::chords::kUkulelePersistenceType, page, chord.descriptionNoInversion(),
                          m_host.songTitle());
    else
        Q_EMIT choiceMade(::chords::kGuitarPersistenceType, page, chord.description(),
                          m_host.songTitle());
}

void GuitarChordsViewController::detailLayerClosed() {
    Q_EMIT chartDiagramsChanged();
    // The same bar again, drawn with the new choices.
    if (m_notificationBackup)
        measureNotification(*m_notificationBackup);
}

}  // namespace ui::chords
