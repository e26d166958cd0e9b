// The practice page (tempo and key steps from one repeat to the next) and the count-in
// and click page (count-in bars, click volume, the two click sounds with a preview).
#include <QLabel>

#include <cmath>

#include "engine/instrument.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "model/catalogues.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/player/click_preview.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/slider_maps.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace maps = slider_maps;
namespace settings = foundation::settings;
using kit::IconImages;

namespace {

// The practice key labels by step; the minus is an en dash.
const QStringList kKeyStepLabels{
    QString(),
    QStringLiteral("+1  (\u2191\u00BD)"),
    QStringLiteral("+2  (\u21912nd)"),
    QStringLiteral("+3  (\u2191m3)"),
    QStringLiteral("+4  (\u2191M3)"),
    QStringLiteral("+5  (\u21914th)"),
    QStringLiteral("+6  (\u2191#4th)"),
    QStringLiteral("\u20135  (\u21934th)"),
    QStringLiteral("\u20134  (\u2193M3rd)"),
    QStringLiteral("\u20133  (\u2193m3rd)"),
    QStringLiteral("\u20132  (\u21932nd)"),
    QStringLiteral("\u20131  (\u2193\u00BD)"),
};

// "COUNT_IN_BARS" by segment: "0" none (3), one bar (0), two (1), automatic (2).
constexpr int kCountInBarsForSegment[4] = {3, 0, 1, 2};
constexpr int kDefaultCountInBars = 2;
constexpr int kDefaultClicks[2] = {900, 901};

int storedStep(const foundation::Defaults& defaults, const foundation::NumberSetting& key) {
    return static_cast<int>(defaults.integerForKey(key.name()));
}

}  // namespace

GlassSlider* PlayerGlassTray::tempoPracticeSlider() {
    if (m_tempoPracticeSlider == nullptr) {
        m_tempoPracticeSlider = makeSlider();
        m_tempoPracticeSlider->setAccessibleName(loc("__PRACTICE__") + QStringLiteral(" ") +
                                                 loc("__TEMPO__"));
        connect(m_tempoPracticeSlider, &GlassSlider::valueChangedByUser, this, [this](float value) {
            tempoPracticeSliderChanged(maps::practiceTempoStepForPosition(value));
        });
        // Let go, the knob snaps to the chosen step.
        connect(m_tempoPracticeSlider, &GlassSlider::released, this, [this] {
            m_tempoPracticeSlider->setValue(maps::positionForPracticeTempoStep(
                storedStep(m_services.defaults, settings::kPrefsPlayerPracticeSpeed)));
        });
    }
    return m_tempoPracticeSlider;
}

GlassSlider* PlayerGlassTray::keyPracticeSlider() {
    if (m_keyPracticeSlider == nullptr) {
        m_keyPracticeSlider = makeSlider();
        m_keyPracticeSlider->setAccessibleName(loc("__PRACTICE__") + QStringLiteral(" ") +
                                               loc("__TRANSPOSITION__"));
        connect(m_keyPracticeSlider, &GlassSlider::valueChangedByUser, this, [this](float value) {
            keyPracticeSliderChanged(maps::practiceKeyStepForPosition(value));
        });
        connect(m_keyPracticeSlider, &GlassSlider::released, this, [this] {
            m_keyPracticeSlider->setValue(maps::positionForPracticeKeyStep(
                storedStep(m_services.defaults, settings::kPrefsPlayerPracticeKeys)));
        });
    }
    return m_keyPracticeSlider;
}

QLabel* PlayerGlassTray::tempoPracticeValueLabel() {
    if (m_tempoPracticeValueLabel == nullptr) {
        m_tempoPracticeValueLabel = makeLabel();
        m_tempoPracticeValueLabel->setWordWrap(true);
        m_tempoPracticeValueLabel->resize(230, 22);
    }
    return m_tempoPracticeValueLabel;
}

QLabel* PlayerGlassTray::keyPracticeValueLabel() {
    if (m_keyPracticeValueLabel == nullptr) {
        m_keyPracticeValueLabel = makeLabel();
        m_keyPracticeValueLabel->setWordWrap(true);
        m_keyPracticeValueLabel->resize(230, 22);
    }
    return m_keyPracticeValueLabel;
}

