#pragma once

#include <QObject>
#include <QPointer>

#include "ui/chords/chord_library_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/player/player_glass_tray.h"

class QWidget;

namespace foundation {
class Defaults;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
}

namespace app {

// Opens the chord libraries over the window for the song screen's help sheet and the
// tray's chord page: a form sheet with the browser of the asked kind, one at a time.
class ChordBrowsers final : public QObject {
    Q_OBJECT

public:
    ChordBrowsers(QWidget& window, foundation::Defaults& defaults, ui::events::AppEvents& events,
                  ui::platform::Animator& animator, QObject* parent = nullptr);
    ~ChordBrowsers() override;

    // The browser of `library`, shown at once; a library already open is closed first.
    ui::chords::PresentedChordLibrary present(ui::player::ChordLibrary library);
    // The sheet on screen; null when none.
    ui::platform::FormSheet* sheet() const;

    static ui::chords::ChordLibraryKind kindOf(ui::player::ChordLibrary library);

Q_SIGNALS:
    // The piano library switched hands: the tray's chord page shows the new choice.
    void pianoHandsChanged();

private:
    QWidget& m_window;
    foundation::Defaults& m_defaults;
    ui::events::AppEvents& m_events;
    ui::platform::Animator& m_animator;
    QPointer<ui::platform::FormSheet> m_sheet;
};

}  // namespace app
