#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;

namespace ui::player {

class ClickPreview;
class GlassSegmentedControl;
class RoundGlassButton;

// The count-in and click page, opened from the tempo and mixer pages' metronome button:
// the count-in bars, the click volume on the page's slider, and the two click sounds,
// each played once as it is chosen. The bars selector is made anew at each opening of
// the tray, from the stored choice then.
class TrayCountInPage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayCountInPage(TrayPageFrame& frame);
    ~TrayCountInPage() override;

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }
    // Its count-in button, made on first use.
    RoundGlassButton* countInButton();
    void trayClosed() override;

    // Opens this page, or returns from it to the page it came from.
    void clickSettingsButtonPressed();

    QLabel* countInMeasuresLabel();
    GlassSegmentedControl* countInMeasuresSelector();
    RoundGlassButton* clickButton(int which);  // 1 or 2
    QLabel* clickLabel(int which);

    // The volume, at the top of the page, and a position of it chosen by the user.
    GlassSlider* slider();
    void sliderMoved(float position);

private:
    void countInMeasuresSelected(int segment);
    void clickButtonPressed(int which);
    QString storedClickKey(int which) const;
    int storedClick(int which);

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<RoundGlassButton> m_countInButton;
    QPointer<GlassSlider> m_slider;
    std::unique_ptr<ClickPreview> m_clickPreview;
    TrayPage m_previousConfiguration = TrayPage::Tempo;
    QPointer<QLabel> m_countInMeasuresLabel;
    QPointer<GlassSegmentedControl> m_countInMeasuresSelector;
    QPointer<RoundGlassButton> m_clickButtons[2];
    QPointer<QLabel> m_clickLabels[2];
};

}  // namespace ui::player
