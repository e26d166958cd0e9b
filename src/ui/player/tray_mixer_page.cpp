/*
 * Runs the mixer page along two separate paths. Moving a slider announces the new level at once
 * through the app's events and restarts a timer, whose expiry writes the three volumes and the
 * reverb to the defaults together. Pressing an instrument button, the defaults button or the
 * embellishment switch instead builds a short-lived style object over the page's settings store,
 * changes its parts and synchronizes the store, so the choice outlives the object. Widgets are
 * created on first request and then reused, and building the page reloads their values from the
 * stored settings. Part numbers 0 to 2 are instruments and 3 is the reverb, which has no
 * instrument or style part behind it.
 */
#include "ui/player/tray_mixer_page.h"

#include <QLabel>

#include "engine/defaults_settings_store.h"
#include "engine/instrument.h"
#include "engine/settings_store.h"
#include "engine/style_registry.h"
#include "engine/zorvi_pro_style.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "model/text_helpers.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_slider.h"
#include "ui/player/slider_maps.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace settings = foundation::settings;
using kit::IconImages;

namespace {

constexpr double kMixerSaveSeconds = 0.5;
// Serves both as the index of the fourth row and as the number of instrument parts: loops with `<
// kReverb` visit harmony, bass and drums, while loops with `<= kReverb` take in the reverb row
// too.
constexpr int kReverb = 3;
// The engine's part channels of the three volume sliders.
constexpr int kPartTags[3] = {0, 1, 3};

// The cast cuts the fraction off rather than rounding, so 0.756 reads as "75 %".
QString percent(float value) {
    return QStringLiteral("%1 %").arg(static_cast<int>(value * 100));
}

QString instrumentName(int id) {
    return foundation::tr(engine::Instrument::nameForInstrument(id));
}

// Valid for parts 0 to 2. Any other number falls through to the drums setting, so callers must
// keep the reverb index out and use kPlayerFx for it.
const foundation::FloatSetting& volumeKey(int part) {
    switch (part) {
        case 0:
            return settings::kPlayerPianoVolume;
        case 1:
            return settings::kPlayerBassVolume;
        default:
            return settings::kPlayerDrumsVolume;
    }
}

// May return null, which callers check before using the part. As in volumeKey, the default case
// answers with the drums, so the reverb index must not be passed.
engine::Instrument* partOf(engine::ZorviProStyle& style, int part) {
    switch (part) {
        case 0:
            return style.harmony();
        case 1:
            return style.bass();
        default:
            return style.drums();
    }
}

}  // namespace

// The style settings are laid over the same defaults that hold the volumes. One store lives as
// long as the page, so the styles created for separate presses all read and write through it.
TrayMixerPage::TrayMixerPage(TrayPageFrame& frame)
    : m_frame(frame),
      m_title(frame),
      m_styleSettings(std::make_unique<engine::DefaultsSettingsStore>(frame.services().defaults)) {}

// Withdraws a waiting save, whose callback would call into this page. The destructor is defined
// here because the header only forward-declares SettingsStore, and the unique_ptr needs the
// complete type to delete it.
TrayMixerPage::~TrayMixerPage() {
    m_frame.services().scheduler.cancel(m_mixerSave);
}

// Returns null outside 0 to 3. The QPointer turns null when its slider is destroyed, so the next
// call makes and connects a new one.
GlassSlider* TrayMixerPage::mixerSlider(int part) {
    if (part < 0 || part > kReverb) {
        return nullptr;
    }
    if (m_mixerSliders[part] == nullptr) {
        GlassSlider* slider = m_frame.makeSlider();
        m_mixerSliders[part] = slider;
        slider->setAccessibilityIncrementValue(0.1f);
        slider->setShowX(true);
        if (part == kReverb) {
            slider->setText(loc("REVERB"));
            slider->setAccessibleName(loc("REVERB"));
            connect(slider, &GlassSlider::valueChangedByUser, this,
                    &TrayMixerPage::mixerReverbChanged);
        } else {
            // Three names are enough, as the reverb has taken the other branch.
            static const char* const kNames[3] = {"__PIANO__", "BASS", "DRUMS"};
            slider->setAccessibleName(
                QStringLiteral("%1 %2").arg(loc(kNames[part]), loc("__VOLUME__")));
            // The part is captured by value because the lambda outlives this call; it tells the
            // shared handler which slider moved.
            connect(slider, &GlassSlider::valueChangedByUser, this,
                    [this, part](float value) { mixerVolumeChanged(part, value); });
        }
    }
    return m_mixerSliders[part];
}

