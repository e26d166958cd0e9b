// The mixer page: the three part volumes and the reverb, live on the playing mix and
// saved 0.5 s after the last move; the instrument buttons, the defaults button and the
// embellishment switch, stored by the style's parts.
#include <QLabel>

#include "engine/instrument.h"
#include "engine/settings_store.h"
#include "engine/style_registry.h"
#include "engine/zorvi_pro_style.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "model/text_helpers.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/slider_maps.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace settings = foundation::settings;
using kit::IconImages;

namespace {

constexpr double kMixerSaveSeconds = 0.5;
constexpr int kReverb = 3;
// The engine's part channels of the three volume sliders.
constexpr int kPartTags[3] = {0, 1, 3};

QString percent(float value) {
    return QStringLiteral("%1 %").arg(static_cast<int>(value * 100));
}

QString instrumentName(int id) {
    return foundation::tr(engine::Instrument::nameForInstrument(id));
}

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

GlassSlider* PlayerGlassTray::mixerSlider(int part) {
    if (part < 0 || part > kReverb) {
        return nullptr;
    }
    if (m_mixerSliders[part] == nullptr) {
        GlassSlider* slider = makeSlider();
        m_mixerSliders[part] = slider;
        slider->setAccessibilityIncrementValue(0.1f);
        slider->setShowX(true);
        if (part == kReverb) {
            slider->setText(loc("REVERB"));
            slider->setAccessibleName(loc("REVERB"));
            connect(slider, &GlassSlider::valueChangedByUser, this,
                    &PlayerGlassTray::mixerReverbChanged);
        } else {
            static const char* const kNames[3] = {"__PIANO__", "BASS", "DRUMS"};
            slider->setAccessibleName(
                QStringLiteral("%1 %2").arg(loc(kNames[part]), loc("__VOLUME__")));
            connect(slider, &GlassSlider::valueChangedByUser, this,
                    [this, part](float value) { mixerVolumeChanged(part, value); });
        }
    }
    return m_mixerSliders[part];
}

RoundGlassButton* PlayerGlassTray::mixerButton(int part) {
    if (part < 0 || part > kReverb) {
        return nullptr;
    }
    if (m_mixerButtons[part] == nullptr) {
        const QImage images[4] = {IconImages::imageOfTrebleClefIcon(),
                                  IconImages::imageOfBassClefIcon(), IconImages::imageOfDrumsIcon(),
                                  IconImages::imageOfDefaultMixerIcon()};
        auto* button = RoundGlassButton::glassButtonWithImage(images[part], this);
        m_mixerButtons[part] = button;
        button->resize(52, 52);
        platform::Animator::setOpacity(*button, 0);
        button->hide();
        if (part == kReverb) {
            button->setAccessibleName(loc("__DEFAULT_INSTRUMENTS__"));
            connect(button, &QAbstractButton::clicked, this, &PlayerGlassTray::mixerDefaultValues);
        } else {
            connect(button, &QAbstractButton::clicked, this,
                    [this, part] { mixerInstrumentPressed(part); });
        }
        m_components.push_back(button);
    }
    return m_mixerButtons[part];
}

GlassSwitch* PlayerGlassTray::embellishHarmoniesSwitch() {
    if (m_embellishSwitch == nullptr) {
        m_embellishSwitch = new GlassSwitch(this);
        m_embellishSwitch->setAccessibleName(loc("__EMBELLISH_HARMONIES__"));
        m_embellishSwitch->hide();
        connect(m_embellishSwitch, &QAbstractButton::clicked, this,
                &PlayerGlassTray::embellishHarmoniesSwitchChanged);
        m_components.emplace_back(m_embellishSwitch.data());
    }
    return m_embellishSwitch;
}

QLabel* PlayerGlassTray::embellishHarmoniesLabel() {
    if (m_embellishLabel == nullptr) {
        m_embellishLabel = makeLabel();
        m_embellishLabel->setText(loc("__EMBELLISH_HARMONIES__"));
    }
    return m_embellishLabel;
}

std::unique_ptr<engine::ZorviProStyle> PlayerGlassTray::currentStyleObject() {
    return m_services.styles.create(model::styleAsClassName(m_style), *m_styleSettings);
}

void PlayerGlassTray::configureMixer() {
    for (int part = 0; part <= kReverb; ++part) {
        attach(mixerSlider(part));
    }
    for (int part = 0; part <= kReverb; ++part) {
        attach(mixerButton(part));
    }
    attach(secondaryTextLabel(), 1.0);
    attach(embellishHarmoniesSwitch(), 1.0);
    attach(embellishHarmoniesLabel());
    foundation::Defaults& defaults = m_services.defaults;
    for (int part = 0; part < kReverb; ++part) {
        // A missing value is the registered default, never a silent part.
        const auto value = static_cast<float>(numberSetting(defaults, volumeKey(part)));
        mixerSlider(part)->setValue(value);
        mixerSlider(part)->setAccessibilityValue(percent(value));
    }
    const auto reverb = slider_maps::positionForReverb(
        static_cast<float>(numberSetting(defaults, settings::kPlayerFx)));
    mixerSlider(kReverb)->setValue(reverb);
    mixerSlider(kReverb)->setAccessibilityValue(percent(reverb));
    flashSecondaryText(loc("TAP_BUTTONS_TO_CHOOSE_INSTRUMENT"), 3000);
    updateMixerLabels();
}

void PlayerGlassTray::flashSecondaryText(const QString& text, qint64 fadeMs) {
    secondaryTextLabel()->setText(text);
    platform::Animator::setOpacity(*secondaryTextLabel(), 1);
    fadeTo(secondaryTextLabel(), 0, fadeMs);
}

void PlayerGlassTray::updateMixerLabels() {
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

void PlayerGlassTray::mixerVolumeChanged(int part, float value) {
    m_services.events.announceVolumeChanged(kPartTags[part], value);
    mixerSlider(part)->setAccessibilityValue(percent(value));
    m_services.scheduler.cancel(m_mixerSave);
    m_mixerSave =
        m_services.scheduler.after(kMixerSaveSeconds, this, [this] { saveMixerPersistence(); });
}

void PlayerGlassTray::mixerReverbChanged(float value) {
    m_services.events.announceReverbChanged(slider_maps::reverbForPosition(value));
    mixerSlider(kReverb)->setAccessibilityValue(percent(value));
    m_services.scheduler.cancel(m_mixerSave);
    m_mixerSave =
        m_services.scheduler.after(kMixerSaveSeconds, this, [this] { saveMixerPersistence(); });
}

void PlayerGlassTray::saveMixerPersistence() {
    m_mixerSave = 0;
    foundation::Defaults& defaults = m_services.defaults;
    for (int part = 0; part < kReverb; ++part) {
        defaults.setDouble(volumeKey(part).name(), mixerSlider(part)->value());
    }
    defaults.setDouble(settings::kPlayerFx.name(),
                       slider_maps::reverbForPosition(mixerSlider(kReverb)->value()));
    (void)defaults.synchronize();
}

void PlayerGlassTray::mixerInstrumentPressed(int part) {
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

void PlayerGlassTray::mixerDefaultValues() {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    if (style == nullptr) {
        return;
    }
    if (engine::InstrumentHarmony* harmony = style->harmony()) {
        harmony->resetInstrument();
        harmony->saveUserChoiceEmbellishHarmonies(2);
    }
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

void PlayerGlassTray::embellishHarmoniesSwitchChanged() {
    const std::unique_ptr<engine::ZorviProStyle> style = currentStyleObject();
    if (style != nullptr && style->harmony() != nullptr) {
        style->harmony()->saveUserChoiceEmbellishHarmonies(
            embellishHarmoniesSwitch()->isChecked() ? 0 : 1);
        m_styleSettings->synchronize();
    }
}

}  // namespace ui::player
