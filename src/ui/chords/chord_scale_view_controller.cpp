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
                                                   const ::chords::ChordScaleTables& tables)
    : m_host(host), m_events(events), m_tables(tables) {
    connect(&events, &events::AppEvents::songBarsGenerated, this,
            &ChordScaleViewController::newSongBarsArrayGenerated);
    connect(&events, &events::AppEvents::barChanged, this,
            &ChordScaleViewController::barNotification);
    connect(&events, &events::AppEvents::chorusStarted, this,
            &ChordScaleViewController::chorusNotification);
}

ChordScaleViewController::~ChordScaleViewController() {
    removeChordScaleViews();
}

QList<ChordScaleView*> ChordScaleViewController::chordViewsArray() const {
    QList<ChordScaleView*> views;
    for (const QPointer<ChordScaleView>& view : m_chordViews) {
        if (view)
            views.append(view.data());
    }
    return views;
}

void ChordScaleViewController::setDrawAtBottom(bool atBottom) {
    if (atBottom == m_drawAtBottom)
        return;
    m_drawAtBottom = atBottom;
    refreshChordViews();
}

StripScreen ChordScaleViewController::currentScreen() const {
    StripScreen screen = m_host.screen();
    screen.atBottom = m_drawAtBottom;
    return screen;
}

QRect ChordScaleViewController::frameForChordSize(double size, double screenWidth, int index,
                                                  int count) const {
    StripScreen screen = currentScreen();
    screen.width = screenWidth;
    return chordScaleCardFrame(screen, size, index, count);
}

void ChordScaleViewController::newSongBarsArrayGenerated(const QList<model::Measure>& bars) {
    takeBars(bars);
}

void ChordScaleViewController::takeBars(const QList<model::Measure>& bars) {
    if (m_playerIsActive && m_completedNumberOfChorusBars >= 1)
        return;
    m_completedNumberOfChorusBars = 0;
    m_barNumber = 0;
    const int t = model::valueOfGlobalTranspositionString(
        foundation::Defaults::standardDefaults().stringForKey(
            foundation::settings::kTranspositionPreference.name()));
    if (t == 0) {
        m_wholeSongBars = bars;
        return;
    }
    const QString key = m_host.transposedKeySignatureName();
    QList<model::Measure> moved;
    moved.reserve(bars.size());
    for (const model::Measure& bar : bars) {
        model::Measure copy = bar;
        copy.chords.clear();
        for (const model::Chord& chord : bar.chords)
            copy.chords.append(chord.transposedChordBy(t, key));
        moved.append(std::move(copy));
    }
    m_wholeSongBars = std::move(moved);
}

qint64 ChordScaleViewController::adjustBarNumberToOutroDuringStaticSelection(qint64 bar) const {
    return barOnTheWholeSongsOutro(bar, m_wholeSongBars.size(), m_host);
}

void ChordScaleViewController::barNotification(const events::BarChange& change) {
    removeChordScaleViews();
    if (!m_host.chordScaleIsOn() || m_host.playerIsExportingAudio())
        return;
    const StripScreen screen = currentScreen();
    if (screen.phone ? screen.controlsVisible : m_host.trayIsVisible())
        return;
    m_isBassClef = foundation::Defaults::standardDefaults().boolForKey(kClefKey);
    if (change.cleared) {
        m_completedNumberOfChorusBars = 0;
        return;
    }
    showWarningOnce();
    m_playerIsActive = !change.held;
    if (!m_playerIsActive && m_host.playerIsPlaying())
        return;
    const std::optional<qint64> bar =
        shownBarIndex(change.bar, m_wholeSongBars.size(), !m_playerIsActive, m_host);
    if (!bar)
        return;
    m_barNumber = static_cast<int>(*bar);
    showBar(m_wholeSongBars.at(*bar));
}

void ChordScaleViewController::showBar(const model::Measure& bar) {
    const QList<model::Chord> chords = keptChords(bar, BassNotes::Ignored);
    const int n = static_cast<int>(chords.size());
    const StripScreen screen = currentScreen();
    const double size = chordScaleCardSize(screen, n);
    QList<QObject*> presented;
    for (int i = 0; i < n; ++i) {
        auto* view = new ChordScaleView(chordScaleCardFrame(screen, size, i, n),
                                        ChordViewBase::Shadow::Cast, m_host.view());
        view->setVisible(!m_chordsAreHidden);
        view->setChordPosition(i);
        view->setBassClef(m_isBassClef);
        view->setDiagramNumber(storedChoice(chords[i]).value_or(0));
        setChordScaleToView(*view, chords[i]);
        connect(view, &ChordViewBase::chordSelected, this,
                [this, view] { chordSelectedFromChordView(*view); });
        m_chordViews.append(view);
        presented.append(view);
    }
    m_events.announceDiagramsPresented(presented);
}