RoundGlassButton* TrayMixerPage::mixerButton(int part) {
    if (part < 0 || part > kReverb) {
        return nullptr;
    }
    // The four images are in part order, with the defaults icon in the reverb's place. That fourth
    // button restores the default instruments and has nothing to do with the reverb level.
    if (m_mixerButtons[part] == nullptr) {
        const QImage images[4] = {IconImages::imageOfTrebleClefIcon(),
                                  IconImages::imageOfBassClefIcon(), IconImages::imageOfDrumsIcon(),
                                  IconImages::imageOfDefaultMixerIcon()};
        auto* button = RoundGlassButton::glassButtonWithImage(images[part], &m_frame.surface());
        m_mixerButtons[part] = button;
        button->resize(52, 52);
        if (part == kReverb) {
            button->setAccessibleName(loc("__DEFAULT_INSTRUMENTS__"));
            connect(button, &QAbstractButton::clicked, this, &TrayMixerPage::mixerDefaultValues);
        } else {
            connect(button, &QAbstractButton::clicked, this,
                    [this, part] { mixerInstrumentPressed(part); });
        }
        m_frame.addComponent(*button);
    }
    return m_mixerButtons[part];
}

// Listens to clicked, which Qt emits for a user's press but not for setChecked. The page can
// therefore show the stored state without writing it back as a user's choice.
GlassSwitch* TrayMixerPage::embellishHarmoniesSwitch() {
    if (m_embellishSwitch == nullptr) {
        m_embellishSwitch = new GlassSwitch(&m_frame.surface());
        m_embellishSwitch->setAccessibleName(loc("__EMBELLISH_HARMONIES__"));
        connect(m_embellishSwitch, &QAbstractButton::clicked, this,
                &TrayMixerPage::embellishHarmoniesSwitchChanged);
        m_frame.addComponent(*m_embellishSwitch);
    }
    return m_embellishSwitch;
}

QLabel* TrayMixerPage::embellishHarmoniesLabel() {
    if (m_embellishLabel == nullptr) {
        m_embellishLabel = m_frame.makeLabel();
        m_embellishLabel->setText(loc("__EMBELLISH_HARMONIES__"));
    }
    return m_embellishLabel;
}

// Builds a new object for the frame's current style on each call, and the caller owns it. The
// result can be null, so callers test it first. Changes made through it last only by way of
// m_styleSettings.
std::unique_ptr<engine::ZorviProStyle> TrayMixerPage::currentStyleObject() {
    return m_frame.services().styles.create(model::styleAsClassName(m_frame.style()),
                                            *m_styleSettings);
}

