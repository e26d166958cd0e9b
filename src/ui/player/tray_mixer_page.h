#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace engine {
class SettingsStore;
class ZorviProStyle;
}  // namespace engine

namespace ui::player {

class GlassSlider;
class GlassSwitch;
class RoundGlassButton;

// The mixer page: the three part volumes and the reverb, live on the playing mix and
// saved 0.5 s after the last move; the instrument buttons, the defaults button and the
// embellishment switch, stored by the chosen style's parts.
class TrayMixerPage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayMixerPage(TrayPageFrame& frame);
    ~TrayMixerPage() override;

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }
    // Its hint line and count-in button, made on first use.
    QLabel* hint();
    RoundGlassButton* countInButton();

    GlassSlider* mixerSlider(int part);  // 0 harmony, 1 bass, 2 drums, 3 reverb
    RoundGlassButton* mixerButton(int part);
    GlassSwitch* embellishHarmoniesSwitch();
    QLabel* embellishHarmoniesLabel();

Q_SIGNALS:
    // A part's instrument changed: what the band plays may be stale.
    void soundSettingsChanged();

private:
    void updateMixerLabels();
    void mixerVolumeChanged(int part, float value);
    void mixerReverbChanged(float value);
    // The sliders are stored once they have rested for a moment.
    void scheduleMixerSave();
    void saveMixerPersistence();
    void mixerInstrumentPressed(int part);
    void mixerDefaultValues();
    void embellishHarmoniesSwitchChanged();
    std::unique_ptr<engine::ZorviProStyle> currentStyleObject();
    void flashSecondaryText(const QString& text, qint64 fadeMs);

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<QLabel> m_hint;
    QPointer<RoundGlassButton> m_countInButton;
    // Where the chosen style's parts keep their instruments.
    std::unique_ptr<engine::SettingsStore> m_styleSettings;
    quint64 m_mixerSave = 0;
    QPointer<GlassSlider> m_mixerSliders[4];
    QPointer<RoundGlassButton> m_mixerButtons[4];
    QPointer<GlassSwitch> m_embellishSwitch;
    QPointer<QLabel> m_embellishLabel;
};

}  // namespace ui::player
