#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>

class QLabel;

namespace ui::player {

class GlassSlider;

// The practice page: how much faster (in BPM) and in which key step each repeat of the
// song is played than the one before. Both steps are stored settings; off is no step.
class TrayPracticePage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayPracticePage(TrayPageFrame& frame);
    ~TrayPracticePage() override;

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }

    GlassSlider* tempoPracticeSlider();
    GlassSlider* keyPracticeSlider();
    QLabel* tempoPracticeValueLabel();
    QLabel* keyPracticeValueLabel();

Q_SIGNALS:
    // A step changed: what the band plays may be stale.
    void soundSettingsChanged();
    // The key step went on or off.
    void practiceModeChanged(bool on);

private:
    void tempoPracticeSliderChanged(int step);
    void keyPracticeSliderChanged(int step);

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<GlassSlider> m_tempoPracticeSlider, m_keyPracticeSlider;
    QPointer<QLabel> m_tempoPracticeValueLabel, m_keyPracticeValueLabel;
};

}  // namespace ui::player
