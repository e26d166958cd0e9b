/*
 * The browser screen for piano chords: two picker columns choose root and quality, and a toolbar
 * switch chooses the voicing table. buildChoices turns these three into a list of entries, and
 * viewForItem makes a diagram from one entry, reading the picker again for its name. The switch is
 * the source for the table, while the stored setting only sets its opening state and passes the
 * choice on.
 */
#include "ui/chords/piano_chords_carousel_vc.h"

#include "chords/chord_diagram_tables.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "ui/chords/chord_browser_choices.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"

namespace ui::chords {
namespace {

const QString kTwoHandsKey = foundation::settings::kPlayerPianoChordsTwoHands.name();
constexpr int kOpeningQualityRow = 10;
// The tablet's diagram, and the distance from one to the next.
constexpr int kDiagramWidth = 480;
constexpr int kDiagramHeight = 140;
// Larger than the diagram's height of 140, so 20 stays free between neighbours.
constexpr double kSpacing = 160;

}  // namespace

PianoChordsCarouselVC::PianoChordsCarouselVC(foundation::Defaults& defaults,
                                             events::AppEvents& events,
                                             platform::Animator& animator, QWidget* parent)
    : ChordBrowserScreen(Carousel::Direction::Down, defaults, events, animator, parent),
      m_hands(new SegmentedChoice(this)) {
    setTitle(foundation::tr(QStringLiteral("__PIANO_CHORDS__")));
    setObjectName(QStringLiteral("pianoChordsBrowser"));
    // These titles are only for show: the selected row is later used as an index into
    // browserQualities(), so there must be one title per quality, in the same order.
    QStringList qualities;
    for (const QString& quality : browserQualities())
        qualities.append(qualityRowTitle(quality));
    chordPicker().setColumn(0, diagramBrowserRoots(), 50);
    chordPicker().setColumn(1, qualities, 120);
    chordPicker().column(0)->setAccessibleName(
        foundation::tr(QStringLiteral("CHORD_BROWSER_ROOT")));
    chordPicker().column(1)->setAccessibleName(
        foundation::tr(QStringLiteral("CHORD_BROWSER_QUALITY")));
    carousel().setAccessibleName(foundation::tr(QStringLiteral("CHORD_BROWSER_DIAGRAMS")));

    m_hands->addSegment(foundation::tr(QStringLiteral("__PIANO_ONE_HAND__")));
    m_hands->addSegment(foundation::tr(QStringLiteral("__PIANO_TWO_HANDS__")));
    // Set before valueChanged is connected, so restoring the stored choice cannot run
    // segmentSelected, which would store it again and reload.
    m_hands->setSelectedSegmentIndex(m_defaults.boolForKey(kTwoHandsKey) ? 1 : 0);
    showHandIcons();
    connect(m_hands, &SegmentedChoice::valueChanged, this, &PianoChordsCarouselVC::segmentSelected);
    navigationItem().setToolbarItems({platform::BarItem::flexibleSpace(),
                                      platform::BarItem::widget(m_hands),
                                      platform::BarItem::flexibleSpace()});
}

// The selected segment shows its icon's dark form, the other the plain one.
void PianoChordsCarouselVC::showHandIcons() {
    // Exactly one of the two icons gets true, so the pair has to be refreshed whenever the index
    // changes.
    const bool two = m_hands->selectedSegmentIndex() == 1;
    m_hands->segment(0)->setIcon(iconOf(kit::IconImages::imageOfLeftHandIconSmall(!two)));
    m_hands->segment(1)->setIcon(iconOf(kit::IconImages::imageOfTwoHandsIconSmall(two)));
    for (int i = 0; i < 2; ++i)
        m_hands->segment(i)->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// Sets the segment itself, so it also works when called directly. That comes first because
// showHandIcons and buildChoices read the switch, not `index`.
void PianoChordsCarouselVC::segmentSelected(int index) {
    m_hands->setSelectedSegmentIndex(index);
    m_defaults.setBool(kTwoHandsKey, index == 1);
    (void)m_defaults.synchronize();
    showHandIcons();
    // viewForItem reads chordChoices(), so the choices are brought up to date before the carousel
    // reloads.
    updateChordChoices();
    reload(true);
    // Emitted last, when the setting already holds the new value for a receiver that reads it.
    Q_EMIT pianoHandsChanged();
}

void PianoChordsCarouselVC::viewDidAppear() {
    // The arguments are row, then column: root row 0 and quality row 10. This happens at each
    // appearance, so an earlier selection is not kept, and before the base class runs, so that it
    // finds the opening rows in place.
    chordPicker().selectRow(0, 0);
    chordPicker().selectRow(kOpeningQualityRow, 1);
    ChordBrowserScreen::viewDidAppear();
}

QStringList PianoChordsCarouselVC::buildChoices() const {
    const bool two = m_hands->selectedSegmentIndex() == 1;
    const auto& table = two ? ::chords::ChordDiagramTables::pianoTwoHandsChords()
                            : ::chords::ChordDiagramTables::pianoOneHandChords();
    return pianoBrowserChoices(table, chordPicker().selectedRow(0), chordPicker().selectedRow(1),
                               two);
}

QWidget* PianoChordsCarouselVC::viewForItem(int index, QWidget* parent) {
    const QString& entry = chordChoices().at(index);
    auto* view = new PianoChordView(QRect(0, 0, kDiagramWidth, kDiagramHeight),
                                    ChordViewBase::Shadow::None, parent);
    // An entry is a key code, with "/" and a bass after it for a slash form: "12/E" splits into
    // the code "12" and the bass "E". Without a slash the whole entry is the code and the bass is
    // empty.
    const qsizetype slash = entry.indexOf(QLatin1Char('/'));
    view->setChordCode(slash < 0 ? entry : entry.left(slash));
    // value() yields an empty string for a row outside the list, where at() would not allow one.
    view->setChordName(browserDiagramName(diagramBrowserRoots().value(chordPicker().selectedRow(0)),
                                          browserQualities().value(chordPicker().selectedRow(1)),
                                          slash < 0 ? QString() : entry.mid(slash + 1)));
    // Has to follow setChordName, which sets the accessible name to the chord name alone. The code
    // is added because voicings of one chord share that name.
    view->setAccessibleName(view->chordName() + QLatin1Char(' ') + view->chordCode());
    return view;
}

double PianoChordsCarouselVC::itemSpacing() const {
    return kSpacing;
}

}  // namespace ui::chords
