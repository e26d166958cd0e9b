#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;

namespace ui::player {

class GlassSlider;
class RadialMenu;
class RoundGlassButton;
class TranspositionStaffView;

// The transposition page: the big key name, the staff, plus and minus, the -5..+6
// slider with its commit after release, and the instrument transposition menu. It
// keeps the song's key and the key the chart is shown in.
class TrayKeyPage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayKeyPage(TrayPageFrame& frame);
    ~TrayKeyPage() override;

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }
    // Its hint line, made on first use.
    QLabel* hint();
    void componentsHidden() override;
    // A semitone up or down while the page shows its plus and minus.
    bool stepByKey(int direction) override;
    PlusMinusButtons& steps() { return m_steps; }
    GlassSlider* slider();
    QLabel* bigValue();
    // A position of the slider, 0 to 1, chosen by the user.
    void sliderMoved(float position);

    // The song's key ("Eb", "C-", or number notation) and the key value 0..11 it is
    // shown in (none: its own), handed over before the page shows.
    void setDefaultKeySignature(const QString& key);
    const QString& defaultKeySignature() const { return m_defaultKeySignature; }
    void setTransposedKeySignatureValue(std::optional<int> key);
    std::optional<int> transposedKeySignatureValue() const { return m_transposedKey; }
    // One semitone, the song's own key, or a key value 0..11 (none: the song's own),
    // which refreshes the page without redrawing the chart.
    void transposeUp();
    void transposeDown();
    void resetToDefaultKeySignature();
    void setTransposedKeySignature(std::optional<int> key);

    TranspositionStaffView* transpositionStaff();
    RoundGlassButton* globalTransButton();
    QLabel* globalTransLabel();
    // The instrument menu while it is made (from the first press of its button until
    // the page's components are hidden).
    RadialMenu* globalTransMenu() const;

Q_SIGNALS:
    // The target key, 0..11: the band stops and the chart is drawn in it.
    void keyChosen(int key);
    // The chart draws again in the song's own key (the page shows the default).
    void chartRedrawRequested();

private:
    void sliderReleased(float position);
    int songKeyValue() const;
    void setMainLabelToKeySignature(const QString& key);
    void setAccessibilityTranspositionValues();
    void configureGlobalTransButtonSpecificKey(bool specificKey);
    void globalTransButtonPressed();
    void globalTransMenuSelected(int item);
    void fadeKeyControls(bool visible, qint64 ms);

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<QLabel> m_hint;
    PlusMinusButtons m_steps;
    QPointer<GlassSlider> m_slider;
    QPointer<QLabel> m_bigValue;
    QString m_defaultKeySignature;
    std::optional<int> m_transposedKey;
    // The key name last shown, with music signs, and its text with the spans' sizes.
    QString m_keyName, m_keyNameHtml;
    // The menu opens or closes: presses of its button wait.
    bool m_isAnimating = false;
    quint64 m_keyCommit = 0;
    QPointer<TranspositionStaffView> m_transpositionStaff;
    QPointer<RoundGlassButton> m_globalTransButton;
    QPointer<QLabel> m_globalTransLabel;
    QPointer<RadialMenu> m_globalTransMenu;
};

}  // namespace ui::player
