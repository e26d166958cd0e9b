/*
 * Chooses the chord diagram strip and the hand or clef that goes with it, and stores both choices.
 * The kind selector drives the page: its handler refills the second selector, fades the dependent
 * controls, emits the strip and writes the four strip flags. The second selector's handler goes by
 * the strip the host reports, not by the kind segment. Controls are made when first asked for, and
 * build ends by running the kind handler, so opening the page also emits and stores the strip.
 */
#include "ui/player/tray_chord_page.h"

#include <QLabel>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_host.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace settings = foundation::settings;
using kit::IconImages;

namespace {

// These are positions in the kind selector's item list, so both have to change together. Off comes
// last, which lets the handler test for a real kind with the range kGuitar to kScales.
constexpr int kGuitar = 0, kPiano = 1, kUkulele = 2, kScales = 3, kOff = 4;
constexpr qint64 kSelectionFadeMs = 200;
constexpr qint64 kSongViewFontGuitar = 2;
constexpr qint64 kSongViewFontPiano = 3;

// Off and an index outside the list both take the page's general title.
const char* kindTitle(int segment) {
    switch (segment) {
        case kGuitar:
            return "__GUITAR_CHORDS__";
        case kPiano:
            return "__PIANO_CHORDS__";
        case kUkulele:
            return "__UKULELE_CHORDS__";
        case kScales:
            return "__CHORD_SCALES__";
        default:
            return "__CHORD_DIAGRAMS__";
    }
}

}  // namespace

TrayChordPage::TrayChordPage(TrayPageFrame& frame) : m_frame(frame), m_title(frame) {}

TrayChordPage::~TrayChordPage() = default;

GlassSegmentedControl* TrayChordPage::chordDiagramSelector() {
    // The pointer is a QPointer, so it reads null again once trayClosed has deleted the selector,
    // and the next call makes a new one.
    if (m_chordDiagramSelector == nullptr) {
        m_chordDiagramSelector = new GlassSegmentedControl(
            {{{}, IconImages::imageOfGuitarNeckIcon(true, false), loc("__GUITAR_CHORDS__")},
             {{}, IconImages::imageOfPianoIcon(true, false), loc("__PIANO_CHORDS__")},
             {{}, IconImages::imageOfUkuleleNeckIcon(true, false), loc("__UKULELE__")},
             {{}, IconImages::imageOfScalesIcon(true, false), loc("__CHORD_SCALES__")},
             {loc("__OFF__"), {}, {}}},
            &m_frame.surface());
        m_chordDiagramSelector->setAccessibleName(loc("__CHORD_DIAGRAMS__"));
        // The starting segment follows the strip the host has now, not the stored flags. With no
        // strip it stays at Off.
        int segment = kOff;
        switch (m_frame.host().chordStrip()) {
            case ChordStrip::Guitar:
                segment = kGuitar;
                break;
            case ChordStrip::Piano:
                segment = kPiano;
                break;
            case ChordStrip::Ukulele:
                segment = kUkulele;
                break;
            case ChordStrip::ChordScales:
                segment = kScales;
                break;
            case ChordStrip::None:
                break;
        }
        // Selected before the connection is made, so setting the start value can't run the handler
        // and store a choice the user did not make.
        m_chordDiagramSelector->setSelectedSegmentIndex(segment);
        connect(m_chordDiagramSelector, &GlassSegmentedControl::valueChanged, this,
                &TrayChordPage::chordDiagramSelected);
        m_frame.addComponent(*m_chordDiagramSelector);
    }
    return m_chordDiagramSelector;
}

GlassSegmentedControl* TrayChordPage::chordDiagramSecondarySelector() {
    if (m_chordDiagramSecondarySelector == nullptr) {
        // One picture fills both items for the moment; chordDiagramSelected puts in the hands or
        // clefs of the chosen kind, and build runs it after attaching the selector.
        const QImage placeholder = IconImages::imageOfGuitarNeckIcon(true, false);
        m_chordDiagramSecondarySelector = new GlassSegmentedControl(
            {{{}, placeholder, {}}, {{}, placeholder, {}}}, &m_frame.surface());
        connect(m_chordDiagramSecondarySelector, &GlassSegmentedControl::valueChanged, this,
                &TrayChordPage::chordDiagramSecondarySelectionMade);
        m_frame.addComponent(*m_chordDiagramSecondarySelector);
    }
    return m_chordDiagramSecondarySelector;
}

SquareGlassButton* TrayChordPage::squareButton() {
    if (m_squareButton == nullptr) {
        m_squareButton = SquareGlassButton::glassButtonWithTitle(loc("FONT"), &m_frame.surface());
        m_squareButton->setAccessibleName(loc("FONT"));
        connect(m_squareButton, &QAbstractButton::clicked, this,
                &TrayChordPage::squareButtonPressed);
        m_frame.addComponent(*m_squareButton);
    }
    return m_squareButton;
}

