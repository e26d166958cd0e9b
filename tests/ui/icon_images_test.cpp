#include "ui/kit/icon_images.h"
#include "ui/kit/icon_targets.h"
#include "ui/kit/resizable_image.h"
#include "ui/kit/style_kit.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "gfx/recording_canvas.h"

namespace {

using ui::kit::IconArgs;
using ui::kit::IconImageRow;
using ui::kit::IconImages;
using ui::kit::IconParameters;
using ui::kit::IconTargets;
using ui::kit::StyleKit;

// Every argument combination a getter's parameters allow.
std::vector<IconArgs> argumentSets(const IconImageRow& row) {
    switch (row.parameters) {
        case IconParameters::None:
            return {IconArgs{}};
        case IconParameters::SelectedGlow:
            return {{false, false, {}}, {true, false, {}}, {false, true, {}}, {true, true, {}}};
        case IconParameters::FrameOn:
            return {{false, false, {0, 0, row.canvas.width, row.canvas.height}},
                    {true, false, {0, 0, row.canvas.width, row.canvas.height}}};
        default:
            return {{false, false, {}}, {true, false, {}}};
    }
}

TEST(IconImages, EveryRowHasAUniqueNameACanvasAndADrawer) {
    std::set<std::string_view> names;
    for (const auto& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            SCOPED_TRACE(std::string(row.name));
            EXPECT_TRUE(names.insert(row.name).second) << "registered twice";
            EXPECT_GT(row.canvas.width, 0);
            EXPECT_GT(row.canvas.height, 0);
            EXPECT_NE(row.draw, nullptr);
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
                EXPECT_EQ(image.width(), std::ceil(row.canvas.width * scale));
            }
        }
    }
}

TEST(IconImages, CachedGetterReturnsTheSameImageObject) {
    const QImage& first = StyleKit::imageOfLoopingIcon();
    const QImage& second = StyleKit::imageOfLoopingIcon();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.deviceIndependentSize(), QSizeF(36, 30));
}

TEST(IconImages, GetterWithParametersDrawsAFreshImageEachCall) {
    const QImage a = StyleKit::imageOfPianoIcon(true, false);
    const QImage b = StyleKit::imageOfPianoIcon(true, false);
    ASSERT_FALSE(a.isNull());
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, StyleKit::imageOfPianoIcon(false, false));
}

TEST(IconImages, UnknownOrParameterNamesGiveNoCachedImage) {
    EXPECT_TRUE(IconImages::cachedImage("NoSuchIcon").isNull());
    EXPECT_TRUE(IconImages::cachedImage("PianoIcon").isNull());
    EXPECT_TRUE(IconImages::image("NoSuchIcon", {}).isNull());
}

TEST(IconImages, TabIconsKeepTheirDrawnColours) {
    EXPECT_TRUE(IconImages::keepsOriginalColors(StyleKit::imageOfMoreTabIcon(true)));
    EXPECT_FALSE(IconImages::keepsOriginalColors(StyleKit::imageOfPianoIcon(true, true)));
}

// A resizable image keeps its 10-point corners at any size and tiles its middle.
TEST(IconImages, ResizableImageKeepsItsCorners) {
    const IconImageRow row{"Tile",
                           {30, 30},
                           IconParameters::None,
                           [](gfx::Canvas& c, const IconArgs&) {
                               c.setFillColor(gfx::Color::rgba(0, 0, 1, 1));
                               c.fillRect({0, 0, 30, 30});
                               c.setFillColor(gfx::Color::rgba(1, 0, 0, 1));
                               c.fillRect({0, 0, 5, 5});
                           },
                           ui::kit::IconExtraStep::TileCaps10};
    const QImage tile = IconImages::render(row, {}, 2);
    EXPECT_EQ(IconImages::capInsets(tile), QMarginsF(10, 10, 10, 10));
    QImage field(200, 80, QImage::Format_ARGB32_Premultiplied);
    field.fill(Qt::transparent);
    {
        QPainter painter(&field);
        ui::kit::drawResizable(painter, QRectF(0, 0, 100, 40), tile);
    }
    EXPECT_EQ(field.pixelColor(4, 4), QColor(255, 0, 0));      // the corner as drawn
    EXPECT_EQ(field.pixelColor(50, 4), QColor(0, 0, 255));     // edge tiled from the middle
    EXPECT_EQ(field.pixelColor(99, 39), QColor(0, 0, 255));    // far corner
    EXPECT_EQ(field.pixelColor(150, 60), QColor(0, 0, 0, 0));  // nothing past the target
}

TEST(IconTargets, SettingACollectionGivesEveryControlTheImage) {
    IconTargets kit;
    auto first = std::make_unique<QLabel>();
    auto second = std::make_unique<QPushButton>();
    EXPECT_EQ(kit.targets("loopingIconTargets"), nullptr);
    ASSERT_TRUE(kit.setTargets("loopingIconTargets", {first.get(), second.get()}).ok());
    EXPECT_FALSE(first->pixmap().isNull());
    EXPECT_FALSE(second->icon().isNull());
    EXPECT_EQ(first->pixmap().toImage(),
              StyleKit::imageOfLoopingIcon().convertToFormat(first->pixmap().toImage().format()));
    ASSERT_NE(kit.targets("loopingIconTargets"), nullptr);
    EXPECT_EQ(kit.targets("loopingIconTargets")->size(), 2u);

    // An empty list gives nobody an image; the earlier controls keep theirs.
    ASSERT_TRUE(kit.setTargets("loopingIconTargets", {}).ok());
    EXPECT_TRUE(kit.targets("loopingIconTargets")->empty());
    EXPECT_FALSE(first->pixmap().isNull());
}

TEST(IconTargets, ControlsDestroyedAfterHandOverAreSkipped) {
    IconTargets kit;
    auto label = std::make_unique<QLabel>();
    ui::kit::IconTarget target(label.get());
    label.reset();
    EXPECT_TRUE(kit.setTargets("addIconTargets", {target}).ok());
}

TEST(IconTargets, UnknownCollectionStoresNothing) {
    IconTargets kit;
    auto label = std::make_unique<QLabel>();
    const foundation::Status status = kit.setTargets("pianoIconTargets", {label.get()});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, QStringLiteral("error.icons.unknown_collection"));
    EXPECT_EQ(kit.targets("pianoIconTargets"), nullptr);
    EXPECT_TRUE(label->pixmap().isNull());
    // Every cached getter has its collection, and only those.
    for (const std::string& name : IconTargets::collectionNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(kit.setTargets(name, {}).ok());
    }
}

}  // namespace
