/*
 * Runs the tempo page and the repeats page with one set of widgets, asking shownPage() which value
 * is meant. Slider moves, button presses and their repeats, arrow keys and taps all end in
 * chooseTempo() or chooseChoruses(), which clamp and keep the value, refresh the page and emit the
 * choice. setTempo() and setChoruses() do the same without the signal. One timer repeats a held
 * button and another ends a run of taps; an id of 0 means that none is pending.
 */
#include "ui/player/tray_tempo_page.h"

#include <QLabel>

#include <algorithm>

#include "foundation/clock.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_icon.h"
#include "ui/player/glass_slider.h"
#include "ui/player/slider_maps.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace maps = slider_maps;
using kit::IconImages;

namespace {

// Each is both the wait before the first repeat and the time between repeats, so holding minus
// runs slower than holding plus.
constexpr double kRepeatUpSeconds = 0.3;
constexpr double kRepeatDownSeconds = 0.4;
// Counted from the latest tap. A gap of 1500 ms is 60000 / 1500 = 40 BPM, so slower beats cannot
// be tapped: the run is forgotten between two taps.
constexpr double kTapResetSeconds = 1.5;

}  // namespace

TrayTempoPage::TrayTempoPage(TrayPageFrame& frame)
    : m_frame(frame),
      m_title(frame),
      m_steps(frame, *this,
              {[this] { plusPressed(); }, [this] { minusPressed(); },
               [this] { plusMinusReleased(); }}) {}

TrayTempoPage::~TrayTempoPage() {
    // The callbacks of both timers use this page, so they are cancelled before it goes. An id may
    // be 0 here, which cancel() has to accept.
    for (const quint64 id : {m_repeatTimer, m_resetTapTimer}) {
        m_frame.services().scheduler.cancel(id);
    }
}

void TrayTempoPage::setTempo(int bpm) {
    // Callers may pass a value beyond the limits, as stepByKey() and repeatPlusButton() do, and
    // leave the cut to this clamp.
    m_tempo = std::clamp(bpm, maps::kMinTempo, maps::kMaxTempo);
    // The slider and the big value also serve the repeats page, so a tempo that arrives while that
    // page shows must not be written into them. build() fills them in later.
    if (shownPage() == TrayPage::Tempo) {
        refreshTempoPage();
    }
}

void TrayTempoPage::setChoruses(int count) {
    m_choruses = std::clamp(count, maps::kMinChoruses, maps::kMaxChoruses);
    if (shownPage() == TrayPage::Repeats) {
        refreshRepeatsPage();
    }
}

void TrayTempoPage::chooseTempo(int bpm) {
    setTempo(bpm);
    // Sends the clamped value, and sends it even when it equals the one before.
    Q_EMIT tempoChosen(m_tempo);
}

void TrayTempoPage::chooseChoruses(int count) {
    setChoruses(count);
    Q_EMIT chorusesChosen(m_choruses);
}

void TrayTempoPage::build(bool fastSetting) {
    const bool tempo = shownPage() == TrayPage::Tempo;
    const QString what = loc(tempo ? "__TEMPO__" : "__TIMES__");
    if (!fastSetting) {
        m_frame.attach(m_steps.plus());
        m_frame.attach(m_steps.minus());
        m_steps.setAccessibleNames(what);
        m_frame.attach(slider());
        slider()->setAccessibleName(what);
        slider()->setAccessibilityIncrementValue(tempo ? 0.025f : 0.05f);
        if (tempo) {
            hint()->setText(loc("__TAP_TEMPO__"));
            // Attached fully faded out, because flash() does nothing for a component that is not
            // on the shown page; tapTempo() needs it there.
            m_frame.attach(hint(), 0.0);
            m_frame.attach(countInButton());
        }
    } else {
        hint()->setText(loc("SLIDE_TO_SET"));
        m_frame.attach(hint(), 1.0);
    }
    m_title.setText(what.toUpper());
    m_frame.attach(m_title.label());
    icon()->setPixmap(QPixmap::fromImage(tempo ? IconImages::imageOfMetronomeIconLarge()
                                               : IconImages::imageOfRepeatsIconLarge()));
    // Set back together with the picture, so the first tap turns the icon from a known side.
    m_isFlippedTempoIcon = false;
    m_frame.attach(icon());
    m_frame.attach(bigValue());
    // attach() puts a component on top. The big value spans 70 to 170 and the icon 150 to 250, so
    // the label goes below to keep from covering the icon.
    bigValue()->lower();
    if (tempo) {
        // Passing the page's own value fills in what was skipped while the page was not shown,
        // without emitting a choice.
        setTempo(m_tempo);
    } else {
        setChoruses(m_choruses);
    }
}

QList<TrayFade> TrayTempoPage::fadeTargets() {
    // The hint is left out: build() sets its opacity and taps flash it, apart from the page's
    // fade-in.
    QList<TrayFade> targets;
    if (shownPage() == TrayPage::Tempo) {
        targets.append({countInButton()});
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(m_title.label()), static_cast<QWidget*>(icon()),
          static_cast<QWidget*>(m_steps.plus()), static_cast<QWidget*>(m_steps.minus()),
          static_cast<QWidget*>(bigValue()), static_cast<QWidget*>(slider())}) {
        targets.append({widget});
    }
    return targets;
}

