/*
 * Builds the interface fonts once, in a function-local static, and each font getter returns one
 * field of it. Most fonts are the platform's general font at a set pixel size, some of them bold.
 * The two largest tray fonts go through ultraLightFont, which searches the installed families for
 * a thin face. The first font getter also forces the palette to be built.
 */
#include "ui/kit/style_kit.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui::kit {

namespace {

constexpr auto kUltraLightFace = "HelveticaNeue-UltraLight";
// Free sans families with an extra-light face, in order of preference (DejaVu's comes
// with fonts-dejavu-extra).
constexpr const char* kThinFallbackFamilies[] = {"DejaVu Sans", "Noto Sans", "Cantarell"};

QFont systemFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Replaces whatever size the desktop gave its general font; only the family and style carry
    // over.
    font.setPixelSize(pixelSize);
    return font;
}

QFont boldSystemFont(int pixelSize) {
    QFont font = systemFont(pixelSize);
    font.setBold(true);
    return font;
}

// One light enough style is sufficient, and a Thin face passes as well as an ExtraLight one. A
// family that is not installed lists no styles, so the answer is false.
bool hasThinFace(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        if (QFontDatabase::weight(family, style) <= QFont::ExtraLight) {
            return true;
        }
    }
    return false;
}

// The member initialisers query the font database, so nothing touches it until Fonts{} runs inside
// fonts().
struct Fonts {
    QFont tableText = systemFont(20);
    QFont tableDetailText = systemFont(14);
    QFont tableSectionHeaderText = boldSystemFont(18);
    QFont tableSectionFooterText = systemFont(12);
    QFont groupedTableDetailText = systemFont(16);
    QFont groupedTableHeaderText = systemFont(13);
    QFont mediumText = systemFont(18);
    QFont glassTrayBigText = StyleKit::ultraLightFont(80);
    QFont glassTrayBiggerText = StyleKit::ultraLightFont(100);
    QFont glassTrayFlatText = systemFont(60);
    QFont glassTraySharpText = systemFont(50);
    QFont playerControlsTimerText = systemFont(10);
    QFont playerControlsMainText = systemFont(18);
    QFont customKeyboard = systemFont(26);
    QFont barButtonItemText = boldSystemFont(18);
};

const Fonts& fonts() {
    // The palette comes first, as the kit's class set-up builds it before the fonts.
    static const Fonts instance = [] {
        // The colour itself is not wanted, only the building of the palette that the call sets
        // off.
        static_cast<void>(StyleKitIOS::foregroundColor());
        return Fonts{};
    }();
    return instance;
}

}  // namespace

QFont StyleKit::ultraLightFont(int pixelSize) {
    QFont font;
    // Asked first because QFont accepts any family name and quietly substitutes another when it is
    // missing.
    if (QFontDatabase::hasFamily(kUltraLightFace)) {
        font.setFamily(kUltraLightFace);
    } else {
        // The general font's family stays if no candidate has a thin face. If DejaVu Sans has none
        // and Noto Sans does, the loop stops at Noto Sans and never tests Cantarell.
        QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        for (const char* candidate : kThinFallbackFamilies) {
            if (hasThinFace(candidate)) {
                family = candidate;
                break;
            }
        }
        font.setFamily(family);
        // Needed only here: in the other branch the family name alone selects the face.
        font.setWeight(QFont::ExtraLight);
    }
    font.setPixelSize(pixelSize);
    return font;
}

// clang-format off
const QFont& StyleKit::tablelViewTextFont() { return fonts().tableText; }
// The reference points into the shared static, so a caller that wants another size or weight
// copies the font first.
const QFont& StyleKit::tablelViewDetailTextFont() { return fonts().tableDetailText; }
const QFont& StyleKit::tablelViewSectionHeaderTextFont() { return fonts().tableSectionHeaderText; }
const QFont& StyleKit::tablelViewSectionFooterTextFont() { return fonts().tableSectionFooterText; }
const QFont& StyleKit::groupedTablelViewDetailTextFont() { return fonts().groupedTableDetailText; }
const QFont& StyleKit::groupedTablelViewHeaderTextFont() { return fonts().groupedTableHeaderText; }
const QFont& StyleKit::mediumTextFont() { return fonts().mediumText; }
const QFont& StyleKit::glassTrayBigTextFont() { return fonts().glassTrayBigText; }
const QFont& StyleKit::glassTrayBiggerTextFont() { return fonts().glassTrayBiggerText; }
const QFont& StyleKit::glassTrayFlatTextFont() { return fonts().glassTrayFlatText; }
const QFont& StyleKit::glassTraySharpTextFont() { return fonts().glassTraySharpText; }
const QFont& StyleKit::playerControlsTimerTextFont() { return fonts().playerControlsTimerText; }
const QFont& StyleKit::playerControlsMainTextFont() { return fonts().playerControlsMainText; }
const QFont& StyleKit::customKeyboardFont() { return fonts().customKeyboard; }
const QFont& StyleKit::barButtonItemTextFont() { return fonts().barButtonItemText; }
// clang-format on

}  // namespace ui::kit
