/*
 * Builds the library screen for the requested kind, wraps it in a form sheet and shows it. The
 * Done signal is tied to the screen's settings announcement before the sheet is presented.
 */
#include "ui/chords/chord_library_sheet.h"

#include "ui/chords/chord_scale_carousel_vc.h"
#include "ui/chords/guitar_chords_carousel_vc.h"
#include "ui/chords/piano_chords_carousel_vc.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"

namespace ui::chords {
namespace {

ChordBrowserScreen* makeLibrary(ChordLibraryKind kind, const ChordLibraryServices& s) {
    switch (kind) {
        case ChordLibraryKind::Guitar:
            return new GuitarChordsCarouselVC(false, s.defaults, s.events, s.animator);
        case ChordLibraryKind::Ukulele:
            return new GuitarChordsCarouselVC(true, s.defaults, s.events, s.animator);
        case ChordLibraryKind::Piano:
            return new PianoChordsCarouselVC(s.defaults, s.events, s.animator);
        // Chord scales leave the switch for the final return, so a value outside the enum also
        // ends there and every path returns a screen.
        case ChordLibraryKind::ChordScales:
            break;
    }
    return new ChordScaleCarouselVC(s.defaults, s.events, s.animator);
}

}  // namespace

PresentedChordLibrary presentChordLibrary(ChordLibraryKind kind, QWidget* parent,
                                          const ChordLibraryServices& services) {
    ChordBrowserScreen* screen = makeLibrary(kind, services);
    auto* sheet = new platform::FormSheet(screen, parent, platform::FormSheet::Buttons::Done);
    // The sheet deletes itself on closing, so a caller must not use the returned pointers after
    // that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The piano's hands and the chord scales' modes sit in the bottom bar.
    if (!screen->navigationItem().toolbarItems().isEmpty())
        sheet->navigationController().setToolbarHidden(false);
    // The screen is the receiver, so Qt drops this connection if the screen is destroyed first.
    QObject::connect(sheet, &platform::FormSheet::done, screen,
                     &ChordBrowserScreen::dismissSettings);
    sheet->presentSheet();
    return {sheet, screen};
}

}  // namespace ui::chords