GlassSlider* TrayTempoPage::slider() {
    // Making the slider also makes the plus and minus, because its tab position is set relative to
    // plus.
    return madeOnce(m_slider, [this] {
        GlassSlider* slider = m_frame.makeSlider();
        connect(slider, &GlassSlider::valueChangedByUser, this, &TrayTempoPage::sliderMoved);
        // Tab reads the page as it is drawn: the slider under plus and minus.
        QWidget::setTabOrder(m_steps.plus(), slider);
        return slider;
    });
}

QLabel* TrayTempoPage::bigValue() {
    return madeOnce(m_bigValue, [this] { return makeBigValueLabel(m_frame); });
}

GlassIcon* TrayTempoPage::icon() {
    return madeOnce(m_icon, [this] { return m_frame.makeIcon(); });
}

QLabel* TrayTempoPage::hint() {
    return madeOnce(m_hint, [this] { return m_frame.makeHint(); });
}

RoundGlassButton* TrayTempoPage::countInButton() {
    return madeOnce(m_countInButton, [this] { return m_frame.makeCountInButton(); });
}

void TrayTempoPage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    placeHint(layout, *hint());
    placeCountInButton(layout, *countInButton());
    placeBigValue(layout, *bigValue());
    // The icon goes back to its scale 1 size before each layout. At scale 0.5 it was left at 50 x
    // 50; centre() sees 100 x 100, takes that as the base and arrives at 50 x 50 again.
    icon()->resize(100, 100);
    m_icon->setScale(layout.scale());
    layout.centre(*icon(), 192, 200);
    m_steps.layOut(layout);
    layout.place(*slider(), 30, 310, 324, 50);
}

void TrayTempoPage::trayClosing() {
    stopRepeatTimer();
}

void TrayTempoPage::trayPressed() {
    QLabel* value = bigValue();
    // A press counts as a tap only while the big value can be seen, not while it is fully faded
    // out.
    if (shownPage() == TrayPage::Tempo && value->isVisible() &&
        platform::Animator::opacity(*value) > 0) {
        tapTempo();
    }
}

void TrayTempoPage::sliderMoved(float position) {
    // The refresh that follows a choice sets the slider to the position of the whole value chosen,
    // so the knob moves in steps even during the drag.
    if (shownPage() == TrayPage::Tempo) {
        chooseTempo(maps::tempoForPosition(position));
    } else {
        chooseChoruses(maps::chorusesForPosition(position));
    }
}

void TrayTempoPage::refreshTempoPage() {
    const QString value = QString::number(m_tempo);
    slider()->setValue(maps::positionForTempo(m_tempo));
    bigValue()->setText(value);
    bigValue()->setAccessibleName(value);
    m_steps.setAccessibleDescription(value);
    slider()->setAccessibilityValue(value);
}

void TrayTempoPage::refreshRepeatsPage() {
    const QString value = QString::number(m_choruses);
    slider()->setValue(maps::positionForChoruses(m_choruses));
    // Three repeats read "3x", while the buttons and the slider report the plain "3".
    bigValue()->setText(value + QLatin1Char('x'));
    bigValue()->setAccessibleName(value + QLatin1Char('x'));
    m_steps.setAccessibleDescription(value);
    slider()->setAccessibilityValue(value);
}

void TrayTempoPage::plusPressed() {
    // The press itself moves the value by one; holding on then goes in larger steps. At the limit
    // neither a step nor a timer starts.
    if (shownPage() == TrayPage::Tempo && m_tempo < maps::kMaxTempo) {
        chooseTempo(m_tempo + 1);
        startRepeatTimer(true);
    } else if (shownPage() == TrayPage::Repeats && m_choruses < maps::kMaxChoruses) {
        chooseChoruses(m_choruses + 1);
        startRepeatTimer(true);
    }
}

void TrayTempoPage::minusPressed() {
    if (shownPage() == TrayPage::Tempo && m_tempo > maps::kMinTempo) {
        chooseTempo(m_tempo - 1);
        startRepeatTimer(false);
    } else if (shownPage() == TrayPage::Repeats && m_choruses > maps::kMinChoruses) {
        chooseChoruses(m_choruses - 1);
        startRepeatTimer(false);
    }
}

bool TrayTempoPage::stepByKey(int direction) {
    if (shownPage() == TrayPage::Tempo) {
        chooseTempo(m_tempo + direction);
    } else {
        chooseChoruses(m_choruses + direction);
    }
    // The key counts as used even at a limit, where the clamp leaves the value as it was.
    return true;
}

void TrayTempoPage::plusMinusReleased() {
    stopRepeatTimer();
}

