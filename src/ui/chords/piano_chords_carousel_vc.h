#pragma once

#include "ui/chords/chord_browser_screen.h"
#include "ui/chords/segmented_choice.h"

namespace ui::chords {

// The piano chord library: a root and a quality chosen in the picker, and down the
// carousel one piano diagram for every stored voicing of that chord, its slash forms
// after it, each voicing once whatever its octave. The hands switch in the toolbar
// chooses one-hand (sorted by their keys) or two-hands voicings and stores the choice
// for the live strip ("PLAYER_PIANO_CHORDS_TWO_HANDS"). It opens on C with "^7".
class PianoChordsCarouselVC final : public ChordBrowserScreen {
    Q_OBJECT
public:
    PianoChordsCarouselVC(foundation::Defaults& defaults, events::AppEvents& events,
                          platform::Animator& animator, QWidget* parent = nullptr);

    SegmentedChoice& segmentedControl() const { return *m_hands; }
    // A change of the hands switch.
    void segmentSelected(int index);
    void viewDidAppear() override;

Q_SIGNALS:
    // The hands changed: the tray's chord page shows the new choice.
    void pianoHandsChanged();

protected:
    QStringList buildChoices() const override;
    QWidget* viewForItem(int index, QWidget* parent) override;
    double itemSpacing() const override;

private:
    void showHandIcons();

    SegmentedChoice* m_hands = nullptr;
};

}  // namespace ui::chords