SquareGlassButton* TrayChordPage::chordLibraryButton() {
    if (m_chordLibraryButton == nullptr) {
        m_chordLibraryButton =
            SquareGlassButton::glassButtonWithTitle(loc("__LIBRARY__"), &m_frame.surface());
        m_chordLibraryButton->setAccessibleName(loc("__LIBRARY__"));
        connect(m_chordLibraryButton, &QAbstractButton::clicked, this,
                &TrayChordPage::chordLibraryButtonPressed);
        m_frame.addComponent(*m_chordLibraryButton);
    }
    return m_chordLibraryButton;
}

void TrayChordPage::build(bool) {
    // This title lasts until the end of build, where chordDiagramSelected replaces it with the
    // title of the chosen kind.
    m_title.setText(loc("__CHORD_DIAGRAMS__").toUpper());
    m_frame.attach(m_title.label());
    m_frame.attach(chordDiagramSelector());
    m_frame.attach(chordDiagramSecondarySelector());
    m_frame.attach(squareButton());
    m_frame.attach(chordLibraryButton());
    // Comes last because it works on the controls attached above. It gives the second selector its
    // items and selection, and emits and stores the strip even though nothing was picked.
    chordDiagramSelected();
}

QList<TrayFade> TrayChordPage::fadeTargets() {
    QList<TrayFade> targets{{m_title.label()}, {chordDiagramSelector()}};
    const int segment = chordDiagramSelector()->selectedSegmentIndex();
    // With Off chosen, just the title and the kind selector are named, so the controls that depend
    // on a kind are left out of the fade.
    if (segment != kOff) {
        // The chart display's button too: opened on the chord scales it stays (only a
        // choice of them on the open page hides it), and the ukulele's choice shows it.
        targets.append({chordDiagramSecondarySelector()});
        targets.append({chordLibraryButton()});
        targets.append({squareButton()});
    }
    return targets;
}

void TrayChordPage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    layout.centre(*chordDiagramSelector(), 192, 110);
    layout.centre(*chordDiagramSecondarySelector(), 192, 190);
    layout.centre(*squareButton(), 192, 280);
    layout.centre(*chordLibraryButton(), 192, 350);
}

void TrayChordPage::trayClosed() {
    // Made anew at the next opening, from the screen's strip then.
    for (QPointer<GlassSegmentedControl>* selector :
         {&m_chordDiagramSelector, &m_chordDiagramSecondarySelector}) {
        // Deleting a null pointer does nothing, so closing is fine for a page that was never
        // built. The two buttons are not deleted and serve the next opening too.
        delete selector->data();
        *selector = nullptr;
    }
}

