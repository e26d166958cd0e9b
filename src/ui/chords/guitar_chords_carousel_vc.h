#pragma once

#include "ui/chords/chord_browser_screen.h"

#include <QAction>

namespace ui::chords {

// The guitar (or ukulele) chord library: a root and a quality chosen in the picker, and
// across the carousel one fretboard diagram for every stored fingering of that chord,
// its slash forms after it. The hand switch on the left of the bar mirrors every
// diagram ("GUITAR_CHORDS_LEFT_HANDED", shared with the live strip and the chart). It
// opens on C with the quality "^7".
class GuitarChordsCarouselVC final : public ChordBrowserScreen {
    Q_OBJECT
public:
    GuitarChordsCarouselVC(bool ukulele, foundation::Defaults& defaults, events::AppEvents& events,
                           platform::Animator& animator, QWidget* parent = nullptr);

    bool ukulele() const { return m_ukulele; }
    // The hand switch: the left-hand icon while left-handed, else the right-hand icon.
    QAction& handSelectionButton() const { return *m_hand; }
    // A tap on the hand switch.
    void clefChanged();
    void viewDidAppear() override;

protected:
    QStringList buildChoices() const override;
    QWidget* viewForItem(int index, QWidget* parent) override;
    double itemSpacing() const override;

private:
    void addHandSelectionButton();

    bool m_ukulele = false;
    QAction* m_hand = nullptr;
};

}  // namespace ui::chords
