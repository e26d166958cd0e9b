// The tempo and repeats pages: the shared slider, plus and minus with their
// auto-repeat, the big value and tap tempo.
#include <QLabel>

#include <algorithm>

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/slider_maps.h"

namespace ui::player {

namespace maps = slider_maps;

constexpr double kRepeatUpSeconds = 0.3;
constexpr double kRepeatDownSeconds = 0.4;
constexpr double kTapResetSeconds = 1.5;

void PlayerGlassTray::setTempo(int bpm) {
    m_tempo = std::clamp(bpm, maps::kMinTempo, maps::kMaxTempo);
    Q_EMIT tempoChosen(m_tempo);
    if (m_page == TrayPage::Tempo) {
        refreshTempoPage();
    }
}

void PlayerGlassTray::setChoruses(int count) {
    m_choruses = std::clamp(count, maps::kMinChoruses, maps::kMaxChoruses);
    Q_EMIT chorusesChosen(m_choruses);
    if (m_page == TrayPage::Repeats) {
        refreshRepeatsPage();
    }
}

void PlayerGlassTray::refreshTempoPage() {
    const QString value = QString::number(m_tempo);
    glassSlider()->setValue(maps::positionForTempo(m_tempo));
    mainBigTextLabel()->setText(value);
    mainBigTextLabel()->setAccessibleName(value);
    for (QWidget* control :
         {static_cast<QWidget*>(plusButton()), static_cast<QWidget*>(minusButton())}) {
        control->setAccessibleDescription(value);
    }
    glassSlider()->setAccessibilityValue(value);
}

void PlayerGlassTray::refreshRepeatsPage() {
    const QString value = QString::number(m_choruses);
    glassSlider()->setValue(maps::positionForChoruses(m_choruses));
    mainBigTextLabel()->setText(value + QLatin1Char('x'));
    mainBigTextLabel()->setAccessibleName(value + QLatin1Char('x'));
    for (QWidget* control :
         {static_cast<QWidget*>(plusButton()), static_cast<QWidget*>(minusButton())}) {
        control->setAccessibleDescription(value);
    }
    glassSlider()->setAccessibilityValue(value);
}

void PlayerGlassTray::hideSlideHelpMessage() {
    if (m_secondaryTextLabel != nullptr) {
        platform::Animator::setOpacity(*m_secondaryTextLabel, 0);
    }
}

void PlayerGlassTray::plusButtonPressed() {
    if (m_page == TrayPage::Transposition) {
        transposeUp();
    } else if (m_page == TrayPage::Tempo && m_tempo < maps::kMaxTempo) {
        setTempo(m_tempo + 1);
        startRepeatTimer(true);
    } else if (m_page == TrayPage::Repeats && m_choruses < maps::kMaxChoruses) {
        setChoruses(m_choruses + 1);
        startRepeatTimer(true);
    }
}

void PlayerGlassTray::minusButtonPressed() {
    if (m_page == TrayPage::Transposition) {
        transposeDown();
    } else if (m_page == TrayPage::Tempo && m_tempo > maps::kMinTempo) {
        setTempo(m_tempo - 1);
        startRepeatTimer(false);
    } else if (m_page == TrayPage::Repeats && m_choruses > maps::kMinChoruses) {
        setChoruses(m_choruses - 1);
        startRepeatTimer(false);
    }
}

void PlayerGlassTray::buttonReleased() {
    stopRepeatTimer();
}

void PlayerGlassTray::startRepeatTimer(bool plus) {
    stopRepeatTimer();
    const double interval = plus ? kRepeatUpSeconds : kRepeatDownSeconds;
    m_repeatTimer = m_services.scheduler.after(interval, this, [this, plus] {
        m_repeatTimer = 0;
        if (plus) {
            repeatPlusButton();
        } else {
            repeatMinusButton();
        }
        startRepeatTimer(plus);
    });
}

void PlayerGlassTray::stopRepeatTimer() {
    m_services.scheduler.cancel(m_repeatTimer);
    m_repeatTimer = 0;
}

void PlayerGlassTray::repeatPlusButton() {
    if (m_page == TrayPage::Tempo && m_tempo < maps::kMaxTempo) {
        const int next = m_tempo + 10;
        setTempo(next - next % 10);
    } else if (m_page == TrayPage::Repeats && m_choruses < maps::kMaxChoruses) {
        const int next = m_choruses + 2;
        setChoruses(next - next % 2);
    }
}

void PlayerGlassTray::repeatMinusButton() {
    if (m_page == TrayPage::Tempo && m_tempo > maps::kMinTempo) {
        const int next = m_tempo - 1;
        setTempo(std::max(maps::kMinTempo, next - next % 10));
    } else if (m_page == TrayPage::Repeats && m_choruses > maps::kMinChoruses) {
        const int next = m_choruses - 1;
        setChoruses(std::max(maps::kMinChoruses, next - next % 2));
    }
}

void PlayerGlassTray::tapTempo() {
    glassIcon()->setPixmap(QPixmap::fromImage(
        m_isFlippedTempoIcon ? kit::IconImages::imageOfMetronomeIconLarge()
                             : kit::IconImages::imageOfMetronomeIconLargeFlipped()));
    m_isFlippedTempoIcon = !m_isFlippedTempoIcon;
    const qint64 now = m_services.scheduler.clock().nowMs();
    if (!m_previousTap || !m_prePreviousTap || !m_prePrePreviousTap) {
        // Fewer than four taps give fewer than three intervals: nothing to measure yet.
        m_prePrePreviousTap = m_prePreviousTap;
        m_prePreviousTap = m_previousTap;
        m_previousTap = now;
        flashTapMessage();
        return;
    }
    const qint64 i1 = now - *m_previousTap;
    const qint64 i2 = *m_previousTap - *m_prePreviousTap;
    const qint64 i3 = *m_prePreviousTap - *m_prePrePreviousTap;
    m_prePrePreviousTap = m_prePreviousTap;
    m_prePreviousTap = m_previousTap;
    m_previousTap = now;
    m_services.scheduler.cancel(m_resetTapTimer);
    m_resetTapTimer =
        m_services.scheduler.after(kTapResetSeconds, this, [this] { resetTapDates(); });
    const qint64 average = (i1 + i2 + i3) / 3;
    // Taps faster than a millisecond apart cannot come from a finger: the fastest tempo.
    const qint64 tapped =
        average > 0 ? std::clamp<qint64>(60000 / average, maps::kMinTempo, maps::kMaxTempo)
                    : maps::kMaxTempo;
    setTempo(static_cast<int>((m_tempo + 2 * tapped) / 3));
}

void PlayerGlassTray::flashTapMessage() {
    m_services.scheduler.cancel(m_resetTapTimer);
    m_resetTapTimer =
        m_services.scheduler.after(kTapResetSeconds, this, [this] { resetTapDates(); });
    platform::Animator::setOpacity(*secondaryTextLabel(), 1);
    fadeTo(secondaryTextLabel(), 0, static_cast<qint64>(kTapResetSeconds * 1000));
}

void PlayerGlassTray::resetTapDates() {
    m_resetTapTimer = 0;
    m_previousTap.reset();
    m_prePreviousTap.reset();
    m_prePrePreviousTap.reset();
}

}  // namespace ui::player
