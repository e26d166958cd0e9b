/*
 * Keeps at most one chord library sheet open over the window. present closes the sheet on screen,
 * opens the asked library and remembers its sheet in a guarded pointer. That pointer turns null
 * when the sheet is deleted, so neither a later present nor the destructor touches a sheet that is
 * gone.
 */
#include "app/chord_browsers.h"

#include "ui/chords/piano_chords_carousel_vc.h"

namespace app {

ChordBrowsers::ChordBrowsers(QWidget& window, foundation::Defaults& defaults,
                             ui::events::AppEvents& events, ui::platform::Animator& animator,
                             QObject* parent)
    : QObject(parent),
      m_window(window),
      m_defaults(defaults),
      m_events(events),
      m_animator(animator) {}

ChordBrowsers::~ChordBrowsers() {
    // The sheet is opened over the window, not as a child of this object, so it has to be deleted
    // here to go with it.
    if (m_sheet)
        delete m_sheet.data();
}

ui::platform::FormSheet* ChordBrowsers::sheet() const {
    return m_sheet.data();
}

ui::chords::ChordLibraryKind ChordBrowsers::kindOf(ui::player::ChordLibrary library) {
    switch (library) {
        case ui::player::ChordLibrary::Guitar:
            return ui::chords::ChordLibraryKind::Guitar;
        case ui::player::ChordLibrary::Piano:
            return ui::chords::ChordLibraryKind::Piano;
        case ui::player::ChordLibrary::Ukulele:
            return ui::chords::ChordLibraryKind::Ukulele;
        case ui::player::ChordLibrary::ChordScales:
            break;
    }
    // ChordScales leaves the switch to end here, which also gives a value outside the enumeration
    // a result.
    return ui::chords::ChordLibraryKind::ChordScales;
}

ui::chords::PresentedChordLibrary ChordBrowsers::present(ui::player::ChordLibrary library) {
    if (m_sheet)
        m_sheet->finishCancelled();
    const ui::chords::PresentedChordLibrary shown = ui::chords::presentChordLibrary(
        kindOf(library), &m_window, {m_defaults, m_events, m_animator});
    m_sheet = shown.sheet;
    // The cast gives null for the other browsers, so only the piano's screen is connected; the
    // connection ends with that screen.
    if (auto* piano = qobject_cast<ui::chords::PianoChordsCarouselVC*>(shown.screen))
        connect(piano, &ui::chords::PianoChordsCarouselVC::pianoHandsChanged, this,
                &ChordBrowsers::pianoHandsChanged);
    return shown;
}

}  // namespace app
