/*
 * Lets the user choose two practice steps, each with a slider and a label above it, and keeps them
 * in Defaults. A slider position is mapped to a whole step; the matching change handler writes the
 * label and the accessibility text, then stores the step and informs the controls and listeners if
 * it differs from the stored one. Opening the page sends the stored steps through the same
 * handlers. A step below 1 means off and is kept as an absent key.
 */
#include "ui/player/tray_practice_page.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/slider_maps.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace maps = slider_maps;
namespace settings = foundation::settings;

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

// The handlers store steps as decimal text, so this relies on integerForKey() reading a number
// from text and 0 from a removed key. The unchanged-step tests below depend on both.
int storedStep(const foundation::Defaults& defaults, const foundation::NumberSetting& key) {
    return static_cast<int>(defaults.integerForKey(key.name()));
}

}  // namespace

TrayPracticePage::TrayPracticePage(TrayPageFrame& frame) : m_frame(frame), m_title(frame) {}

TrayPracticePage::~TrayPracticePage() = default;

GlassSlider* TrayPracticePage::tempoPracticeSlider() {
    // The QPointer turns null if the slider is destroyed, and the next call would then make and
    // connect a new one.
    if (m_tempoPracticeSlider == nullptr) {
        m_tempoPracticeSlider = m_frame.makeSlider();
        m_tempoPracticeSlider->setAccessibleName(loc("__PRACTICE__") + QStringLiteral(" ") +
                                                 loc("__TEMPO__"));
        // Nothing here moves the knob: during a drag only the label and the stored step follow the
        // position.
        connect(m_tempoPracticeSlider, &GlassSlider::valueChangedByUser, this, [this](float value) {
            tempoPracticeSliderChanged(maps::practiceTempoStepForPosition(value));
        });
        // Let go, the knob snaps to the chosen step.
        connect(m_tempoPracticeSlider, &GlassSlider::released, this, [this] {
            // The stored step is read instead of the slider's value, so a knob left between two
            // steps lands on the one its label names. The change handler has to store before the
            // release arrives.
            m_tempoPracticeSlider->setValue(maps::positionForPracticeTempoStep(
                storedStep(m_frame.services().defaults, settings::kPrefsPlayerPracticeSpeed)));
        });
    }
    return m_tempoPracticeSlider;
}

GlassSlider* TrayPracticePage::keyPracticeSlider() {
    if (m_keyPracticeSlider == nullptr) {
        m_keyPracticeSlider = m_frame.makeSlider();
        m_keyPracticeSlider->setAccessibleName(loc("__PRACTICE__") + QStringLiteral(" ") +
                                               loc("__TRANSPOSITION__"));
        connect(m_keyPracticeSlider, &GlassSlider::valueChangedByUser, this, [this](float value) {
            keyPracticeSliderChanged(maps::practiceKeyStepForPosition(value));
        });
        connect(m_keyPracticeSlider, &GlassSlider::released, this, [this] {
            m_keyPracticeSlider->setValue(maps::positionForPracticeKeyStep(
                storedStep(m_frame.services().defaults, settings::kPrefsPlayerPracticeKeys)));
        });
    }
    return m_keyPracticeSlider;
}

QLabel* TrayPracticePage::tempoPracticeValueLabel() {
    if (m_tempoPracticeValueLabel == nullptr) {
        m_tempoPracticeValueLabel = m_frame.makeLabel();
        m_tempoPracticeValueLabel->setWordWrap(true);
        // This size lasts until layOut() gives the label 324 x 40 design points.
        m_tempoPracticeValueLabel->resize(230, 22);
    }
    return m_tempoPracticeValueLabel;
}

QLabel* TrayPracticePage::keyPracticeValueLabel() {
    if (m_keyPracticeValueLabel == nullptr) {
        m_keyPracticeValueLabel = m_frame.makeLabel();
        m_keyPracticeValueLabel->setWordWrap(true);
        m_keyPracticeValueLabel->resize(230, 22);
    }
    return m_keyPracticeValueLabel;
}

