/*
 * Turns named icon drawers into QImages. A registry, built on first use from four groups of rows,
 * maps each name to its row; render paints a row into a fresh image, and the named getters are
 * thin calls by name. Those with arguments go through image and paint on each call, while those
 * without go through cachedImage, which keeps one image per row. Cap insets and the mark for
 * original colours travel as text keys inside the QImage, to be read back by capInsets and
 * keepsOriginalColors.
 */
#include "ui/kit/icon_images.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cctype>
#include <cmath>
#include <unordered_map>

#include "gfx/painter_canvas.h"
#include "ui/kit/icons/instrument_icons.h"
#include "ui/kit/icons/library_icons.h"
#include "ui/kit/icons/player_icons.h"
#include "ui/kit/icons/transport_icons.h"

namespace ui::kit {

namespace {

// Image text keys that carry the extra steps with the image.
const QString kCapInsetsKey = QStringLiteral("zorvi.capInsets");
const QString kOriginalColorsKey = QStringLiteral("zorvi.originalColors");
// Written into the image as text and read back as the inset of all four sides, in points.
constexpr double kTileCap = 10;

// Read at the moment an image is rendered, so one drawn before a screen exists comes out at scale
// 1, and a cached one stays that way.
double screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// byName owns neither names nor rows: its keys are views and its values point at rows reached
// through groups, so groups must not change once the map is filled.
struct Registry {
    std::vector<IconImageGroup> groups;
    std::unordered_map<std::string_view, const IconImageRow*> byName;
};

// Built once, on the first call, and constant afterwards, which is why row pointers from find can
// be kept and used as cache keys.
const Registry& registry() {
    static const Registry r = [] {
        Registry out;
        out.groups = {{"instruments", instrumentIconImages()},
                      {"player", playerIconImages()},
                      {"library", libraryIconImages()},
                      {"transport", transportIconImages()}};
        // Both loops take references, not copies, because the map stores the address of each row.
        // Returning the registry keeps those addresses valid, since moving a vector hands over its
        // storage.
        for (const IconImageGroup& group : out.groups) {
            for (const IconImageRow& row : group.rows) {
                // emplace keeps the first entry for a repeated name: one in both instruments and
                // transport would resolve to the instruments row, while groups() would still list
                // both.
                out.byName.emplace(row.name, &row);
            }
        }
        return out;
    }();
    return r;
}

// Records the step as metadata and leaves the pixels alone. A row has a single step, so an image
// gets at most one of the two keys.
void applyExtraStep(QImage& image, IconExtraStep step) {
    switch (step) {
        case IconExtraStep::None:
            break;
        case IconExtraStep::OriginalColors:
            image.setText(kOriginalColorsKey, QStringLiteral("1"));
            break;
        case IconExtraStep::TileCaps10:
            image.setText(kCapInsetsKey, QString::number(kTileCap));
            break;
    }
}

}  // namespace

std::span<const IconImageGroup> IconImages::groups() {
    return registry().groups;
}

const IconImageRow* IconImages::find(std::string_view name) {
    const auto& byName = registry().byName;
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

QImage IconImages::render(const IconImageRow& row, const IconArgs& args, double scale) {
    // A FrameOn row takes its size from the caller's frame; other rows use their own canvas,
    // whatever the frame says.
    const gfx::Size size = row.parameters == IconParameters::FrameOn
                               ? gfx::Size{args.frame.absWidth(), args.frame.absHeight()}
                               : row.canvas;
    // Rounded up so that a fractional size loses no edge: 25 points at scale 1.5 are 37.5 pixels,
    // which gives 38.
    const double w = std::ceil(size.width * scale);
    const double h = std::ceil(size.height * scale);
    // The negated comparisons also reject NaN, for which scale > 0 and w >= 1 are both false. The
    // upper bound keeps the casts to int in range and limits the buffer to 16384 x 16384 x 4
    // bytes, 1 GiB. A frame without width or height ends here too, with w or h at 0.
    if (!(scale > 0) || !(w >= 1) || !(h >= 1) || w > 16384 || h > 16384) {
        return {};
    }
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so whatever the drawer leaves untouched has to be
    // cleared first.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawers work in points: at scale 2, the point (10, 5) lands at pixel (20, 10).
        painter.scale(scale, scale);
        gfx::PainterCanvas canvas(painter);
        row.draw(canvas, args);
    }
    // Set only after painting. QPainter applies an image's ratio by itself, so a ratio of 2 set
    // earlier would combine with the scale above and draw 4 pixels a point instead of 2.
    image.setDevicePixelRatio(scale);
    applyExtraStep(image, row.extraStep);
    return image;
}

// Renders a row on its first request and returns the stored image afterwards. The scale is fixed
// by that first render; a later change of screen ratio does not redraw the image.
const QImage& IconImages::cachedImage(std::string_view name) {
    static const QImage none;
    // Slots live in a node container: a reference handed out stays valid.
    static std::unordered_map<const IconImageRow*, QImage> slots;
    const IconImageRow* row = find(name);
    // A row with parameters has no single picture to store, so it is turned away like an unknown
    // name. The null image is static because the function returns a reference.
    if (row == nullptr || !row->isCached()) {
        return none;
    }
    auto it = slots.find(row);
    if (it == slots.end()) {
        // The slot is filled even when render returns a null image, so a failed render is not
        // tried again.
        it = slots.emplace(row, render(*row, {}, screenScale())).first;
    }
    return it->second;
}

// Does not look at isCached, so the name of a cached row works too, but it gets a new drawing each
// time and fills no slot.
QImage IconImages::image(std::string_view name, const IconArgs& args) {
    const IconImageRow* row = find(name);
    if (row == nullptr) {
        return {};
    }
    return render(*row, args, screenScale());
}

QMarginsF IconImages::capInsets(const QImage& image) {
    const double inset = image.text(kCapInsetsKey).toDouble();
    return {inset, inset, inset, inset};
}

bool IconImages::keepsOriginalColors(const QImage& image) {
    return !image.text(kOriginalColorsKey).isEmpty();
}

// The braces fill IconArgs in order: the first flag, glow, then the frame, left empty here. The
// name must match a registered row exactly, upper and lower case included; a wrong one still
// compiles and gives a null image. The same holds for the getters that follow.
QImage IconImages::imageOfPianoIcon(bool selected, bool glow) {
    return image("PianoIcon", {selected, glow, {}});
}

QImage IconImages::imageOfGuitarNeckIcon(bool selected, bool glow) {
    return image("GuitarNeckIcon", {selected, glow, {}});
}

QImage IconImages::imageOfScalesIcon(bool selected, bool glow) {
    return image("ScalesIcon", {selected, glow, {}});
}

QImage IconImages::imageOfUkuleleNeckIcon(bool selected, bool glow) {
    return image("UkuleleNeckIcon", {selected, glow, {}});
}

QImage IconImages::imageOfMoreTabIcon(bool selectedTab) {
    return image("MoreTabIcon", {selectedTab, false, {}});
}

QImage IconImages::imageOfSongsTabIcon(bool selectedTab) {
    return image("SongsTabIcon", {selectedTab, false, {}});
}

QImage IconImages::imageOfPlaylistsTabIcon(bool selectedTab) {
    return image("PlaylistsTabIcon", {selectedTab, false, {}});
}

QImage IconImages::imageOfForumsTabIcon(bool selectedTab) {
    return image("ForumsTabIcon", {selectedTab, false, {}});
}

QImage IconImages::imageOfNumberSystemIcon(bool selected) {
    return image("NumberSystemIcon", {selected, false, {}});
}

QImage IconImages::imageOfClassicFontIcon(bool selected) {
    return image("ClassicFontIcon", {selected, false, {}});
}

QImage IconImages::imageOfHandWritingFontIcon(bool selected) {
    return image("HandWritingFontIcon", {selected, false, {}});
}

// dark travels in the same first flag that carries selected for the larger icons, so swapping the
// two kinds of call raises no type error.
QImage IconImages::imageOfGuitarNeckIconSmall(bool dark) {
    return image("GuitarNeckIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfPianoIconSmall(bool dark) {
    return image("PianoIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfUkuleleNeckIconSmall(bool dark) {
    return image("UkuleleNeckIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfNumberSystemIconSmall(bool dark) {
    return image("NumberSystemIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfClassicFontIconSmall(bool dark) {
    return image("ClassicFontIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfHandWritingFontIconSmall(bool dark) {
    return image("HandWritingFontIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfTwoHandsIconSmall(bool dark) {
    return image("TwoHandsIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfRightHandIconSmall(bool dark) {
    return image("RightHandIconSmall", {dark, false, {}});
}

QImage IconImages::imageOfLeftHandIconSmall(bool dark) {
    return image("LeftHandIconSmall", {dark, false, {}});
}

// The frame goes whole to the drawer, and for a FrameOn row its size also sets the image's: 20.5 x
// 12 at scale 2 becomes 41 x 24 pixels. The flag comes first in the arguments though it is the
// last parameter here.
QImage IconImages::imageOfCountInDot(const gfx::Rect& frame, bool on) {
    return image("CountInDot", {on, false, frame});
}

// From here on the getters return references into the cache. A caller that wants to alter an image
// must work on its own copy.
const QImage& IconImages::imageOfYouTubeIcon() {
    return cachedImage("YouTubeIcon");
}

const QImage& IconImages::imageOfSafariIcon() {
    return cachedImage("SafariIcon");
}

const QImage& IconImages::imageOfTransposingInstrumentsIcon() {
    return cachedImage("TransposingInstrumentsIcon");
}

const QImage& IconImages::imageOfRepeatsIconLarge() {
    return cachedImage("RepeatsIconLarge");
}

const QImage& IconImages::imageOfWebBackIcon() {
    return cachedImage("WebBackIcon");
}

const QImage& IconImages::imageOfWebForwardIcon() {
    return cachedImage("WebForwardIcon");
}

const QImage& IconImages::imageOfTwoHandsIcon() {
    return cachedImage("TwoHandsIcon");
}

const QImage& IconImages::imageOfLeftHandIcon() {
    return cachedImage("LeftHandIcon");
}

const QImage& IconImages::imageOfRightHandIcon() {
    return cachedImage("RightHandIcon");
}

const QImage& IconImages::imageOfWebHomeIcon() {
    return cachedImage("WebHomeIcon");
}

const QImage& IconImages::imageOfWebReloadIcon() {
    return cachedImage("WebReloadIcon");
}

const QImage& IconImages::imageOfLoopingIcon() {
    return cachedImage("LoopingIcon");
}

const QImage& IconImages::imageOfShareIcon() {
    return cachedImage("ShareIcon");
}

const QImage& IconImages::imageOfShareIconLight() {
    return cachedImage("ShareIconLight");
}

const QImage& IconImages::imageOfAddIcon() {
    return cachedImage("AddIcon");
}

const QImage& IconImages::imageOfSelectionDot26() {
    return cachedImage("SelectionDot26");
}

const QImage& IconImages::imageOfSelectionDot30() {
    return cachedImage("SelectionDot30");
}

const QImage& IconImages::imageOfTrumpetIcon() {
    return cachedImage("TrumpetIcon");
}

const QImage& IconImages::imageOfTrumpetIconSmall() {
    return cachedImage("TrumpetIconSmall");
}

const QImage& IconImages::imageOfGuitarIconSmall() {
    return cachedImage("GuitarIconSmall");
}

const QImage& IconImages::imageOfMaracasIconSmall() {
    return cachedImage("MaracasIconSmall");
}

const QImage& IconImages::imageOfHamburgerIcon() {
    return cachedImage("HamburgerIcon");
}

const QImage& IconImages::imageOfForumsIcon() {
    return cachedImage("ForumsIcon");
}

const QImage& IconImages::imageOfSortIcon() {
    return cachedImage("SortIcon");
}

const QImage& IconImages::imageOfListByIcon() {
    return cachedImage("ListByIcon");
}

const QImage& IconImages::imageOfLastImportedIcon() {
    return cachedImage("LastImportedIcon");
}

const QImage& IconImages::imageOfLastViewedIcon() {
    return cachedImage("LastViewedIcon");
}

const QImage& IconImages::imageOfDrumsIcon() {
    return cachedImage("DrumsIcon");
}

const QImage& IconImages::imageOfEditIcon() {
    return cachedImage("EditIcon");
}

const QImage& IconImages::imageOfEditIconLight() {
    return cachedImage("EditIconLight");
}

const QImage& IconImages::imageOfLastEditedIcon() {
    return cachedImage("LastEditedIcon");
}

const QImage& IconImages::imageOfTrashIcon() {
    return cachedImage("TrashIcon");
}

const QImage& IconImages::imageOfSettingsIcon() {
    return cachedImage("SettingsIcon");
}

const QImage& IconImages::imageOfHelpIcon() {
    return cachedImage("HelpIcon");
}

const QImage& IconImages::imageOfHelpIconLight() {
    return cachedImage("HelpIconLight");
}

const QImage& IconImages::imageOfDefaultMixerIcon() {
    return cachedImage("DefaultMixerIcon");
}

const QImage& IconImages::imageOfPracticeIcon() {
    return cachedImage("PracticeIcon");
}

// The glow look is a row of its own here, not the glow argument of imageOfPianoIcon, so the plain
// and glowing images each have a cache slot.
const QImage& IconImages::imageOfPracticeIconGlow() {
    return cachedImage("PracticeIconGlow");
}

const QImage& IconImages::imageOfPracticeIconLight() {
    return cachedImage("PracticeIconLight");
}

const QImage& IconImages::imageOfTutorialsIcon() {
    return cachedImage("TutorialsIcon");
}

const QImage& IconImages::imageOfStoreIcon() {
    return cachedImage("StoreIcon");
}

const QImage& IconImages::imageOfStoreIconSmall() {
    return cachedImage("StoreIconSmall");
}

const QImage& IconImages::imageOfMacMixerIcon() {
    return cachedImage("MacMixerIcon");
}

const QImage& IconImages::imageOfMixerIcon() {
    return cachedImage("MixerIcon");
}

const QImage& IconImages::imageOfMixerIconGlow() {
    return cachedImage("MixerIconGlow");
}

const QImage& IconImages::imageOfMetronomeIconLarge() {
    return cachedImage("MetronomeIconLarge");
}

const QImage& IconImages::imageOfMetronomeIconLargeFlipped() {
    return cachedImage("MetronomeIconLargeFlipped");
}

const QImage& IconImages::imageOfMetronomeIcon() {
    return cachedImage("MetronomeIcon");
}

const QImage& IconImages::imageOfMetronomeIconFlipped() {
    return cachedImage("MetronomeIconFlipped");
}

const QImage& IconImages::imageOfMetronomeIconSmall() {
    return cachedImage("MetronomeIconSmall");
}

const QImage& IconImages::imageOfMetronomeIconSmallGlow() {
    return cachedImage("MetronomeIconSmallGlow");
}

const QImage& IconImages::imageOfBassClefIcon() {
    return cachedImage("BassClefIcon");
}

const QImage& IconImages::imageOfClearIcon() {
    return cachedImage("ClearIcon");
}

const QImage& IconImages::imageOfDownArrow() {
    return cachedImage("DownArrow");
}

const QImage& IconImages::imageOfFindIconSmall() {
    return cachedImage("FindIconSmall");
}

const QImage& IconImages::imageOfInfoIcon() {
    return cachedImage("InfoIcon");
}

const QImage& IconImages::imageOfTrebleClefIcon() {
    return cachedImage("TrebleClefIcon");
}

const QImage& IconImages::imageOfTrebleClefIconSmall() {
    return cachedImage("TrebleClefIconSmall");
}

const QImage& IconImages::imageOfTrebleClefIconSmallGlow() {
    return cachedImage("TrebleClefIconSmallGlow");
}

const QImage& IconImages::imageOfListIcon() {
    return cachedImage("ListIcon");
}

const QImage& IconImages::imageOfLoopSelectionIcon() {
    return cachedImage("LoopSelectionIcon");
}

const QImage& IconImages::imageOfPlaySelectionIcon() {
    return cachedImage("PlaySelectionIcon");
}

const QImage& IconImages::imageOfPauseIcon() {
    return cachedImage("PauseIcon");
}

const QImage& IconImages::imageOfPlayIcon() {
    return cachedImage("PlayIcon");
}

const QImage& IconImages::imageOfPlayIconGlow() {
    return cachedImage("PlayIconGlow");
}

const QImage& IconImages::imageOfStopIcon() {
    return cachedImage("StopIcon");
}

const QImage& IconImages::imageOfStopIconGlow() {
    return cachedImage("StopIconGlow");
}

// The variant is part of the row name, so a caller chooses it by choosing the getter, and each
// variant is cached separately.
const QImage& IconImages::imageOfGlobalTranspositionIconBb() {
    return cachedImage("GlobalTranspositionIconBb");
}

const QImage& IconImages::imageOfGlobalTranspositionIconEb() {
    return cachedImage("GlobalTranspositionIconEb");
}

const QImage& IconImages::imageOfGlobalTranspositionIconC() {
    return cachedImage("GlobalTranspositionIconC");
}

const QImage& IconImages::imageOfGlobalTranspositionIconF() {
    return cachedImage("GlobalTranspositionIconF");
}

const QImage& IconImages::imageOfGlobalTranspositionIconG() {
    return cachedImage("GlobalTranspositionIconG");
}

const QImage& IconImages::imageOfEditorInsertIcon() {
    return cachedImage("EditorInsertIcon");
}

const QImage& IconImages::imageOfEditorDeleteIcon() {
    return cachedImage("EditorDeleteIcon");
}

const QImage& IconImages::imageOfEditorCursorDownIcon() {
    return cachedImage("EditorCursorDownIcon");
}

const QImage& IconImages::imageOfEditorCursorUpIcon() {
    return cachedImage("EditorCursorUpIcon");
}

const QImage& IconImages::imageOfSaveToDiskActivityIcon7() {
    return cachedImage("SaveToDiskActivityIcon7");
}

const QImage& IconImages::imageOfSaveToDiskActivityIcon8() {
    return cachedImage("SaveToDiskActivityIcon8");
}

const QImage& IconImages::imageOfLightBulbIcon() {
    return cachedImage("LightBulbIcon");
}

const QImage& IconImages::imageOfDocumentIcon() {
    return cachedImage("DocumentIcon");
}

const QImage& IconImages::imageOfBravonixLogo() {
    return cachedImage("BravonixLogo");
}

const QImage& IconImages::imageOfBravonixLogoFull() {
    return cachedImage("BravonixLogoFull");
}

const QImage& IconImages::imageOfZorviProLogo() {
    return cachedImage("ZorviProLogo");
}

// When its row is marked TileCaps10, callers pass the result to capInsets to learn the borders to
// use when resizing it.
const QImage& IconImages::imageOfTextFieldBackground() {
    return cachedImage("TextFieldBackground");
}

}  // namespace ui::kit
