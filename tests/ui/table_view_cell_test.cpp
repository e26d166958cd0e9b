/*
 * Renders table rows off screen and reads the pixels back to check colours, alignment, accessories
 * and icons. The font test alone skips painting and reads the delegate's look directly. The others
 * put an item with its roles into a one-row model and have a delegate paint it into an image,
 * mostly through paintRow; inkColumns then measures how far the text extends sideways. Expected
 * colours are fetched from StyleKit at run time, so a palette change moves both sides of a
 * comparison together. Fonts and pixmaps need a running application object, so these tests depend
 * on one being created first.
 */
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "ui/kit/style_kit.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"

namespace {

using namespace ui::kit;

// Among these cases the plain Value1 delegate is the exception: it keeps the system font for its
// detail, while the swipe delegate with the same style takes the kit's detail font.
TEST(TableViewCell, DetailFontByLayoutAndKind) {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    struct Case {
        const char* name;
        CellStyle style;
        bool swipe;
        QFont detailFont;
    };
    const Case cases[] = {
        {"standard default", CellStyle::Default, false, StyleKit::tablelViewDetailTextFont()},
        {"standard value1 keeps the system font", CellStyle::Value1, false, system},
        {"standard value2", CellStyle::Value2, false, StyleKit::tablelViewDetailTextFont()},
        {"standard subtitle", CellStyle::Subtitle, false, StyleKit::tablelViewDetailTextFont()},
        {"swipe value1", CellStyle::Value1, true, StyleKit::tablelViewDetailTextFont()},
        {"swipe subtitle", CellStyle::Subtitle, true, StyleKit::tablelViewDetailTextFont()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both delegates are built for every case so that look, which may refer into either of
        // them, has a living owner until the iteration ends.
        const TableViewCellDelegate standard(c.style);
        const SwipeTableViewCellDelegate swipe(c.style);
        const CellLook& look = c.swipe ? swipe.look() : standard.look();
        EXPECT_EQ(look.detailFont, c.detailFont);
        // Whatever the font, the colours are the kit's.
        EXPECT_EQ(look.textFont, StyleKit::tablelViewTextFont());
        EXPECT_EQ(look.textColor, StyleKit::foregroundColor());
        EXPECT_EQ(look.detailTextColor, StyleKit::tableViewCellDetailTextColor());
        EXPECT_EQ(look.background, StyleKit::tableViewCellBackgroundColor());
    }
    // Built without a style or any setter call, the swipe delegate must already give its menu the
    // cell background colour.
    EXPECT_EQ(SwipeTableViewCellDelegate().menuBackgroundColor(),
              StyleKit::tableViewCellBackgroundColor());
}

// Paints row 0 of a one-row model into an image of `size`.
QImage paintRow(const TableViewCellDelegate& delegate, QStandardItem* item, const QSize& size,
                bool selected) {
    // The model takes ownership of the item and deletes it when this function returns. Callers
    // must therefore pass a fresh heap item on each call and not touch it afterwards.
    QStandardItemModel model;
    model.appendRow(item);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks whatever the delegate leaves unpainted, so a gap shows up as a wrong
    // background colour or as ink instead of passing unnoticed.
    image.fill(Qt::magenta);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    // There is no view or selection model here; this state flag is all that tells the delegate the
    // row is selected.
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
}

// The columns [first, last] where anything but the row's background is drawn.
std::pair<int, int> inkColumns(const QImage& image) {
    const QRgb background = toQColor(StyleKit::tableViewCellBackgroundColor()).rgb();
    // If nothing is drawn, these starting values come back as {width, -1}. First is then greater
    // than last, which a caller can detect with ASSERT_LT.
    int first = image.width();
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // Two pixel rows are skipped at the top and bottom, so the separator on the last row does
        // not count as ink across the width. A 44 px row is scanned from y 2 to 41.
        for (int y = 2; y < image.height() - 2; ++y) {
            if (image.pixel(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
        }
    }
    return {first, last};
}

TEST(TableViewCell, TextAlignmentAndDetailColourFromTheItem) {
    const TableViewCellDelegate plain(CellStyle::Default);
    auto* left = new QStandardItem("Reset");
    const auto [leftFirst, leftLast] = inkColumns(paintRow(plain, left, QSize(320, 44), false));
    EXPECT_LT(leftFirst, 30);
    auto* centred = new QStandardItem("Reset");
    centred->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const auto [first, last] = inkColumns(paintRow(plain, centred, QSize(320, 44), false));
    ASSERT_LT(first, last);
    // The middle of a 320 px row is 160. The tolerance of 4 allows for the space around the
    // glyphs, since ink is measured here and not the text's layout box.
    EXPECT_NEAR((first + last) / 2.0, 160, 4);
    EXPECT_EQ(last - first, leftLast - leftFirst);  // moved, not resized

    // A detail in a colour of its own; without one the look's colour.
    const TableViewCellDelegate value1(CellStyle::Value1);
    // Makes a new item per call because paintRow's model deletes it. Only the right half, x from
    // 160, is searched, which keeps the title on the left out of the count.
    auto countRedPixels = [&](bool coloured) {
        auto* item = new QStandardItem("Help");
        item->setData("12", cell_role::kDetailText);
        if (coloured) {
            item->setData(QColor(Qt::red), cell_role::kDetailTextColor);
        }
        const QImage image = paintRow(value1, item, QSize(320, 44), false);
        int red = 0;
        for (int x = 160; x < 320; ++x) {
            for (int y = 0; y < 44; ++y) {
                const QColor c = image.pixelColor(x, y);
                // Thresholds are used instead of an exact match because antialiased glyph edges
                // blend with the background; a strongly red edge pixel still counts.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        return red;
    };
    EXPECT_GT(countRedPixels(true), 10);
    EXPECT_EQ(countRedPixels(false), 0);
}

TEST(TableViewCell, BackgroundCoversTheWholeRowAtAnySize) {
    const TableViewCellDelegate delegate(CellStyle::Subtitle);
    for (const QSize size : {QSize(320, 44), QSize(700, 90)}) {
        for (const bool selected : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width() << " selected " << selected);
            const QRgb expected =
                toQColor(selected ? StyleKit::tableViewCellSelectedBackgroundColor()
                                  : StyleKit::tableViewCellBackgroundColor())
                    .rgb();
            auto* item = new QStandardItem("Evening Harbour");
            item->setData("M. Alder", cell_role::kDetailText);
            const QImage image = paintRow(delegate, item, size, selected);
            const int w = size.width() - 1;
            const int h = size.height() - 1;
            // The bottom right corner is left out because the separator reaches it; it is checked
            // separately below. For a 320 by 44 row the points are (0, 0), (319, 0), (0, 43) and
            // (319, 21).
            for (const QPoint p : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h / 2)}) {
                EXPECT_EQ(image.pixel(p), expected) << p.x() << "," << p.y();
            }
            // The separator runs under the text, not into the left margin.
            EXPECT_EQ(image.pixel(w, h), toQColor(StyleKit::tableViewCellSeparatorColor()).rgb());
        }
    }
}

TEST(TableViewCell, AccessoryPainterIsSwappableAndGetsItsBoxAndColour) {
    // The widths are written out instead of taken from accessorySize, so a changed size makes the
    // pixel checks fail.
    for (const auto& [accessory, width] :
         {std::pair{CellAccessory::DisclosureIndicator, 10},
          std::pair{CellAccessory::CheckMark, 15}, std::pair{CellAccessory::Lock, 16}}) {
        SCOPED_TRACE(width);
        std::vector<CellAccessory> calls;
        TableViewCellDelegate delegate(CellStyle::Default);
        // The stand-in fills the accessory's whole box in the colour it is given.
        delegate.setAccessoryPainter(
            [&calls](gfx::Canvas& canvas, CellAccessory a, const gfx::Color& c) {
                calls.push_back(a);
                const gfx::Size box = accessorySize(a);
                canvas.setFillColor(c);
                // The rectangle starts at the origin, so it lands in the right place only if the
                // delegate has already moved the canvas to the accessory's box.
                canvas.fillRect({0, 0, box.width, box.height});
            });
        auto* item = new QStandardItem("Swing");
        item->setData(static_cast<int>(accessory), cell_role::kAccessory);
        item->setData(QColor(0, 255, 0), cell_role::kAccessoryColor);
        const QImage image = paintRow(delegate, item, QSize(320, 44), false);
        ASSERT_EQ(calls, std::vector<CellAccessory>{accessory});
        // 15 px from the right edge, 20 px tall, centred on the 44 px row.
        const QRgb green = qRgb(0, 255, 0);
        // A 10 px wide accessory starts at 320 - 15 - 10 = 295 and covers columns 295 to 304 and
        // rows 12 to 31. Two opposite corners must be green, and one pixel beyond each of the four
        // sides must not be.
        const int left = 320 - 15 - width;
        EXPECT_EQ(image.pixel(left, 12), green);
        EXPECT_EQ(image.pixel(320 - 16, 31), green);
        EXPECT_NE(image.pixel(left - 1, 12), green);
        EXPECT_NE(image.pixel(320 - 15, 12), green);
        EXPECT_NE(image.pixel(left, 11), green);
        EXPECT_NE(image.pixel(left, 32), green);
    }
}

TEST(TableViewCell, RowsWithoutAnAccessoryDrawNone) {
    int calls = 0;
    TableViewCellDelegate delegate(CellStyle::Value1);
    delegate.setAccessoryPainter(
        [&calls](gfx::Canvas&, CellAccessory, const gfx::Color&) { ++calls; });
    static_cast<void>(paintRow(delegate, new QStandardItem("Tempo"), QSize(320, 44), true));
    EXPECT_EQ(calls, 0);
}

// A chooser row's kit icon follows the row's selection: the selected drawing of a
// getter with a selected flag when the row is selected, its normal one otherwise,
// drawn at its canvas size at the row's left.
TEST(TableViewCell, RowIconFromTheKitFollowsTheSelection) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(StyleKit::imageOfClassicFontIcon(false)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(StyleKit::imageOfClassicFontIcon(true)), QIcon::Selected);
    const TableViewCellDelegate delegate(CellStyle::Value2);
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        // The row is painted by hand here because paintRow has no way to set the option's
        // decoration size.
        QStandardItemModel model;
        auto* item = new QStandardItem("Chart font");
        item->setData(icon, Qt::DecorationRole);
        model.appendRow(item);
        QImage image(QSize(320, 44), QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 320, 44);
        option.decorationSize = QSize(32, 32);  // a view's icon size
        option.state =
            QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        {
            // The inner scope ends the painter before the image is read.
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        // The 7's bar (y 15.65 to 17.04 of the icon, x 19 to 25) in the row's icon box,
        // 15 px from the left and centred on the row (icon top 6).
        const QColor bar = image.pixelColor(15 + 22, 6 + 16);
        // The sampled pixel is (37, 22), which is (22, 16) within the icon. It covers y 16 to 17,
        // wholly inside the bar, so no edge blending weakens the colour.
        const QColor expected =
            toQColor(selected ? StyleKit::mainTintColor() : StyleKit::foregroundColor());
        EXPECT_NEAR(bar.redF(), expected.redF(), 0.05);
        EXPECT_NEAR(bar.blueF(), expected.blueF(), 0.05);
    }
}

}  // namespace
