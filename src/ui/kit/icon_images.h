#pragma once

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QString>

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/result.h"
#include "gfx/geometry.h"
#include "ui/kit/icons/icon_image_row.h"

class QPainter;

namespace ui::kit {

// The icon images: each getter renders its drawer into a transparent image of the
// drawer's canvas (points) at the primary screen's scale (the image's device pixel
// ratio; 1 without a screen). Getters without parameters draw once and hand out the
// same image for the life of the process; getters with parameters draw on every call.
// Main thread only; the cache takes no lock.
//
// The registry is table-driven: each header of drawers (instrument_icons.h,
// player_icons.h, library_icons.h, transport_icons.h) returns its rows, named as the
// getter without "imageOf" ("PlayIcon", "PianoIcon", "CountInDot").
class IconImages {
public:
    static std::span<const IconImageGroup> groups();
    // The row of a getter, or null for a name nobody registered.
    static const IconImageRow* find(std::string_view name);
    // The row's drawing at `scale` pixels a point, the extra step applied; a null image
    // for a scale that is not positive.
    static QImage render(const IconImageRow& row, const IconArgs& args, double scale);
    // A cached getter's image, drawn at the first call; a null image for an unknown name
    // or a getter that takes parameters.
    static const QImage& cachedImage(std::string_view name);
    // A getter with parameters, drawn now; a null image for an unknown name.
    static QImage image(std::string_view name, const IconArgs& args);

    // Resizable images (the text-field background) carry their cap insets in points;
    // none (all zero) for every other image.
    static QMarginsF capInsets(const QImage& image);

    // Tab icons: true, they keep their drawn colours in a tinted tab bar.
    static bool keepsOriginalColors(const QImage& image);

    static QImage imageOfPianoIcon(bool selected, bool glow);
    static QImage imageOfGuitarNeckIcon(bool selected, bool glow);
    static QImage imageOfScalesIcon(bool selected, bool glow);
    static QImage imageOfUkuleleNeckIcon(bool selected, bool glow);
    static QImage imageOfMoreTabIcon(bool selectedTab);
    static QImage imageOfSongsTabIcon(bool selectedTab);
    static QImage imageOfPlaylistsTabIcon(bool selectedTab);
    static QImage imageOfForumsTabIcon(bool selectedTab);
    static QImage imageOfNumberSystemIcon(bool selected);
    static QImage imageOfClassicFontIcon(bool selected);
    static QImage imageOfHandWritingFontIcon(bool selected);
    static QImage imageOfGuitarNeckIconSmall(bool dark);
    static QImage imageOfPianoIconSmall(bool dark);
    static QImage imageOfUkuleleNeckIconSmall(bool dark);
    static QImage imageOfNumberSystemIconSmall(bool dark);
    static QImage imageOfClassicFontIconSmall(bool dark);
    static QImage imageOfHandWritingFontIconSmall(bool dark);
    static QImage imageOfTwoHandsIconSmall(bool dark);
    static QImage imageOfRightHandIconSmall(bool dark);
    static QImage imageOfLeftHandIconSmall(bool dark);
    static QImage imageOfCountInDot(const gfx::Rect& frame, bool on);

    static const QImage& imageOfYouTubeIcon();
    static const QImage& imageOfSafariIcon();
    static const QImage& imageOfTransposingInstrumentsIcon();
    static const QImage& imageOfRepeatsIconLarge();
    static const QImage& imageOfWebBackIcon();
    static const QImage& imageOfWebForwardIcon();
    static const QImage& imageOfTwoHandsIcon();
    static const QImage& imageOfLeftHandIcon();
    static const QImage& imageOfRightHandIcon();
    static const QImage& imageOfWebHomeIcon();
    static const QImage& imageOfWebReloadIcon();
    static const QImage& imageOfLoopingIcon();
    static const QImage& imageOfShareIcon();
    static const QImage& imageOfShareIconLight();
    static const QImage& imageOfAddIcon();
    static const QImage& imageOfSelectionDot26();
    static const QImage& imageOfSelectionDot30();
    static const QImage& imageOfTrumpetIcon();
    static const QImage& imageOfTrumpetIconSmall();
    static const QImage& imageOfGuitarIconSmall();
    static const QImage& imageOfMaracasIconSmall();
    static const QImage& imageOfHamburgerIcon();
    static const QImage& imageOfForumsIcon();
    static const QImage& imageOfSortIcon();
    static const QImage& imageOfListByIcon();
    static const QImage& imageOfLastImportedIcon();
    static const QImage& imageOfLastViewedIcon();
    static const QImage& imageOfDrumsIcon();
    static const QImage& imageOfEditIcon();
    static const QImage& imageOfEditIconLight();
    static const QImage& imageOfLastEditedIcon();
    static const QImage& imageOfTrashIcon();
    static const QImage& imageOfSettingsIcon();
    static const QImage& imageOfHelpIcon();
    static const QImage& imageOfHelpIconLight();
    static const QImage& imageOfDefaultMixerIcon();
    static const QImage& imageOfPracticeIcon();
    static const QImage& imageOfPracticeIconGlow();
    static const QImage& imageOfPracticeIconLight();
    static const QImage& imageOfTutorialsIcon();
    static const QImage& imageOfStoreIcon();
    static const QImage& imageOfStoreIconSmall();
    static const QImage& imageOfMacMixerIcon();
    static const QImage& imageOfMixerIcon();
    static const QImage& imageOfMixerIconGlow();
    static const QImage& imageOfMetronomeIconLarge();
    static const QImage& imageOfMetronomeIconLargeFlipped();
    static const QImage& imageOfMetronomeIcon();
    static const QImage& imageOfMetronomeIconFlipped();
    static const QImage& imageOfMetronomeIconSmall();
    static const QImage& imageOfMetronomeIconSmallGlow();
    static const QImage& imageOfBassClefIcon();
    static const QImage& imageOfClearIcon();
    static const QImage& imageOfDownArrow();
    static const QImage& imageOfFindIconSmall();
    static const QImage& imageOfInfoIcon();
    static const QImage& imageOfTrebleClefIcon();
    static const QImage& imageOfTrebleClefIconSmall();
    static const QImage& imageOfTrebleClefIconSmallGlow();
    static const QImage& imageOfListIcon();
    static const QImage& imageOfLoopSelectionIcon();
    static const QImage& imageOfPlaySelectionIcon();
    static const QImage& imageOfPauseIcon();
    static const QImage& imageOfPlayIcon();
    static const QImage& imageOfPlayIconGlow();
    static const QImage& imageOfStopIcon();
    static const QImage& imageOfStopIconGlow();
    static const QImage& imageOfGlobalTranspositionIconBb();
    static const QImage& imageOfGlobalTranspositionIconEb();
    static const QImage& imageOfGlobalTranspositionIconC();
    static const QImage& imageOfGlobalTranspositionIconF();
    static const QImage& imageOfGlobalTranspositionIconG();
    static const QImage& imageOfEditorInsertIcon();
    static const QImage& imageOfEditorDeleteIcon();
    static const QImage& imageOfEditorCursorDownIcon();
    static const QImage& imageOfEditorCursorUpIcon();
    static const QImage& imageOfSaveToDiskActivityIcon7();
    static const QImage& imageOfSaveToDiskActivityIcon8();
    static const QImage& imageOfLightBulbIcon();
    static const QImage& imageOfDocumentIcon();
    static const QImage& imageOfBravonixLogo();
    static const QImage& imageOfBravonixLogoFull();
    static const QImage& imageOfZorviProLogo();
    static const QImage& imageOfTextFieldBackground();
};

}  // namespace ui::kit
