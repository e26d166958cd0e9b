#pragma once

#include <QWidget>

namespace foundation {
class Defaults;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
class FormSheet;
}  // namespace ui::platform

namespace ui::chords {

class ChordBrowserScreen;

// The chord libraries a song screen's help sheet and the tray's chord page open.
enum class ChordLibraryKind { Guitar, Piano, Ukulele, ChordScales };

// What a library screen reads and tells. All must outlive the screen.
struct ChordLibraryServices {
    foundation::Defaults& defaults;
    events::AppEvents& events;
    platform::Animator& animator;
};

struct PresentedChordLibrary {
    platform::FormSheet* sheet = nullptr;  // deleted when it closes
    ChordBrowserScreen* screen = nullptr;  // the sheet's root
};

// The library of `kind` in a form sheet over `parent`'s window, shown at once, with a
// Done button; Done has the chart redraw with what the screen changed.
PresentedChordLibrary presentChordLibrary(ChordLibraryKind kind, QWidget* parent,
                                          const ChordLibraryServices& services);

}  // namespace ui::chords
