/*
 * Checks the fonts that StyleKit hands out: the requested size and weight, the family used, and
 * the fallback when a face is not installed. A table of getters drives the first test, and the
 * others look at single fonts. What a QFont requests and what QFontInfo resolves can differ, so
 * the fallback test checks both.
 */
#include "ui/kit/style_kit.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

using ui::kit::StyleKit;

// The getters are held as plain function pointers that return a reference, so a getter that
// returned its font by value would not fit this type.
struct FontCase {
    const char* name;
    const QFont& (*getter)();
    int pixelSize;
    bool bold;
};

TEST(Fonts, SizesAndWeightsInBuildOrder) {
    const FontCase cases[] = {
        {"tablelViewTextFont", &StyleKit::tablelViewTextFont, 20, false},
        {"tablelViewDetailTextFont", &StyleKit::tablelViewDetailTextFont, 14, false},
        {"tablelViewSectionHeaderTextFont", &StyleKit::tablelViewSectionHeaderTextFont, 18, true},
        {"tablelViewSectionFooterTextFont", &StyleKit::tablelViewSectionFooterTextFont, 12, false},
        {"groupedTablelViewDetailTextFont", &StyleKit::groupedTablelViewDetailTextFont, 16, false},
        {"groupedTablelViewHeaderTextFont", &StyleKit::groupedTablelViewHeaderTextFont, 13, false},
        {"mediumTextFont", &StyleKit::mediumTextFont, 18, false},
        {"glassTrayBigTextFont", &StyleKit::glassTrayBigTextFont, 80, false},
        {"glassTrayBiggerTextFont", &StyleKit::glassTrayBiggerTextFont, 100, false},
        {"glassTrayFlatTextFont", &StyleKit::glassTrayFlatTextFont, 60, false},
        {"glassTraySharpTextFont", &StyleKit::glassTraySharpTextFont, 50, false},
        {"playerControlsTimerTextFont", &StyleKit::playerControlsTimerTextFont, 10, false},
        {"playerControlsMainTextFont", &StyleKit::playerControlsMainTextFont, 18, false},
        {"customKeyboardFont", &StyleKit::customKeyboardFont, 26, false},
        {"barButtonItemTextFont", &StyleKit::barButtonItemTextFont, 18, true},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont& font = c.getter();
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_FALSE(QFontInfo(font).family().isEmpty());
        // A second call must return the same object, not another font of equal value.
        EXPECT_EQ(&c.getter(), &font);
    }
}

TEST(Fonts, SystemFacesUseTheSystemFamily) {
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(StyleKit::tablelViewTextFont().family(), system);
    EXPECT_EQ(StyleKit::barButtonItemTextFont().family(), system);
}

// Regression: the tray's ultra-light face is not on Linux, which used to leave its big
// labels with no font at all.
TEST(Fonts, MissingUltraLightFaceFallsBackToAThinSansAtTheSameSize) {
    // The fallback can be seen only where the face is absent, so an installed copy stops the test
    // here instead of letting it measure the real face.
    ASSERT_FALSE(QFontDatabase::hasFamily("HelveticaNeue-UltraLight"));
    for (const QFont* font :
         {&StyleKit::glassTrayBigTextFont(), &StyleKit::glassTrayBiggerTextFont()}) {
        SCOPED_TRACE(font->pixelSize());
        EXPECT_FALSE(font->family().isEmpty());
        EXPECT_EQ(font->weight(), QFont::ExtraLight);
        const QFontInfo resolved(*font);
        EXPECT_EQ(resolved.pixelSize(), font->pixelSize());
        // With fonts-dejavu-extra installed the matcher finds a real thin face.
        EXPECT_LE(resolved.weight(), QFont::Light);
    }
    // The fallback takes the size it is given, not just the 80 and 100 of the tray labels.
    EXPECT_EQ(StyleKit::ultraLightFont(33).pixelSize(), 33);
}

}  // namespace
