#pragma once

#include "ui/chords/carousel.h"
#include "ui/chords/chord_picker.h"
#include "ui/platform/screen.h"

#include <QStringList>

namespace foundation {
class Defaults;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
}

namespace ui::chords {

// What the three library screens of chords share: a carousel of one card per
// alternative above a two-column picker. Choosing a row rebuilds the alternatives,
// reloads the carousel and scrolls it to its first card. The defaults, the bridge and
// the animator must outlive the screen. Main thread only.
class ChordBrowserScreen : public platform::Screen {
    Q_OBJECT
public:
    ~ChordBrowserScreen() override;

    Carousel& carousel() const { return *m_carousel; }
    ChordPicker& chordPicker() const { return *m_picker; }
    // The carousel's items, one text each, in display order.
    const QStringList& chordChoices() const { return m_chordChoices; }
    void updateChordChoices();
    // Done: the chart redraws with what the screen changed (the sheet closes itself).
    void dismissSettings();
    // What the screen does once shown (the form sheet's appearance calls it).
    virtual void viewDidAppear();

protected:
    ChordBrowserScreen(Carousel::Direction direction, foundation::Defaults& defaults,
                       events::AppEvents& events, platform::Animator& animator, QWidget* parent);

    virtual QStringList buildChoices() const = 0;
    virtual QWidget* viewForItem(int index, QWidget* parent) = 0;
    virtual double itemSpacing() const = 0;
    // Reloads the carousel and, when asked, moves it to its first card.
    void reload(bool toFirst);
    void resizeEvent(QResizeEvent* event) override;

    foundation::Defaults& m_defaults;
    events::AppEvents& m_events;
    platform::Animator& m_animator;

private:
    Carousel* m_carousel = nullptr;
    ChordPicker* m_picker = nullptr;
    QStringList m_chordChoices;
};

// An image of the kit as a tool button's icon.
QIcon iconOf(const QImage& image);

}  // namespace ui::chords
