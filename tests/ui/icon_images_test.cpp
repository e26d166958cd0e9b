/*
 * Checks the layer that turns drawers into images: lookup by name, rendering at a scale, caching,
 * and the facts recorded with an image. Several tests walk IconImages::groups(), so a newly
 * registered row is covered without an edit here, with argumentSets() choosing arguments that fit
 * the row's parameter kind. The others take single getters and tell a cached image from a fresh
 * one by object address and QImage cache key.
 */
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit.h"

#include <gtest/gtest.h>

#include <set>

#include "gfx/recording_canvas.h"

namespace {

using ui::kit::IconArgs;
using ui::kit::IconImageRow;
using ui::kit::IconImages;
using ui::kit::IconParameters;
using ui::kit::StyleKit;

// Every argument combination a getter's parameters allow.
std::vector<IconArgs> argumentSets(const IconImageRow& row) {
    // The initialisers are first flag, second flag, frame. Only SelectedGlow uses both flags,
    // hence four combinations; FrameOn needs a frame, for which the row's nominal canvas serves.
    switch (row.parameters) {
        case IconParameters::None:
            return {IconArgs{}};
        case IconParameters::SelectedGlow:
            return {{false, false, {}}, {true, false, {}}, {false, true, {}}, {true, true, {}}};
        case IconParameters::FrameOn:
            return {{false, false, {0, 0, row.canvas.width, row.canvas.height}},
                    {true, false, {0, 0, row.canvas.width, row.canvas.height}}};
        // The remaining kinds, a selected, selected-tab or dark switch, all travel in the first
        // flag.
        default:
            return {{false, false, {}}, {true, false, {}}};
    }
}

TEST(IconImages, EveryRowHasAUniqueNameACanvasAndADrawer) {
    std::set<std::string_view> names;
    for (const auto& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            SCOPED_TRACE(std::string(row.name));
            // insert() reports false for a name already in the set, even when the first one came
            // from another group.
            EXPECT_TRUE(names.insert(row.name).second) << "registered twice";
            EXPECT_GT(row.canvas.width, 0);
            EXPECT_GT(row.canvas.height, 0);
            EXPECT_NE(row.draw, nullptr);
            // Compares addresses, not contents, so lookup and groups() must hand out the same row
            // objects.
            EXPECT_EQ(IconImages::find(row.name), &row);
        }
    }
    EXPECT_EQ(IconImages::find("NoSuchIcon"), nullptr);
}

// A drawer hands the caller's canvas back as it found it: balanced saves, and no
// transformation left behind, in every state.
TEST(IconImages, EveryDrawerLeavesTheCanvasStateBalanced) {
    for (const auto& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            for (const IconArgs& args : argumentSets(row)) {
                SCOPED_TRACE(std::string(row.name));
                gfx::RecordingCanvas canvas;
                row.draw(canvas, args);
                EXPECT_EQ(canvas.saveDepth(), 0);
                // A default Transform is the identity, the state a fresh canvas starts in.
                EXPECT_EQ(canvas.state().transform, gfx::Transform{});
                EXPECT_FALSE(canvas.entries().empty()) << "draws nothing";
            }
        }
    }
}

TEST(IconImages, ImageSizeInPointsIsTheCanvasAtAnyScale) {
    for (const auto& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            SCOPED_TRACE(std::string(row.name));
            for (const double scale : {1.0, 2.0}) {
                const QImage image = IconImages::render(row, argumentSets(row).front(), scale);
                ASSERT_FALSE(image.isNull());
                EXPECT_EQ(image.deviceIndependentSize(),
                          QSizeF(row.canvas.width, row.canvas.height));
                // A fractional pixel size rounds up so the edge is not lost; 33 points at scale 2
                // give 66 pixels.
                EXPECT_EQ(image.width(), std::ceil(row.canvas.width * scale));
            }
        }
    }
}

TEST(IconImages, CachedGetterReturnsTheSameImageObject) {
    const QImage& first = StyleKit::imageOfLoopingIcon();
    const QImage& second = StyleKit::imageOfLoopingIcon();
    ASSERT_FALSE(first.isNull());
    // Binding to references matters: copies would have different addresses even if the cache
    // worked.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.deviceIndependentSize(), QSizeF(36, 30));
}

TEST(IconImages, GetterWithParametersDrawsAFreshImageEachCall) {
    const QImage a = StyleKit::imageOfPianoIcon(true, false);
    const QImage b = StyleKit::imageOfPianoIcon(true, false);
    ASSERT_FALSE(a.isNull());
    // Different cache keys show two separate renderings, while QImage's equality on the next line
    // compares the pixels.
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, StyleKit::imageOfPianoIcon(false, false));
}

TEST(IconImages, UnknownOrParameterNamesGiveNoCachedImage) {
    EXPECT_TRUE(IconImages::cachedImage("NoSuchIcon").isNull());
    // This name is registered, but its getter takes parameters, so there is no single image to
    // cache and the result is null.
    EXPECT_TRUE(IconImages::cachedImage("PianoIcon").isNull());
    EXPECT_TRUE(IconImages::image("NoSuchIcon", {}).isNull());
}

TEST(IconImages, TabIconsKeepTheirDrawnColours) {
    EXPECT_TRUE(IconImages::keepsOriginalColors(StyleKit::imageOfMoreTabIcon(true)));
    EXPECT_FALSE(IconImages::keepsOriginalColors(StyleKit::imageOfPianoIcon(true, true)));
}

// A resizable image records its 10-point corners, so it can be stretched without them.
TEST(IconImages, ResizableImageRecordsItsCorners) {
    // The row is built by hand and never registered; render() needs only the row itself.
    const IconImageRow row{"Tile",
                           {30, 30},
                           IconParameters::None,
                           [](gfx::Canvas& c, const IconArgs&) {
                               c.setFillColor(gfx::Color::rgba(0, 0, 1, 1));
                               c.fillRect({0, 0, 30, 30});
                           },
                           ui::kit::IconExtraStep::TileCaps10};
    const QImage tile = IconImages::render(row, {}, 2);
    // The insets are in points: rendering at scale 2 leaves them at 10, not 20.
    EXPECT_EQ(IconImages::capInsets(tile), QMarginsF(10, 10, 10, 10));
}

}  // namespace
