/*
 * Computes the whole palette in one pass and hands out references to its fields. Base colours are
 * literals; their shades come from them through darkened(), and the cell separator through a
 * change of brightness. The first getter called triggers the build, and later calls only read. The
 * title bar gradient is a separate static made from two palette colours.
 */
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

namespace {

// The palette's constants are single-precision values widened to the colour's doubles.
constexpr gfx::Color constant(float r, float g, float b, float a = 1.0f) {
    // Widening keeps the single-precision rounding: 0.902f becomes about 0.90200001, so it does
    // not compare equal to the double 0.902.
    return gfx::Color{r, g, b, a};
}

// Filled once by buildPalette and from then on reached only through a const reference. A new
// colour needs a field here, a line in buildPalette and a getter.
struct Palette {
    gfx::Color foreground;
    gfx::Color foregroundDark;
    gfx::Color foregroundDarker;
    gfx::Color foregroundDarkest;
    gfx::Color mainTint;
    gfx::Color mainTintDark;
    gfx::Color mainTintDarker;
    gfx::Color mainTintLightDesat;
    gfx::Color mainTintDarkSat;
    gfx::Color mainTintDisabled;
    gfx::Color mainTintDarkDesat;
    gfx::Color background;
    gfx::Color backgroundDark;
    gfx::Color textFieldBackground;
    gfx::Color cellBackground;
    gfx::Color cellDarkBackground;
    gfx::Color cellSelectedBackground;
    gfx::Color cellSeparator;
    gfx::Color cellDetailText;
    gfx::Color sectionHeader;
    gfx::Color sectionHeaderText;
    gfx::Color defaultSongBackground;
    gfx::Color chordDiagramsBackground;
    gfx::Color blueGlass;
    gfx::Color playerControlsGradientTop;
    gfx::Color playerControlsGradientBottom;
    gfx::Color glassTableViewSeparator;
    gfx::Color customKeyboardIPhone;
    gfx::Color customKeyboardIPad;
};

// Built in the order the shades depend on one another; the separator keeps the cell
// background's hue, saturation and alpha at brightness 0.3.
Palette buildPalette() {
    Palette p;
    p.foreground = constant(0.902f, 0.89f, 0.855f);
    // Each shade is taken from the base and not from the shade before it, so the fractions do not
    // compound: red 0.902 becomes 0.6765, then 0.451, then 0.2255.
    p.foregroundDark = StyleKitIOS::darkened(p.foreground, 0.25);
    p.foregroundDarker = StyleKitIOS::darkened(p.foreground, 0.5);
    p.foregroundDarkest = StyleKitIOS::darkened(p.foreground, 0.75);
    p.mainTint = constant(0.58f, 0.835f, 1.0f);
    // Same rule as for the foreground: blue 1.0 gives 0.75 here and 0.5 on the next line, while
    // alpha stays 1.
    p.mainTintDark = StyleKitIOS::darkened(p.mainTint, 0.25);
    p.mainTintDarker = StyleKitIOS::darkened(p.mainTint, 0.5);
    // This tint and the three after it are literals of their own, so a change to mainTint does not
    // move them.
    p.mainTintLightDesat = constant(0.624f, 0.733f, 0.8f);
    p.mainTintDarkSat = constant(0.196f, 0.506f, 0.702f);
    p.mainTintDisabled = constant(0.388f, 0.459f, 0.502f);
    p.mainTintDarkDesat = constant(0.175f, 0.252f, 0.302f);
    p.background = constant(0.106f, 0.153f, 0.188f);
    p.backgroundDark = constant(0.106f, 0.133f, 0.149f);
    p.textFieldBackground = constant(0.322f, 0.369f, 0.4f);
    p.cellBackground = constant(0.153f, 0.176f, 0.2f);
    // Both cell shades read cellBackground, which must already be set. Its red of 0.153 becomes
    // 0.1377 at fraction 0.1 and 0.1224 at 0.2.
    p.cellDarkBackground = StyleKitIOS::darkened(p.cellBackground, 0.1);
    p.cellSelectedBackground = StyleKitIOS::darkened(p.cellBackground, 0.2);
    // The cell background's brightness is its largest channel, 0.2. Raising that to 0.3 at the
    // same hue and saturation scales each channel by 1.5, so (0.153, 0.176, 0.2) becomes about
    // (0.23, 0.264, 0.3), a line lighter than the cell it divides.
    gfx::Hsba separator = p.cellBackground.toHsba();
    separator.brightness = 0.3;
    p.cellSeparator = gfx::Color::fromHsba(separator);
    p.cellDetailText = constant(0.451f, 0.541f, 0.6f);
    p.sectionHeader = constant(0.224f, 0.271f, 0.298f);
    p.sectionHeaderText = constant(0.627f, 0.733f, 0.796f);
    p.defaultSongBackground = constant(0.976f, 0.976f, 0.976f);
    p.chordDiagramsBackground = constant(0.0f, 0.247f, 0.4f);
    // The one palette colour that is not opaque: at alpha 0.95 a little of what lies behind it
    // shows through.
    p.blueGlass = constant(0.059f, 0.204f, 0.302f, 0.95f);
    p.playerControlsGradientTop = constant(0.188f, 0.224f, 0.251f);
    p.playerControlsGradientBottom = constant(0.114f, 0.133f, 0.149f);
    p.glassTableViewSeparator = constant(0.133f, 0.38f, 0.545f);
    p.customKeyboardIPhone = constant(0.118f, 0.129f, 0.137f);
    p.customKeyboardIPad = constant(0.047f, 0.047f, 0.051f);
    return p;
}

// A function-local static: built once on first use, other threads wait for it.
const Palette& palette() {
    static const Palette instance = buildPalette();
    return instance;
}

}  // namespace

