/*
 * Lets the user browse chords and scales in both directions with one picker and one carousel. The
 * selected segment decides whether the second column lists qualities or scales, and whether the
 * card texts are scale names or quality keys. List building and card building both read the mode
 * and the picker's rows, so the picker must be filled and set before the texts are rebuilt and the
 * carousel reloaded. The clef is kept in the defaults and copied into a member that the cards
 * read.
 */
#include "ui/chords/chord_scale_carousel_vc.h"

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "model/platform_text.h"
#include "ui/chords/chord_browser_choices.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"

#include <algorithm>

namespace ui::chords {
namespace {

const QString kClefKey = foundation::settings::kZvbChordScalesClef.name();
// The row scales mode opens on.
constexpr int kScalesModeRow = 15;
constexpr int kCardWidth = 480;
constexpr int kCardHeight = 170;
constexpr double kSpacing = 190;

// The chord a card draws: the picked root and a quality ("maj" is the major triad,
// drawn without a quality).
model::Chord cardChord(const QString& root, const QString& quality) {
    model::Chord chord;
    chord.root = root;
    chord.quality = quality == QLatin1String("maj") ? QString() : quality;
    return chord;
}

}  // namespace

ChordScaleCarouselVC::ChordScaleCarouselVC(foundation::Defaults& defaults,
                                           events::AppEvents& events, platform::Animator& animator,
                                           const ::chords::ChordScaleTables& tables,
                                           QWidget* parent)
    : ChordBrowserScreen(Carousel::Direction::Down, defaults, events, animator, parent),
      m_tables(tables),
      m_modes(new SegmentedChoice(this)),
      m_clef(new QAction(this)) {
    setTitle(foundation::tr(QStringLiteral("__CHORD_SCALES__")));
    setObjectName(QStringLiteral("chordScalesBrowser"));
    m_roots = chordScaleBrowserRoots();
    m_qualities = browserQualities();
    m_isBassClef = m_defaults.boolForKey(kClefKey);
    m_scales = m_tables.scaleNames();
    // Picker rows are looked up by number in this same list, so its order must not change once the
    // picker is filled.
    std::sort(m_scales.begin(), m_scales.end(), [](const QString& a, const QString& b) {
        return model::localizedCaseInsensitiveCompare(a, b) < 0;
    });
    m_chordsForScale = chordsForScale(m_tables);

    m_modes->addSegment(foundation::tr(QStringLiteral("__CHORDS__")));
    m_modes->addSegment(foundation::tr(QStringLiteral("__SCALES__")));
    // Set before the signal is connected, so the initial segment cannot start a rebuild while the
    // picker is still empty.
    m_modes->setSelectedSegmentIndex(0);
    connect(m_modes, &SegmentedChoice::valueChanged, this, &ChordScaleCarouselVC::segemetSelected);
    navigationItem().setToolbarItems({platform::BarItem::flexibleSpace(),
                                      platform::BarItem::widget(m_modes),
                                      platform::BarItem::flexibleSpace()});
    connect(m_clef, &QAction::triggered, this, &ChordScaleCarouselVC::clefChanged);
    addClefSelectionButton();
    navigationItem().setLeftItem(m_clef);

    chordPicker().column(0)->setAccessibleName(
        foundation::tr(QStringLiteral("CHORD_BROWSER_ROOT")));
    carousel().setAccessibleName(foundation::tr(QStringLiteral("CHORD_BROWSER_CARDS")));
    fillPicker();
}

// Any index but 1 counts as chords mode, so the order in which the segments are added matters.
ChordScaleCarouselVC::Mode ChordScaleCarouselVC::mode() const {
    return m_modes->selectedSegmentIndex() == 1 ? Mode::Scales : Mode::Chords;
}

// Scales have longer titles, so the widths change from 120 and 120 to 42 and 258. Refilling keeps
// the row numbers, so the root survives a change of mode.
void ChordScaleCarouselVC::fillPicker() {
    const bool scales = mode() == Mode::Scales;
    chordPicker().setColumn(0, m_roots, scales ? 42 : 120);
    QStringList titles;
    for (const QString& row : scales ? m_scales : m_qualities)
        titles.append(scales ? row : qualityRowTitle(row));
    chordPicker().setColumn(1, titles, scales ? 258 : 120);
    chordPicker().column(1)->setAccessibleName(foundation::tr(
        scales ? QStringLiteral("CHORD_BROWSER_SCALE") : QStringLiteral("CHORD_BROWSER_QUALITY")));
}

// Works both as the control's handler and as a direct call, which is why it sets the segment
// itself. The order matters: mode() reads the segment, the picker is filled for that mode, and the
// texts are then built from the new row.
void ChordScaleCarouselVC::segemetSelected(int index) {
    m_modes->setSelectedSegmentIndex(index);
    fillPicker();
    // The old row number means nothing in the other list, so the second column gets a fixed start;
    // the root column is left alone.
    chordPicker().selectRow(mode() == Mode::Scales ? kScalesModeRow : 0, 1);
    updateChordChoices();
    reload(true);
}

// Refreshes the existing action and adds nothing. Icon and label show the clef in force, not the
// one a click would bring.
void ChordScaleCarouselVC::addClefSelectionButton() {
    const bool bass = m_defaults.boolForKey(kClefKey);
    m_clef->setIcon(iconOf(bass ? kit::IconImages::imageOfBassClefIcon()
                                : kit::IconImages::imageOfTrebleClefIcon()));
    const QString label =
        foundation::tr(bass ? QStringLiteral("__BASS_CLEF__") : QStringLiteral("__TREBLE_CLEF__"));
    m_clef->setText(label);
    m_clef->setToolTip(label);
}

void ChordScaleCarouselVC::clefChanged() {
    m_defaults.setBool(kClefKey, !m_defaults.boolForKey(kClefKey));
    (void)m_defaults.synchronize();
    // The member must be updated before the reload, since the new cards take their clef from it.
    // The texts do not depend on the clef, so they are not rebuilt and the carousel is not sent to
    // its first card.
    m_isBassClef = m_defaults.boolForKey(kClefKey);
    reload(false);
    m_events.announceVisualSettingsChanged();
    addClefSelectionButton();
}

// In scales mode the root plays no part, because a scale is offered by the same qualities on every
// root. The value() lookups turn a missing row or key into an empty result instead of failing.
QStringList ChordScaleCarouselVC::buildChoices() const {
    const int row = chordPicker().selectedRow(1);
    if (mode() == Mode::Scales)
        return m_chordsForScale.value(m_scales.value(row));
    const QString key = ::chords::ChordScaleTables::qualityKey(
        cardChord(m_roots.value(chordPicker().selectedRow(0)), m_qualities.value(row)));
    return m_tables.scaleNamesForChord(key);
}

// The card text fills whichever half the picker does not give: in chords mode it is the scale, in
// scales mode the quality. The root comes from the picker in both. The index must lie within the
// current texts.
QWidget* ChordScaleCarouselVC::viewForItem(int index, QWidget* parent) {
    auto* card = new ChordScaleView(QRect(0, 0, kCardWidth, kCardHeight),
                                    ChordViewBase::Shadow::None, parent);
    const QString root = m_roots.value(chordPicker().selectedRow(0));
    const int row = chordPicker().selectedRow(1);
    const QString& item = chordChoices().at(index);
    const bool scales = mode() == Mode::Scales;
    const model::Chord chord = cardChord(root, scales ? item : m_qualities.value(row));
    const QString scale = scales ? m_scales.value(row) : item;
    card->setChord(chord);
    card->setScaleName(scale);
    card->setScaleStructure(m_tables.scaleStructure(scale));
    card->setChordStructure(m_tables.chordStructure(::chords::ChordScaleTables::qualityKey(chord)));
    card->setBassClef(m_isBassClef);
    card->setAccessibleName(chord.description() + QLatin1Char(' ') + scale);
    return card;
}

double ChordScaleCarouselVC::itemSpacing() const {
    return kSpacing;
}

}  // namespace ui::chords
