// The chord diagrams page: which diagram panel the song screen shows (or none), the
// hand or clef of that kind, and the buttons to the diagram library and the chart's
// display settings.
#include <QLabel>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace settings = foundation::settings;
using kit::IconImages;

namespace {

constexpr int kGuitar = 0, kPiano = 1, kUkulele = 2, kScales = 3, kOff = 4;
constexpr qint64 kSelectionFadeMs = 200;
constexpr qint64 kSongViewFontGuitar = 2;
constexpr qint64 kSongViewFontPiano = 3;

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

GlassSegmentedControl* PlayerGlassTray::chordDiagramSelector() {
    if (m_chordDiagramSelector == nullptr) {
        m_chordDiagramSelector = new GlassSegmentedControl(
            {{{}, IconImages::imageOfGuitarNeckIcon(true, false), loc("__GUITAR_CHORDS__")},
             {{}, IconImages::imageOfPianoIcon(true, false), loc("__PIANO_CHORDS__")},
             {{}, IconImages::imageOfUkuleleNeckIcon(true, false), loc("__UKULELE__")},
             {{}, IconImages::imageOfScalesIcon(true, false), loc("__CHORD_SCALES__")},
             {loc("__OFF__"), {}, {}}},
            this);
        m_chordDiagramSelector->setAccessibleName(loc("__CHORD_DIAGRAMS__"));
        int segment = kOff;
        switch (m_host.chordStrip()) {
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
        m_chordDiagramSelector->setSelectedSegmentIndex(segment);
        platform::Animator::setOpacity(*m_chordDiagramSelector, 0);
        m_chordDiagramSelector->hide();
        connect(m_chordDiagramSelector, &GlassSegmentedControl::valueChanged, this,
                &PlayerGlassTray::chordDiagramSelected);
        m_components.emplace_back(m_chordDiagramSelector.data());
    }
    return m_chordDiagramSelector;
}

GlassSegmentedControl* PlayerGlassTray::chordDiagramSecondarySelector() {
    if (m_chordDiagramSecondarySelector == nullptr) {
        const QImage placeholder = IconImages::imageOfGuitarNeckIcon(true, false);
        m_chordDiagramSecondarySelector =
            new GlassSegmentedControl({{{}, placeholder, {}}, {{}, placeholder, {}}}, this);
        platform::Animator::setOpacity(*m_chordDiagramSecondarySelector, 0);
        m_chordDiagramSecondarySelector->hide();
        connect(m_chordDiagramSecondarySelector, &GlassSegmentedControl::valueChanged, this,
                &PlayerGlassTray::chordDiagramSecondarySelectionMade);
        m_components.emplace_back(m_chordDiagramSecondarySelector.data());
    }
    return m_chordDiagramSecondarySelector;
}

SquareGlassButton* PlayerGlassTray::squareButton() {
    if (m_squareButton == nullptr) {
        m_squareButton = SquareGlassButton::glassButtonWithTitle(loc("FONT"), this);
        m_squareButton->setAccessibleName(loc("FONT"));
        platform::Animator::setOpacity(*m_squareButton, 0);
        m_squareButton->hide();
        connect(m_squareButton, &QAbstractButton::clicked, this,
                &PlayerGlassTray::squareButtonPressed);
        m_components.emplace_back(m_squareButton.data());
    }
    return m_squareButton;
}

SquareGlassButton* PlayerGlassTray::chordLibraryButton() {
    if (m_chordLibraryButton == nullptr) {
        m_chordLibraryButton = SquareGlassButton::glassButtonWithTitle(loc("__LIBRARY__"), this);
        m_chordLibraryButton->setAccessibleName(loc("__LIBRARY__"));
        platform::Animator::setOpacity(*m_chordLibraryButton, 0);
        m_chordLibraryButton->hide();
        connect(m_chordLibraryButton, &QAbstractButton::clicked, this,
                &PlayerGlassTray::chordLibraryButtonPressed);
        m_components.emplace_back(m_chordLibraryButton.data());
    }
    return m_chordLibraryButton;
}

void PlayerGlassTray::configureChordDiagrams() {
    setTitle(loc("__CHORD_DIAGRAMS__").toUpper());
    attach(titleLabel());
    attach(chordDiagramSelector());
    attach(chordDiagramSecondarySelector());
    attach(squareButton());
    attach(chordLibraryButton());
    chordDiagramSelected();
}

void PlayerGlassTray::chordDiagramSelected() {
    const int segment = chordDiagramSelector()->selectedSegmentIndex();
    ChordStrip strip = ChordStrip::None;
    setTitle(loc(kindTitle(segment)).toUpper());
    GlassSegmentedControl* second = chordDiagramSecondarySelector();
    foundation::Defaults& defaults = m_services.defaults;
    if (segment >= kGuitar && segment <= kScales) {
        switch (segment) {
            case kGuitar:
            case kUkulele: {
                strip = segment == kGuitar ? ChordStrip::Guitar : ChordStrip::Ukulele;
                second->setItem(0, {{}, IconImages::imageOfLeftHandIcon(), loc("__LEFT__")});
                second->setItem(1, {{}, IconImages::imageOfRightHandIcon(), loc("__RIGHT__")});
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
            default:
                strip = ChordStrip::ChordScales;
                second->setItem(0,
                                {{}, IconImages::imageOfTrebleClefIcon(), loc("__TREBLE_CLEF__")});
                second->setItem(1, {{}, IconImages::imageOfBassClefIcon(), loc("__BASS_CLEF__")});
                second->setSelectedSegmentIndex(
                    defaults.boolForKey(settings::kZvbChordScalesClef.name()) ? 1 : 0);
                break;
        }
        if (m_visible) {
            for (QWidget* widget :
                 {static_cast<QWidget*>(second), static_cast<QWidget*>(chordLibraryButton()),
                  static_cast<QWidget*>(titleLabel())}) {
                fadeTo(widget, 1, kSelectionFadeMs);
            }
            fadeTo(squareButton(), segment == kScales ? 0 : 1, kSelectionFadeMs);
        }
    } else if (m_visible) {
        for (QWidget* widget :
             {static_cast<QWidget*>(squareButton()), static_cast<QWidget*>(second),
              static_cast<QWidget*>(chordLibraryButton())}) {
            fadeTo(widget, 0, kSelectionFadeMs);
        }
    }
    Q_EMIT chordStripChosen(strip);
    second->sizeToFit();
    m_controls.updatedUI();
    setupUIinLandscape(false);
    defaults.setBool(settings::kPlayerGuitarChords.name(), strip == ChordStrip::Guitar);
    defaults.setBool(settings::kPlayerPianoChords.name(), strip == ChordStrip::Piano);
    defaults.setBool(settings::kPlayerUkuleleChords.name(), strip == ChordStrip::Ukulele);
    defaults.setBool(settings::kPlayerChordScales.name(), strip == ChordStrip::ChordScales);
    (void)defaults.synchronize();
}

void PlayerGlassTray::chordDiagramSecondarySelectionMade(int segment) {
    foundation::Defaults& defaults = m_services.defaults;
    const qint64 font = defaults.integerForKey(settings::kSongViewFont.name());
    const ChordStrip strip = m_host.chordStrip();
    if (strip == ChordStrip::Guitar || strip == ChordStrip::Ukulele) {
        defaults.setBool(settings::kGuitarChordsLeftHanded.name(), segment == 0);
        if (font == kSongViewFontGuitar) {
            m_services.events.announceVisualSettingsChanged();
        }
    } else if (strip == ChordStrip::Piano) {
        defaults.setBool(settings::kPlayerPianoChordsTwoHands.name(), segment == 1);
        if (font == kSongViewFontPiano) {
            m_services.events.announceVisualSettingsChanged();
        }
    } else if (strip == ChordStrip::ChordScales) {
        defaults.setBool(settings::kZvbChordScalesClef.name(), segment == 1);
    }
    (void)defaults.synchronize();
}

void PlayerGlassTray::chordLibraryButtonPressed() {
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
    Q_EMIT chordLibraryRequested(library);
    Q_EMIT hideControlsRequested();
}

void PlayerGlassTray::squareButtonPressed() {
    Q_EMIT chartDisplaySettingsRequested();
    Q_EMIT hideControlsRequested();
}

}  // namespace ui::player
