/*
 * Fills the chord browser with guitar or ukulele diagrams. The constructor loads the picker with
 * roots and qualities, buildChoices() turns the two selected rows into a list of fingering texts,
 * and viewForItem() makes a diagram from one of those texts. The hand is not kept here: it lives
 * in the defaults, where clefChanged() flips it and addHandSelectionButton() reads it back for the
 * icon.
 */
#include "ui/chords/guitar_chords_carousel_vc.h"

#include "chords/chord_diagram_tables.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "ui/chords/chord_browser_choices.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"

namespace ui::chords {
namespace {

const QString kLeftHandedKey = foundation::settings::kGuitarChordsLeftHanded.name();
// The quality the screen opens on: "^7".
constexpr int kOpeningQualityRow = 10;
// The tablet's sizes: the diagram 260 high (a ukulele's 0.8 as wide), 10 down in its
// item, items 300 (ukulele 280) apart.
constexpr int kDiagramHeight = 260;
constexpr int kDiagramTop = 10;

}  // namespace

GuitarChordsCarouselVC::GuitarChordsCarouselVC(bool ukulele, foundation::Defaults& defaults,
                                               events::AppEvents& events,
                                               platform::Animator& animator, QWidget* parent)
    : ChordBrowserScreen(Carousel::Direction::Across, defaults, events, animator, parent),
      m_ukulele(ukulele),
      m_hand(new QAction(this)) {
    setTitle(foundation::tr(ukulele ? QStringLiteral("__UKULELE_CHORDS__")
                                    : QStringLiteral("__GUITAR_CHORDS__")));
    setObjectName(ukulele ? QStringLiteral("ukuleleChordsBrowser")
                          : QStringLiteral("guitarChordsBrowser"));
    QStringList roots = diagramBrowserRoots();
    QStringList qualities;
    for (const QString& quality : browserQualities())
        qualities.append(qualityRowTitle(quality));
    chordPicker().setColumn(0, roots, 50);
    chordPicker().setColumn(1, qualities, 120);
    chordPicker().column(0)->setAccessibleName(
        foundation::tr(QStringLiteral("CHORD_BROWSER_ROOT")));
    chordPicker().column(1)->setAccessibleName(
        foundation::tr(QStringLiteral("CHORD_BROWSER_QUALITY")));
    carousel().setAccessibleName(foundation::tr(QStringLiteral("CHORD_BROWSER_DIAGRAMS")));
    connect(m_hand, &QAction::triggered, this, &GuitarChordsCarouselVC::clefChanged);
    addHandSelectionButton();
    navigationItem().setLeftItem(m_hand);
}

// Adds nothing to the bar; it brings the icon, text and tool tip of the existing action in line
// with the stored hand. It therefore runs once at construction and again after every switch.
void GuitarChordsCarouselVC::addHandSelectionButton() {
    const bool left = m_defaults.boolForKey(kLeftHandedKey);
    m_hand->setIcon(iconOf(left ? kit::IconImages::imageOfLeftHandIcon()
                                : kit::IconImages::imageOfRightHandIcon()));
    const QString label =
        foundation::tr(left ? QStringLiteral("__LEFT__") : QStringLiteral("__RIGHT__"));
    m_hand->setText(label);
    m_hand->setToolTip(label);
}

void GuitarChordsCarouselVC::clefChanged() {
    // The new hand has to be stored before the reload, because a GuitarChordView reads it only in
    // its constructor; diagrams made earlier would keep the old hand.
    m_defaults.setBool(kLeftHandedKey, !m_defaults.boolForKey(kLeftHandedKey));
    (void)m_defaults.synchronize();
    reload(false);
    m_events.announceVisualSettingsChanged();
    addHandSelectionButton();
}

void GuitarChordsCarouselVC::viewDidAppear() {
    // The rows are chosen before the base class runs, since buildChoices() reads them from the
    // picker. Each appearance of the screen goes back to these rows.
    chordPicker().selectRow(0, 0);
    chordPicker().selectRow(kOpeningQualityRow, 1);
    ChordBrowserScreen::viewDidAppear();
}

QStringList GuitarChordsCarouselVC::buildChoices() const {
    const auto& table = m_ukulele ? ::chords::ChordDiagramTables::ukuleleChords()
                                  : ::chords::ChordDiagramTables::guitarChords();
    return frettedBrowserChoices(table, chordPicker().selectedRow(0), chordPicker().selectedRow(1));
}

// Splits an entry of the form position=code/bass. For example "0=xx0232/F#" gives position "0",
// code "xx0232" and bass "F#". An entry without "=" becomes the position as a whole, with an empty
// code and no bass. The index must lie within chordChoices().
QWidget* GuitarChordsCarouselVC::viewForItem(int index, QWidget* parent) {
    const QString& entry = chordChoices().at(index);
    // A ukulele diagram is 260 * 4 / 5 = 208 wide.
    const int width = m_ukulele ? kDiagramHeight * 4 / 5 : kDiagramHeight;
    auto* item = new QWidget(parent);
    item->resize(width, kDiagramHeight + kDiagramTop);
    auto* view = new GuitarChordView(QRect(0, kDiagramTop, width, kDiagramHeight),
                                     ChordViewBase::Shadow::None, item);
    // Clicks pass through the diagram to the widgets beneath it, so it does not act as a button of
    // its own here.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_ukulele)
        view->makeIntoUkuleleChordView();
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    const QString fingering = equals < 0 ? QString() : entry.mid(equals + 1);
    const qsizetype slash = fingering.indexOf(QLatin1Char('/'));
    view->setPosition(equals < 0 ? entry : entry.left(equals));
    // Has to come after makeIntoUkuleleChordView(), which resets the code to "xxxx".
    view->setChordCode(slash < 0 ? fingering : fingering.left(slash));
    const int qualityRow = chordPicker().selectedRow(1);
    // The first quality row is passed on as "maj"; the other rows pass their own text.
    view->setChordName(browserDiagramName(
        diagramBrowserRoots().value(chordPicker().selectedRow(0)),
        qualityRow > 0 ? browserQualities().value(qualityRow) : QStringLiteral("maj"),
        slash < 0 ? QString() : fingering.mid(slash + 1)));
    // Set last, because setChordName() overwrites the accessible name. It adds the position and
    // code, so that several fingerings of one chord can be told apart.
    view->setAccessibleName(view->chordName() + QLatin1Char(' ') + view->position() +
                            QLatin1Char('=') + view->chordCode());
    return item;
}

double GuitarChordsCarouselVC::itemSpacing() const {
    return m_ukulele ? 280 : 300;
}

}  // namespace ui::chords