// The fast-setting flag is ignored, since allowsFastSetting does not admit the mixer page. Stored
// levels are put on the sliders before updateMixerLabels adds the instrument names and the switch
// state.
void TrayMixerPage::build(bool) {
    m_title.setText(loc("__MIXER__").toUpper());
    m_frame.attach(m_title.label());
    m_frame.attach(countInButton());
    for (int part = 0; part <= kReverb; ++part) {
        m_frame.attach(mixerSlider(part));
    }
    for (int part = 0; part <= kReverb; ++part) {
        m_frame.attach(mixerButton(part));
    }
    m_frame.attach(hint(), 1.0);
    m_frame.attach(embellishHarmoniesSwitch(), 1.0);
    m_frame.attach(embellishHarmoniesLabel());
    foundation::Defaults& defaults = m_frame.services().defaults;
    for (int part = 0; part < kReverb; ++part) {
        // A missing value is the registered default, never a silent part.
        const auto value = static_cast<float>(numberSetting(defaults, volumeKey(part)));
        mixerSlider(part)->setValue(value);
        mixerSlider(part)->setAccessibilityValue(percent(value));
    }
    // The setting holds a reverb amount, not a slider position, so it is mapped here and mapped
    // back on saving. The volumes need no such step: their slider value is the stored value.
    const auto reverb = slider_maps::positionForReverb(
        static_cast<float>(numberSetting(defaults, settings::kPlayerFx)));
    mixerSlider(kReverb)->setValue(reverb);
    mixerSlider(kReverb)->setAccessibilityValue(percent(reverb));
    flashSecondaryText(loc("TAP_BUTTONS_TO_CHOOSE_INSTRUMENT"), 3000);
    updateMixerLabels();
}

// The hint is left out because flashSecondaryText hands its fade to the frame separately.
QList<TrayFade> TrayMixerPage::fadeTargets() {
    QList<TrayFade> targets{{countInButton()}, {m_title.label()}};
    for (int part = 0; part <= kReverb; ++part) {
        targets.append({mixerSlider(part)});
        targets.append({mixerButton(part)});
    }
    targets.append({embellishHarmoniesSwitch()});
    targets.append({embellishHarmoniesLabel()});
    return targets;
}

QLabel* TrayMixerPage::hint() {
    return madeOnce(m_hint, [this] { return m_frame.makeHint(); });
}

RoundGlassButton* TrayMixerPage::countInButton() {
    return madeOnce(m_countInButton, [this] { return m_frame.makeCountInButton(); });
}

void TrayMixerPage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    placeHint(layout, *hint());
    placeCountInButton(layout, *countInButton());
    for (int part = 0; part <= kReverb; ++part) {
        // Rows are 65 apart: part 2 has its slider at y 200, and its button is centred at 222,
        // half of the slider's 44 height further down. The embellishment row keeps the same
        // alignment, 330 and 352.
        const int y = 70 + 65 * part;
        layout.place(*mixerSlider(part), 20, y, 295, 44);
        layout.centre(*mixerButton(part), 342, y + 22);
    }
    layout.place(*embellishHarmoniesLabel(), 20, 330, 295, 44);
    layout.centre(*embellishHarmoniesSwitch(), 335, 352);
}

void TrayMixerPage::flashSecondaryText(const QString& text, qint64 fadeMs) {
    QLabel* line = hint();
    line->setText(text);
    m_frame.flash(line, fadeMs);
}

// Reads the names back from a fresh style. Without a style or a part the name is empty, and
// without a harmony part the switch is off.
void TrayMixerPage::updateMixerLabels() {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    for (int part = 0; part < kReverb; ++part) {
        engine::Instrument* instrument = style ? partOf(*style, part) : nullptr;
        const QString name =
            instrument ? instrumentName(instrument->currentInstrument()) : QString();
        mixerSlider(part)->setText(name);
        mixerButton(part)->setAccessibleName(name);
    }
    mixerButton(kReverb)->setAccessibleName(loc("__DEFAULT_INSTRUMENTS__"));
    embellishHarmoniesSwitch()->setChecked(style && style->harmony() &&
                                           style->harmony()->embellishHarmonies());
}

// The engine's tag differs from the part number for the drums: part 2 is announced as channel 3,
// which on this page is the reverb's index.
void TrayMixerPage::mixerVolumeChanged(int part, float value) {
    m_frame.services().events.announceVolumeChanged(kPartTags[part], value);
    mixerSlider(part)->setAccessibilityValue(percent(value));
    scheduleMixerSave();
}