void TrayPracticePage::build(bool) {
    m_title.setText(loc("__PRACTICE__").toUpper());
    m_frame.attach(m_title.label());
    m_frame.attach(tempoPracticeValueLabel());
    m_frame.attach(tempoPracticeSlider());
    tempoPracticeSlider()->setText(loc("__TEMPO__"));
    tempoPracticeSlider()->setShowX(true);
    m_frame.attach(keyPracticeValueLabel());
    m_frame.attach(keyPracticeSlider());
    keyPracticeSlider()->setText(loc("__TRANSPOSITION__"));
    keyPracticeSlider()->setShowX(true);
    keyPracticeSlider()->setAccessibilityIncrementValue(0.1f);
    // The stored steps, rounded back from their positions: opening the page only fills
    // the labels and never rewrites a step.
    const foundation::Defaults& defaults = m_frame.services().defaults;
    const int tempoStep = storedStep(defaults, settings::kPrefsPlayerPracticeSpeed);
    tempoPracticeSlider()->setValue(maps::positionForPracticeTempoStep(tempoStep));
    // Rounding is needed because the position is a float: a step of 7 may come back as 6.9999995,
    // which a plain cast would cut to 6, and the handler would then store 6.
    tempoPracticeSliderChanged(static_cast<int>(
        std::lround(tempoPracticeSlider()->value() * maps::kMaxPracticeTempoStep)));
    const int keyStep = storedStep(defaults, settings::kPrefsPlayerPracticeKeys);
    keyPracticeSlider()->setValue(maps::positionForPracticeKeyStep(keyStep));
    // With the step unchanged the handler returns early, so opening the page does not announce a
    // practice mode change.
    keyPracticeSliderChanged(
        static_cast<int>(std::lround(keyPracticeSlider()->value() * maps::kMaxPracticeKeyStep)));
}

QList<TrayFade> TrayPracticePage::fadeTargets() {
    // Each entry takes the default alpha of TrayFade, 1, and so ends fully opaque.
    return {{m_title.label()},
            {tempoPracticeValueLabel()},
            {tempoPracticeSlider()},
            {keyPracticeValueLabel()},
            {keyPracticeSlider()}};
}

void TrayPracticePage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    // Each label ends where its slider begins (80 + 40 = 120), and the key pair repeats the tempo
    // pair 120 points lower. This may be the first use of these widgets, as pages are laid out
    // before they are shown too.
    layout.place(*tempoPracticeValueLabel(), 30, 80, 324, 40);
    layout.place(*tempoPracticeSlider(), 30, 120, 324, 50);
    layout.place(*keyPracticeValueLabel(), 30, 200, 324, 40);
    layout.place(*keyPracticeSlider(), 30, 240, 324, 50);
}

void TrayPracticePage::tempoPracticeSliderChanged(int step) {
    // The step is only printed here, not used as an index, so it is not clamped as the key step
    // is. A step of 5 reads "+ 5 BPM".
    const QString text = step < 1 ? loc("__OFF__") : QStringLiteral("+ %1 BPM").arg(step);
    tempoPracticeValueLabel()->setText(text);
    tempoPracticeSlider()->setAccessibilityValue(text);
    foundation::Defaults& defaults = m_frame.services().defaults;
    // The texts are set before this test because build() needs them even when nothing changed.
    // During a drag many positions give the same step, and only the first of them gets past here.
    if (step == storedStep(defaults, settings::kPrefsPlayerPracticeSpeed)) {
        return;
    }
    if (step < 1) {
        defaults.removeObject(settings::kPrefsPlayerPracticeSpeed.name());
    } else {
        defaults.setString(settings::kPrefsPlayerPracticeSpeed.name(), QString::number(step));
    }
    // The step is stored first, so the controls and the listeners read the new one.
    m_frame.controls().updatedUI();
    Q_EMIT soundSettingsChanged();
}

void TrayPracticePage::keyPracticeSliderChanged(int step) {
    // The clamped step indexes kKeyStepLabels directly, so the table needs an entry for each step
    // up to kMaxPracticeKeyStep.
    step = std::clamp(step, 0, maps::kMaxPracticeKeyStep);
    // Steps from 7 on are shown as the shorter way down the octave: 7 reads as minus 5 (7 - 12)
    // and 11 as minus 1, while 6 is still +6. Entry 0 is an empty placeholder, as off has its own
    // text.
    const QString text = step < 1 ? loc("__OFF__") : kKeyStepLabels[step];
    keyPracticeValueLabel()->setText(text);
    keyPracticeSlider()->setAccessibilityValue(text);
    foundation::Defaults& defaults = m_frame.services().defaults;
    if (step == storedStep(defaults, settings::kPrefsPlayerPracticeKeys)) {
        return;
    }
    if (step < 1) {
        defaults.removeObject(settings::kPrefsPlayerPracticeKeys.name());
        Q_EMIT practiceModeChanged(false);
    } else {
        defaults.setString(settings::kPrefsPlayerPracticeKeys.name(), QString::number(step));
        // Sent for each new step above off, so going from 2 to 3 sends true a second time.
        Q_EMIT practiceModeChanged(true);
    }
    m_frame.controls().updatedUI();
    Q_EMIT soundSettingsChanged();
}

}  // namespace ui::player