void ChordScaleViewController::showWarningOnce() {
    auto& defaults = foundation::Defaults::standardDefaults();
    if (defaults.boolForKey(kWarningKey))
        return;
    const auto& strings = foundation::Localization::shared();
    m_host.showAlert(strings.text(QStringLiteral("__CHORD_SCALES__")),
                     strings.text(QStringLiteral("CHORD_SCALES_WARNING")),
                     strings.text(QStringLiteral("OK")));
    defaults.setBool(kWarningKey, true);
    (void)defaults.synchronize();
}

std::optional<int> ChordScaleViewController::storedChoice(const model::Chord& chord) const {
    return m_host.storedChoice(kStoreType, chord.descriptionNoInversion(), m_host.songTitle());
}

bool ChordScaleViewController::setChordScaleToView(ChordScaleView& view,
                                                   const model::Chord& chord) const {
    model::Chord shown = chord;
    if (chord.quality == QStringLiteral("n")) {
        shown.root = QStringLiteral("n");
        view.setChord(shown);
        view.setScaleName({});
        view.setScaleStructure({});
        view.setChordStructure({});
        return true;
    }
    view.setChord(shown);
    const QString key = ::chords::ChordScaleTables::qualityKey(chord);
    const QStringList scales = m_tables.scaleNamesForChord(key);
    if (scales.isEmpty())
        return false;
    if (view.diagramNumber() < 0 || view.diagramNumber() >= scales.size())
        view.setDiagramNumber(0);
    const QString& name = scales.at(view.diagramNumber());
    view.setScaleName(name);
    view.setScaleStructure(m_tables.scaleStructure(name));
    view.setChordStructure(m_tables.chordStructure(key));
    return true;
}

QStringList ChordScaleViewController::detailChoisesForChordView(const ChordScaleView& view) const {
    return m_tables.scaleNamesForChord(::chords::ChordScaleTables::qualityKey(view.chord()));
}

void ChordScaleViewController::refreshChordViews() {
    const QList<ChordScaleView*> views = chordViewsArray();
    if (views.isEmpty())
        return;
    if (m_scrollView) {
        layoutDetailLayer();
        return;
    }
    const StripScreen screen = currentScreen();
    const int n = static_cast<int>(views.size());
    const double size = chordScaleCardSize(screen, n);
    for (int i = 0; i < n; ++i)
        views[i]->setGeometry(chordScaleCardFrame(screen, size, i, n));
}

void ChordScaleViewController::removeChordScaleViews() {
    for (const QPointer<ChordScaleView>& view : m_chordViews)
        delete view.data();
    m_chordViews.clear();
    dropDetailLayer();
    m_isShowingDetails = false;
    m_chordsAreHidden = false;
}

void ChordScaleViewController::close() {
    removeChordScaleViews();
    m_isShowingDetails = false;
}

// The cards carry their shadow as their one graphics effect, so they are hidden and
// shown rather than faded.
void ChordScaleViewController::setCardsVisible(bool visible) {
    for (ChordScaleView* view : chordViewsArray())
        view->setVisible(visible);
}

void ChordScaleViewController::hideChords() {
    setCardsVisible(false);
    m_chordsAreHidden = true;
}

void ChordScaleViewController::showChords() {
    m_isShowingDetails = false;
    refreshChordViews();
    setCardsVisible(true);
    m_chordsAreHidden = false;
}

void ChordScaleViewController::clearAllData() {
    m_completedNumberOfChorusBars = 0;
    m_wholeSongBars.clear();
}

void ChordScaleViewController::chorusNotification() {
    m_completedNumberOfChorusBars = m_barNumber != 0 ? m_barNumber + 1 : 0;
    if (m_completedNumberOfChorusBars > 0 && m_host.introEndMeasureNumber() != 0)
        m_completedNumberOfChorusBars -= m_host.introEndMeasureNumber();
}

}  // namespace ui::chords