// The event carries the mapped reverb amount, while the spoken percentage follows the slider's
// position.
void TrayMixerPage::mixerReverbChanged(float value) {
    m_frame.services().events.announceReverbChanged(slider_maps::reverbForPosition(value));
    mixerSlider(kReverb)->setAccessibilityValue(percent(value));
    scheduleMixerSave();
}

// Each move cancels the waiting save and starts the delay again, so a drag ends in one write.
// Moves at 0.0, 0.3 and 0.6 s lead to a single save at about 1.1 s.
void TrayMixerPage::scheduleMixerSave() {
    platform::Scheduler& scheduler = m_frame.services().scheduler;
    scheduler.cancel(m_mixerSave);
    m_mixerSave = scheduler.after(kMixerSaveSeconds, this, [this] { saveMixerPersistence(); });
}

void TrayMixerPage::saveMixerPersistence() {
    // The timer has fired, so its id is forgotten and a later cancel cannot refer to it.
    m_mixerSave = 0;
    foundation::Defaults& defaults = m_frame.services().defaults;
    // Reads the sliders as they stand now and writes all levels, whichever one was moved.
    for (int part = 0; part < kReverb; ++part) {
        defaults.setDouble(volumeKey(part).name(), mixerSlider(part)->value());
    }
    defaults.setDouble(settings::kPlayerFx.name(),
                       slider_maps::reverbForPosition(mixerSlider(kReverb)->value()));
    (void)defaults.synchronize();
}

// Advances the part to its next available instrument. The store is synchronized before the signal
// goes out, so a listener that reads the settings finds the new choice.
void TrayMixerPage::mixerInstrumentPressed(int part) {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    engine::Instrument* instrument = style ? partOf(*style, part) : nullptr;
    if (instrument == nullptr) {
        return;
    }
    const int next = instrument->nextAvailableInstrument();
    m_styleSettings->synchronize();
    mixerSlider(part)->setText(instrumentName(next));
    mixerButton(part)->setAccessibleName(instrumentName(instrument->currentInstrument()));
    Q_EMIT soundSettingsChanged();
}

// Resets the instruments and the embellishment choice; the volumes and the reverb stay as they
// are. Does nothing without a style.
void TrayMixerPage::mixerDefaultValues() {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    if (style == nullptr) {
        return;
    }
    if (engine::InstrumentHarmony* harmony = style->harmony()) {
        harmony->resetInstrument();
        // The switch itself stores 0 for on and 1 for off. This third value is written only here,
        // and the switch then shows whatever the harmony part reports for it.
        harmony->saveUserChoiceEmbellishHarmonies(2);
    }
    // Starts at 1 because the harmony was reset above along with its embellishment choice.
    for (int part = 1; part < kReverb; ++part) {
        if (engine::Instrument* instrument = partOf(*style, part)) {
            instrument->resetInstrument();
        }
    }
    m_styleSettings->synchronize();
    for (int part = 0; part < kReverb; ++part) {
        engine::Instrument* instrument = partOf(*style, part);
        mixerSlider(part)->setText(instrument ? instrumentName(instrument->currentInstrument())
                                              : QString());
    }
    embellishHarmoniesSwitch()->setChecked(style->harmony() &&
                                           style->harmony()->embellishHarmonies());
    flashSecondaryText(loc("__DEFAULT_INSTRUMENTS__"), 2000);
    Q_EMIT soundSettingsChanged();
}

// Stores 0 when the switch is on and 1 when it is off, the reverse of the usual boolean order.
// Without a style or a harmony part nothing is stored.
void TrayMixerPage::embellishHarmoniesSwitchChanged() {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    if (style != nullptr && style->harmony() != nullptr) {
        style->harmony()->saveUserChoiceEmbellishHarmonies(
            embellishHarmoniesSwitch()->isChecked() ? 0 : 1);
        m_styleSettings->synchronize();
    }
}

}  // namespace ui::player