void PlayerGlassTray::configurePractice() {
    setTitle(pageTitle(TrayPage::Practice));
    attach(titleLabel());
    attach(tempoPracticeValueLabel());
    attach(tempoPracticeSlider());
    tempoPracticeSlider()->setText(loc("__TEMPO__"));
    tempoPracticeSlider()->setShowX(true);
    attach(keyPracticeValueLabel());
    attach(keyPracticeSlider());
    keyPracticeSlider()->setText(loc("__TRANSPOSITION__"));
    keyPracticeSlider()->setShowX(true);
    keyPracticeSlider()->setAccessibilityIncrementValue(0.1f);
    // The stored steps, rounded back from their positions: opening the page only fills
    // the labels and never rewrites a step.
    const int tempoStep = storedStep(m_services.defaults, settings::kPrefsPlayerPracticeSpeed);
    tempoPracticeSlider()->setValue(maps::positionForPracticeTempoStep(tempoStep));
    tempoPracticeSliderChanged(static_cast<int>(
        std::lround(tempoPracticeSlider()->value() * maps::kMaxPracticeTempoStep)));
    const int keyStep = storedStep(m_services.defaults, settings::kPrefsPlayerPracticeKeys);
    keyPracticeSlider()->setValue(maps::positionForPracticeKeyStep(keyStep));
    keyPracticeSliderChanged(
        static_cast<int>(std::lround(keyPracticeSlider()->value() * maps::kMaxPracticeKeyStep)));
}

void PlayerGlassTray::tempoPracticeSliderChanged(int step) {
    const QString text = step < 1 ? loc("__OFF__") : QStringLiteral("+ %1 BPM").arg(step);
    tempoPracticeValueLabel()->setText(text);
    tempoPracticeSlider()->setAccessibilityValue(text);
    foundation::Defaults& defaults = m_services.defaults;
    if (step == storedStep(defaults, settings::kPrefsPlayerPracticeSpeed)) {
        return;
    }
    if (step < 1) {
        defaults.removeObject(settings::kPrefsPlayerPracticeSpeed.name());
    } else {
        defaults.setString(settings::kPrefsPlayerPracticeSpeed.name(), QString::number(step));
    }
    m_controls.updatedUI();
    Q_EMIT soundSettingsChanged();
}

void PlayerGlassTray::keyPracticeSliderChanged(int step) {
    step = std::clamp(step, 0, maps::kMaxPracticeKeyStep);
    const QString text = step < 1 ? loc("__OFF__") : kKeyStepLabels[step];
    keyPracticeValueLabel()->setText(text);
    keyPracticeSlider()->setAccessibilityValue(text);
    foundation::Defaults& defaults = m_services.defaults;
    if (step == storedStep(defaults, settings::kPrefsPlayerPracticeKeys)) {
        return;
    }
    if (step < 1) {
        defaults.removeObject(settings::kPrefsPlayerPracticeKeys.name());
        Q_EMIT practiceModeChanged(false);
    } else {
        defaults.setString(settings::kPrefsPlayerPracticeKeys.name(), QString::number(step));
        Q_EMIT practiceModeChanged(true);
    }
    m_controls.updatedUI();
    Q_EMIT soundSettingsChanged();
}

QLabel* PlayerGlassTray::countInMeasuresLabel() {
    if (m_countInMeasuresLabel == nullptr) {
        m_countInMeasuresLabel = makeLabel();
        m_countInMeasuresLabel->resize(300, 30);
        m_countInMeasuresLabel->setText(loc("COUNT_IN_MEASURES"));
    }
    return m_countInMeasuresLabel;
}

GlassSegmentedControl* PlayerGlassTray::countInMeasuresSelector() {
    if (m_countInMeasuresSelector == nullptr) {
        m_countInMeasuresSelector = new GlassSegmentedControl({{QStringLiteral("0"), {}, {}},
                                                               {QStringLiteral("1"), {}, {}},
                                                               {QStringLiteral("2"), {}, {}},
                                                               {loc("__AUTO__"), {}, {}}},
                                                              this);
        m_countInMeasuresSelector->setAccessibleName(loc("COUNT_IN_MEASURES"));
        platform::Animator::setOpacity(*m_countInMeasuresSelector, 0);
        m_countInMeasuresSelector->hide();
        connect(m_countInMeasuresSelector, &GlassSegmentedControl::valueChanged, this,
                &PlayerGlassTray::countInMeasuresSelected);
        m_components.emplace_back(m_countInMeasuresSelector.data());
    }
    return m_countInMeasuresSelector;
}

