#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QLabel;

namespace ui::player {

class GlassIcon;
class RoundGlassButton;
class GlassSlider;

// The tempo and the repeats pages: the value on the page's own slider, plus and minus
// (held, they step on in tens or twos) and the big value; a tap on the free glass of the
// tempo page taps the tempo. One class serves both pages: they differ only in their
// range, their steps and the tap.
class TrayTempoPage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayTempoPage(TrayPageFrame& frame);
    ~TrayTempoPage() override;

    // Shows a value (clamped to 40..360 BPM and 1..30); announces nothing: only the
    // user's own choices on the page are announced.
    void setTempo(int bpm);
    int tempo() const { return m_tempo; }
    void setChoruses(int count);
    int choruses() const { return m_choruses; }

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    // Places its components.
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }
    // Its hint line and count-in button, made on first use.
    QLabel* hint();
    RoundGlassButton* countInButton();
    void trayClosing() override;
    void trayPressed() override;
    // One BPM (one repeat) up or down, as a press of plus or minus without its repeat.
    bool stepByKey(int direction) override;
    PlusMinusButtons& steps() { return m_steps; }
    GlassSlider* slider();
    QLabel* bigValue();
    GlassIcon* icon();
    // A position of the slider, 0 to 1, chosen by the user (on it, or by a drag on the
    // control bar).
    void sliderMoved(float position);

Q_SIGNALS:
    // The value (clamped) of each choice the user makes on the page.
    void tempoChosen(int bpm);
    void chorusesChosen(int count);

private:
    // A user's choice: shown, then announced.
    void chooseTempo(int bpm);
    void chooseChoruses(int count);
    TrayPage shownPage() const { return m_frame.currentConfiguration(); }
    void refreshTempoPage();
    void refreshRepeatsPage();
    void startRepeatTimer(bool plus);
    void stopRepeatTimer();
    void repeatPlusButton();
    void repeatMinusButton();
    void plusPressed();
    void minusPressed();
    void plusMinusReleased();
    void tapTempo();
    void flashTapMessage();
    void resetTapDates();

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<QLabel> m_hint;
    QPointer<RoundGlassButton> m_countInButton;
    PlusMinusButtons m_steps;
    QPointer<GlassSlider> m_slider;
    QPointer<QLabel> m_bigValue;
    QPointer<GlassIcon> m_icon;
    int m_tempo = 120;
    int m_choruses = 3;
    bool m_isFlippedTempoIcon = false;
    quint64 m_repeatTimer = 0;
    quint64 m_resetTapTimer = 0;
    std::optional<qint64> m_previousTap, m_prePreviousTap, m_prePrePreviousTap;
};

}  // namespace ui::player
