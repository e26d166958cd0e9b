#pragma once

#include "ui/player/tray_page_frame.h"

#include <QObject>
#include <QPointer>

namespace ui::player {

class GlassSegmentedControl;
class SquareGlassButton;

// The chord diagrams page: which diagram panel the song screen shows (or none), the
// hand or clef of that kind, and the buttons to the diagram library and the chart's
// display settings. The two selectors are made anew at each opening of the tray, from
// the screen's strip then.
class TrayChordPage : public QObject, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayChordPage(TrayPageFrame& frame);
    ~TrayChordPage() override;

    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override;
    void layOut(const TrayLayout& layout) override;
    TrayTitle& title() { return m_title; }
    void trayClosed() override;

    // Applies the kind selector's choice: the strip, the second selector's items, the
    // stored flags (also when the piano browser changed hands).
    void chordDiagramSelected();

    GlassSegmentedControl* chordDiagramSelector();
    GlassSegmentedControl* chordDiagramSecondarySelector();
    SquareGlassButton* squareButton();
    SquareGlassButton* chordLibraryButton();

Q_SIGNALS:
    // The screen shows this strip from now on.
    void chordStripChosen(ui::player::ChordStrip strip);
    // The library button: the browser of that kind.
    void chordLibraryRequested(ui::player::ChordLibrary library);
    // The FONT button: the chart display-mode settings.
    void chartDisplaySettingsRequested();
    // A library or display-settings button: the controls go with the tray.
    void hideControlsRequested();

private:
    void chordDiagramSecondarySelectionMade(int segment);
    void chordLibraryButtonPressed();
    void squareButtonPressed();

    TrayPageFrame& m_frame;
    TrayTitle m_title;
    QPointer<GlassSegmentedControl> m_chordDiagramSelector, m_chordDiagramSecondarySelector;
    QPointer<SquareGlassButton> m_squareButton, m_chordLibraryButton;
};

}  // namespace ui::player