void TrayTempoPage::startRepeatTimer(bool plus) {
    // Cancelling first keeps a single repeat running when one button is pressed after the other.
    stopRepeatTimer();
    const double interval = plus ? kRepeatUpSeconds : kRepeatDownSeconds;
    m_repeatTimer = m_frame.services().scheduler.after(interval, this, [this, plus] {
        // This timer has fired, so its id is spent and must not be cancelled later.
        m_repeatTimer = 0;
        // The release reaches the shown page only: on another page the hold is over.
        if (shownPage() != TrayPage::Tempo && shownPage() != TrayPage::Repeats) {
            return;
        }
        if (plus) {
            repeatPlusButton();
        } else {
            repeatMinusButton();
        }
        // Starts the next wait after the step. At a limit the steps do nothing, but the timer goes
        // on until the release or until the tray closes.
        startRepeatTimer(plus);
    });
}

void TrayTempoPage::stopRepeatTimer() {
    m_frame.services().scheduler.cancel(m_repeatTimer);
    m_repeatTimer = 0;
}

void TrayTempoPage::repeatPlusButton() {
    if (shownPage() == TrayPage::Tempo && m_tempo < maps::kMaxTempo) {
        // Goes to the next multiple of ten above: 123 gives 133 - 3 = 130, and 120 gives 130. An
        // overshoot at the top is cut by setTempo().
        const int next = m_tempo + 10;
        chooseTempo(next - next % 10);
    } else if (shownPage() == TrayPage::Repeats && m_choruses < maps::kMaxChoruses) {
        // The same with even numbers: 3 gives 5 - 1 = 4, and 4 gives 6.
        const int next = m_choruses + 2;
        chooseChoruses(next - next % 2);
    }
}

void TrayTempoPage::repeatMinusButton() {
    if (shownPage() == TrayPage::Tempo && m_tempo > maps::kMinTempo) {
        // One is taken off first so that a multiple of ten moves too: 123 gives 122 - 2 = 120, and
        // 120 gives 119 - 9 = 110.
        const int next = m_tempo - 1;
        chooseTempo(std::max(maps::kMinTempo, next - next % 10));
    } else if (shownPage() == TrayPage::Repeats && m_choruses > maps::kMinChoruses) {
        // 5 gives 4, and 4 gives 3 - 1 = 2.
        const int next = m_choruses - 1;
        chooseChoruses(std::max(maps::kMinChoruses, next - next % 2));
    }
}

void TrayTempoPage::tapTempo() {
    icon()->setPixmap(QPixmap::fromImage(m_isFlippedTempoIcon
                                             ? IconImages::imageOfMetronomeIconLarge()
                                             : IconImages::imageOfMetronomeIconLargeFlipped()));
    m_isFlippedTempoIcon = !m_isFlippedTempoIcon;
    platform::Scheduler& scheduler = m_frame.services().scheduler;
    // Tap times come from the scheduler's own clock, the one object that also times the reset.
    const qint64 now = scheduler.clock().nowMs();
    // The first three taps of a run end here: they only move the history along and show the hint.
    // From the fourth on, each tap sets a tempo.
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
    // The times move oldest first so that none is overwritten before it is passed on, and only
    // after the three intervals have been taken from them.
    m_prePrePreviousTap = m_prePreviousTap;
    m_prePreviousTap = m_previousTap;
    m_previousTap = now;
    scheduler.cancel(m_resetTapTimer);
    m_resetTapTimer = scheduler.after(kTapResetSeconds, this, [this] { resetTapDates(); });
    // Four taps 500 ms apart give an average of 500, and 60000 / 500 = 120 BPM.
    const qint64 average = (i1 + i2 + i3) / 3;
    // Taps faster than a millisecond apart cannot come from a finger: the fastest tempo.
    const qint64 tapped =
        average > 0 ? std::clamp<qint64>(60000 / average, maps::kMinTempo, maps::kMaxTempo)
                    : maps::kMaxTempo;
    // The tapped tempo weighs twice as much as the current one, which evens out uneven taps. From
    // 90 with taps at 120 the tempo goes to (90 + 240) / 3 = 110, then to 350 / 3 = 116, as the
    // division drops the fraction.
    chooseTempo(static_cast<int>((m_tempo + 2 * tapped) / 3));
}

void TrayTempoPage::flashTapMessage() {
    platform::Scheduler& scheduler = m_frame.services().scheduler;
    scheduler.cancel(m_resetTapTimer);
    m_resetTapTimer = scheduler.after(kTapResetSeconds, this, [this] { resetTapDates(); });
    QLabel* line = hint();
    // The message fades over the same 1.5 s for which the tap is remembered, so it is gone when
    // the run ends.
    m_frame.flash(line, static_cast<qint64>(kTapResetSeconds * 1000));
}

void TrayTempoPage::resetTapDates() {
    // The reset runs from this timer, so its id is spent. With the times cleared, the next tap
    // starts a new run and the pause is not measured as a beat.
    m_resetTapTimer = 0;
    m_previousTap.reset();
    m_prePreviousTap.reset();
    m_prePrePreviousTap.reset();
}

}  // namespace ui::player