void TrayChordPage::chordDiagramSelected() {
    const int segment = chordDiagramSelector()->selectedSegmentIndex();
    // Stays None for Off and for an index outside the list, which makes the four flags at the end
    // false.
    ChordStrip strip = ChordStrip::None;
    m_title.setText(loc(kindTitle(segment)).toUpper());
    GlassSegmentedControl* second = chordDiagramSecondarySelector();
    foundation::Defaults& defaults = m_frame.services().defaults;
    if (segment >= kGuitar && segment <= kScales) {
        switch (segment) {
            case kGuitar:
            case kUkulele: {
                // Guitar and ukulele share the hand items and one stored flag, so a left hand
                // chosen for one also holds for the other.
                strip = segment == kGuitar ? ChordStrip::Guitar : ChordStrip::Ukulele;
                second->setItem(0, {{}, IconImages::imageOfLeftHandIcon(), loc("__LEFT__")});
                second->setItem(1, {{}, IconImages::imageOfRightHandIcon(), loc("__RIGHT__")});
                // Left is item 0, so a stored true selects 0. Piano and clef run the other way:
                // true selects item 1. chordDiagramSecondarySelectionMade has to write with the
                // same mapping.
                second->setSelectedSegmentIndex(
                    defaults.boolForKey(settings::kGuitarChordsLeftHanded.name()) ? 0 : 1);
                break;
            }
            case kPiano:
                strip = ChordStrip::Piano;
                second->setItem(0,
                                {{}, IconImages::imageOfLeftHandIcon(), loc("__PIANO_ONE_HAND__")});
                second->setItem(
                    1, {{}, IconImages::imageOfTwoHandsIcon(), loc("__PIANO_TWO_HANDS__")});
                second->setSelectedSegmentIndex(
                    defaults.boolForKey(settings::kPlayerPianoChordsTwoHands.name()) ? 1 : 0);
                break;
            // The range test above leaves just kScales for this branch. A stored true means the
            // bass clef, item 1.
            default:
                strip = ChordStrip::ChordScales;
                second->setItem(0,
                                {{}, IconImages::imageOfTrebleClefIcon(), loc("__TREBLE_CLEF__")});
                second->setItem(1, {{}, IconImages::imageOfBassClefIcon(), loc("__BASS_CLEF__")});
                second->setSelectedSegmentIndex(
                    defaults.boolForKey(settings::kZvbChordScalesClef.name()) ? 1 : 0);
                break;
        }
        // Outside a visible tray no opacity is touched here; the opening takes its controls from
        // fadeTargets.
        if (m_frame.trayIsVisible()) {
            for (QWidget* widget :
                 {static_cast<QWidget*>(second), static_cast<QWidget*>(chordLibraryButton()),
                  static_cast<QWidget*>(m_title.label())}) {
                m_frame.fadeTo(widget, 1, kSelectionFadeMs);
            }
            // Moving from guitar to the scales takes this button to 0, and moving from the scales
            // to piano brings it back to 1.
            m_frame.fadeTo(squareButton(), segment == kScales ? 0 : 1, kSelectionFadeMs);
        }
    } else if (m_frame.trayIsVisible()) {
        for (QWidget* widget :
             {static_cast<QWidget*>(squareButton()), static_cast<QWidget*>(second),
              static_cast<QWidget*>(chordLibraryButton())}) {
            m_frame.fadeTo(widget, 0, kSelectionFadeMs);
        }
    }
    // Goes out before the flags below are written, so a directly connected slot that reads the
    // defaults still finds the previous strip there.
    Q_EMIT chordStripChosen(strip);
    // The new items can need another width, so the selector is fitted before layOutAgain places
    // it.
    second->sizeToFit();
    m_frame.controls().updatedUI();
    m_frame.layOutAgain();
    // The four flags are written together so that at most one is true. Piano gives false, true,
    // false, false, and Off gives four times false; writing just the chosen one would leave the
    // previous kind set.
    defaults.setBool(settings::kPlayerGuitarChords.name(), strip == ChordStrip::Guitar);
    defaults.setBool(settings::kPlayerPianoChords.name(), strip == ChordStrip::Piano);
    defaults.setBool(settings::kPlayerUkuleleChords.name(), strip == ChordStrip::Ukulele);
    defaults.setBool(settings::kPlayerChordScales.name(), strip == ChordStrip::ChordScales);
    (void)defaults.synchronize();
}

void TrayChordPage::chordDiagramSecondarySelectionMade(int segment) {
    foundation::Defaults& defaults = m_frame.services().defaults;
    const qint64 font = defaults.integerForKey(settings::kSongViewFont.name());
    // The strip on the screen decides which setting the segment belongs to. With no strip nothing
    // is changed.
    const ChordStrip strip = m_frame.host().chordStrip();
    if (strip == ChordStrip::Guitar || strip == ChordStrip::Ukulele) {
        // Segment 0 is the left hand, the reverse of the piano and clef flags, where segment 1
        // stores true.
        defaults.setBool(settings::kGuitarChordsLeftHanded.name(), segment == 0);
        // The hand matters to the song view just while its font setting is the one paired with
        // this strip: 2 for guitar and ukulele, 3 for piano. With another font the choice is
        // stored without an announcement.
        if (font == kSongViewFontGuitar) {
            m_frame.services().events.announceVisualSettingsChanged();
        }
    } else if (strip == ChordStrip::Piano) {
        defaults.setBool(settings::kPlayerPianoChordsTwoHands.name(), segment == 1);
        if (font == kSongViewFontPiano) {
            m_frame.services().events.announceVisualSettingsChanged();
        }
    } else if (strip == ChordStrip::ChordScales) {
        // The clef is stored without an announcement, whatever the font setting is.
        defaults.setBool(settings::kZvbChordScalesClef.name(), segment == 1);
    }
    (void)defaults.synchronize();
}

void TrayChordPage::chordLibraryButtonPressed() {
    // Serves the scales segment, and also Off, which has no library of its own.
    ChordLibrary library = ChordLibrary::ChordScales;
    switch (chordDiagramSelector()->selectedSegmentIndex()) {
        case kGuitar:
            library = ChordLibrary::Guitar;
            break;
        case kPiano:
            library = ChordLibrary::Piano;
            break;
        case kUkulele:
            library = ChordLibrary::Ukulele;
            break;
        default:
            break;
    }
    // The request goes out before the controls are told to hide, so directly connected slots run
    // in that order; squareButtonPressed keeps the same order.
    Q_EMIT chordLibraryRequested(library);
    Q_EMIT hideControlsRequested();
}

void TrayChordPage::squareButtonPressed() {
    Q_EMIT chartDisplaySettingsRequested();
    Q_EMIT hideControlsRequested();
}

}  // namespace ui::player