gfx::Color StyleKitIOS::darkened(const gfx::Color& base, double fraction) {
    // All four channels move in a straight line toward opaque black: fraction 0 returns the base
    // and fraction 1 gives {0, 0, 0, 1}. Nothing is clamped, so the fraction has to lie between 0
    // and 1; 1.5 would make a positive red negative.
    const double keep = 1.0 - fraction;
    return {base.red * keep, base.green * keep, base.blue * keep, base.alpha * keep + fraction};
}

// clang-format off
const gfx::Color& StyleKitIOS::foregroundColor() { return palette().foreground; }
// The getters hand out the palette's own fields, so a caller may keep the reference, and a changed
// shade is made on a copy, for instance with darkened().
const gfx::Color& StyleKitIOS::foregroundDarkColor() { return palette().foregroundDark; }
const gfx::Color& StyleKitIOS::foregroundDarkerColor() { return palette().foregroundDarker; }
const gfx::Color& StyleKitIOS::foregroundDarkestColor() { return palette().foregroundDarkest; }
const gfx::Color& StyleKitIOS::mainTintColor() { return palette().mainTint; }
const gfx::Color& StyleKitIOS::mainTintDarkColor() { return palette().mainTintDark; }
const gfx::Color& StyleKitIOS::mainTintDarkerColor() { return palette().mainTintDarker; }
const gfx::Color& StyleKitIOS::mainTintLightDesatColor() { return palette().mainTintLightDesat; }
const gfx::Color& StyleKitIOS::mainTintDarkSatColor() { return palette().mainTintDarkSat; }
const gfx::Color& StyleKitIOS::mainTintDisabledColor() { return palette().mainTintDisabled; }
const gfx::Color& StyleKitIOS::mainTintDarkDesatColor() { return palette().mainTintDarkDesat; }
const gfx::Color& StyleKitIOS::backgroundColor() { return palette().background; }
const gfx::Color& StyleKitIOS::backgroundDarkColor() { return palette().backgroundDark; }
const gfx::Color& StyleKitIOS::textFieldBackgroundColor() { return palette().textFieldBackground; }
// The tableView getters map to the shorter cell and section field names of Palette.
const gfx::Color& StyleKitIOS::tableViewCellBackgroundColor() { return palette().cellBackground; }
const gfx::Color& StyleKitIOS::tableViewCellDarkBackgroundColor() { return palette().cellDarkBackground; }
const gfx::Color& StyleKitIOS::tableViewCellSelectedBackgroundColor() { return palette().cellSelectedBackground; }
const gfx::Color& StyleKitIOS::tableViewCellSeparatorColor() { return palette().cellSeparator; }
const gfx::Color& StyleKitIOS::tableViewCellDetailTextColor() { return palette().cellDetailText; }
const gfx::Color& StyleKitIOS::tableViewSectionHeaderColor() { return palette().sectionHeader; }
const gfx::Color& StyleKitIOS::tableViewSectionHeaderTextColor() { return palette().sectionHeaderText; }
const gfx::Color& StyleKitIOS::defaultSongBackgroundColor() { return palette().defaultSongBackground; }
const gfx::Color& StyleKitIOS::chordDiagramsBackgroundColor() { return palette().chordDiagramsBackground; }
const gfx::Color& StyleKitIOS::blueGlassColor() { return palette().blueGlass; }
const gfx::Color& StyleKitIOS::playerControlsGradientTopColor() { return palette().playerControlsGradientTop; }
const gfx::Color& StyleKitIOS::playerControlsGradientBottomColor() { return palette().playerControlsGradientBottom; }
const gfx::Color& StyleKitIOS::glassTableViewSeparatorColor() { return palette().glassTableViewSeparator; }
const gfx::Color& StyleKitIOS::customKeyboardIPhoneColor() { return palette().customKeyboardIPhone; }
const gfx::Color& StyleKitIOS::customKeyboardIPadColor() { return palette().customKeyboardIPad; }
// clang-format on

const PCGradient& StyleKitIOS::titleBarGradient() {
    // Through the getters, so the palette is complete before the gradient is made.
    static const PCGradient gradient =
        *PCGradient::gradientWithColors({mainTintDarkDesatColor(), backgroundColor()}, {0.0, 1.0});
    // The optional can be dereferenced unchecked because two colours meet two locations, and
    // gradientWithColors refuses only empty or unequal lists. A stop added to one list needs its
    // partner in the other.
    return gradient;
}

}  // namespace ui::kit