RoundGlassButton* PlayerGlassTray::clickButton(int which) {
    const int index = which == 1 ? 0 : 1;
    if (m_clickButtons[index] == nullptr) {
        auto* button = RoundGlassButton::glassButtonWithImage(
            index == 0 ? IconImages::imageOfMetronomeIcon()
                       : IconImages::imageOfMetronomeIconFlipped(),
            this);
        m_clickButtons[index] = button;
        button->resize(52, 52);
        button->setAccessibleName(QStringLiteral("%1 %2").arg(loc("__CLICK__")).arg(index + 1));
        platform::Animator::setOpacity(*button, 0);
        button->hide();
        connect(button, &QAbstractButton::clicked, this,
                [this, index] { clickButtonPressed(index + 1); });
        m_components.push_back(button);
    }
    return m_clickButtons[index];
}

QString PlayerGlassTray::storedClickKey(int which) const {
    return which == 1 ? settings::kMixerClick1Persistence.name()
                      : settings::kMixerClick2Persistence.name();
}

int PlayerGlassTray::storedClick(int which) {
    const QString key = storedClickKey(which);
    const auto stored = static_cast<int>(m_services.defaults.integerForKey(key));
    if (!model::clickSounds().contains(stored)) {
        // Absent, or an id no click has: the default sound, stored so both agree.
        const int fallback = kDefaultClicks[which == 1 ? 0 : 1];
        m_services.defaults.setInteger(key, fallback);
        (void)m_services.defaults.synchronize();
        return fallback;
    }
    return stored;
}

QLabel* PlayerGlassTray::clickLabel(int which) {
    const int index = which == 1 ? 0 : 1;
    if (m_clickLabels[index] == nullptr) {
        m_clickLabels[index] = makeLabel();
        m_clickLabels[index]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_clickLabels[index]->setText(
        foundation::tr(engine::Instrument::nameForInstrument(storedClick(which))));
    return m_clickLabels[index];
}

void PlayerGlassTray::configureCountIn() {
    setTitle(pageTitle(TrayPage::CountInAndClick));
    attach(titleLabel());
    attach(glassSlider());
    glassSlider()->setText(loc("__VOLUME__"));
    glassSlider()->setAccessibleName(loc("__VOLUME__"));
    glassSlider()->setAccessibilityIncrementValue(0.1f);
    const auto volume =
        static_cast<float>(numberSetting(m_services.defaults, settings::kCountInVolume));
    glassSlider()->setValue(volume);
    glassSlider()->setAccessibilityValue(
        QStringLiteral("%1 %").arg(static_cast<int>(volume * 100)));
    glassSlider()->setShowX(true);
    attach(countInMeasuresLabel());
    attach(countInMeasuresSelector());
    int bars = static_cast<int>(m_services.defaults.integerForKey(settings::kCountInBars.name()));
    if (!m_services.defaults.objectForKey(settings::kCountInBars.name()).isValid() || bars < 0 ||
        bars > 3) {
        bars = kDefaultCountInBars;
    }
    countInMeasuresSelector()->setSelectedSegmentIndex(bars == 3 ? 0 : bars + 1);
    for (int which : {1, 2}) {
        attach(clickButton(which));
        attach(clickLabel(which));
    }
    attach(clickSettingsButton());
    m_controls.deselectAllButtonsAfterDelay(0);
}

void PlayerGlassTray::countInMeasuresSelected(int segment) {
    if (segment < 0 || segment > 3) {
        return;
    }
    m_services.defaults.setInteger(settings::kCountInBars.name(), kCountInBarsForSegment[segment]);
    (void)m_services.defaults.synchronize();
}

void PlayerGlassTray::clickButtonPressed(int which) {
    const QList<int> ids = model::clickSounds();
    const int current = storedClick(which);
    const int next = current < ids.back() ? current + 1 : ids.front();
    m_clickPreview->play(next);
    m_services.defaults.setInteger(storedClickKey(which), next);
    clickLabel(which);
    (void)m_services.defaults.synchronize();
}

void PlayerGlassTray::clickSettingsButtonPressed() {
    if (m_page == TrayPage::CountInAndClick) {
        configureAs(m_previousConfiguration, false);
        m_controls.setButtonActiveForConfiguration(m_previousConfiguration);
        return;
    }
    m_previousConfiguration = m_page;
    configureAs(TrayPage::CountInAndClick, false);
}

}  // namespace ui::player
