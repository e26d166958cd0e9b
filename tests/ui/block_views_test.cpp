/*
 * Checks small views drawn by a block of code: a bare one, the list marks, the padlock and the
 * footer text. Shapes are tested where they show best: strokes as paths in a recording canvas,
 * holes and colours as pixels of an enlarged image, the glow in a picture of a parent widget.
 * Backgrounds start as a known colour or transparent, so a pixel tells whether anything was drawn
 * there.
 */
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/painter_canvas.h"
#include "gfx/recording_canvas.h"
#include "ui/kit/draw_rect_block_view.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"

namespace {

using namespace ui::kit;

// The widget drawn over an opaque grey, so "draws nothing" shows as untouched grey.
QImage renderOverGrey(QWidget& widget, const QSize& size, const QPoint& at = QPoint()) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    // DrawChildren alone leaves out DrawWindowBackground, which would paint the widget's
    // background over the grey and make an empty view look as if it had drawn.
    widget.render(&image, at, QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares whole ARGB values and stops at the first difference. An image with no pixels passes, so
// callers need one with a real size.
bool allPixels(const QImage& image, QRgb rgb) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != rgb) {
                return false;
            }
        }
    }
    return true;
}

TEST(DrawRectBlockView, WithoutABlockDrawsNothingAndWithOneGetsTheRectangle) {
    const auto empty = viewWithDrawRectBlock({});
    EXPECT_EQ(empty->geometry().size(), QSize(0, 0));
    // A 0 x 0 view has nothing to paint in the first place, so it gets an area before the check.
    empty->resize(20, 10);
    EXPECT_TRUE(allPixels(renderOverGrey(*empty, {20, 10}), QColor(128, 128, 128).rgb()));

    std::vector<gfx::Rect> asked;
    const auto view =
        viewWithFrame(QRect(5, 6, 30, 12), [&asked](gfx::Canvas& c, const gfx::Rect& r) {
            // Kept for the checks below: one render must call the block once, in the view's own
            // coordinates, so with (0, 0, 30, 12) and not (5, 6, 30, 12).
            asked.push_back(r);
            c.setFillColor({1, 0, 0, 1});
            c.fillRect(r);
        });
    EXPECT_EQ(view->geometry(), QRect(5, 6, 30, 12));
    const QImage image = renderOverGrey(*view, {30, 12});
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0], (gfx::Rect{0, 0, 30, 12}));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(29, 11), QColor(255, 0, 0));
}

TEST(Accessories, StrokedMarksFollowTheirPoints) {
    struct Case {
        const char* name;
        void (*draw)(gfx::Canvas&, const gfx::Color&);
        const char* path;
    };
    const Case cases[] = {
        {"chevron", &drawDisclosureIndicator, "M 2 3 L 9 10 L 2 17"},
        {"check mark", &drawCheckMark, "M 1 11 L 5 15 L 13 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::RecordingCanvas canvas;
        c.draw(canvas, {0.5, 0.25, 1, 1});
        // Depth 0 means that each state the mark saved was restored, so none of its settings leak
        // into what is drawn next.
        EXPECT_EQ(canvas.saveDepth(), 0);
        const auto& entries = canvas.entries();
        const auto stroke = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.kind == gfx::RecordingCanvas::Kind::Stroke;
        });
        // Without a stroke the iterator stands past the last entry, so the test has to stop before
        // reading it.
        ASSERT_NE(stroke, entries.end());
        EXPECT_EQ(gfx::RecordingCanvas::formatPath(stroke->path), c.path);
        EXPECT_EQ(stroke->stroke,
                  (gfx::StrokeStyle{1.5, gfx::LineCap::Butt, gfx::LineJoin::Miter}));
        EXPECT_EQ(stroke->state.strokeColor, (gfx::Color{0.5, 0.25, 1, 1}));
    }
}

// Regression guard for the padlock's winding: the shackle's opening and the keyhole are
// holes, so a non-zero fill must leave them empty while the body is solid.
TEST(Accessories, PadlockKeepsItsHolesEmpty) {
    const auto lock = lockOfColor({1, 1, 1, 1});
    EXPECT_EQ(lock->geometry(), QRect(0, 0, 16, 20));
    // At 4x, so the probes land well inside each part.
    QImage image(64, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the probes read the image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(4, 4);
        gfx::PainterCanvas canvas(painter);
        drawLock(canvas, {1, 1, 1, 1});
    }
    // Takes a point in the lock's own 16 x 20 units: (8, 4.5) reads pixel (32, 18).
    const auto alphaAt = [&image](double x, double y) {
        return image.pixelColor(static_cast<int>(x * 4), static_cast<int>(y * 4)).alpha();
    };
    EXPECT_EQ(alphaAt(8, 4.5), 0) << "shackle opening";
    EXPECT_EQ(alphaAt(8, 11), 0) << "keyhole";
    EXPECT_EQ(alphaAt(8, 16.5), 0) << "keyhole slot";
    EXPECT_EQ(alphaAt(2, 15), 255) << "body";
    EXPECT_EQ(alphaAt(8, 1), 255) << "shackle top";
    EXPECT_EQ(alphaAt(0.5, 3), 0) << "beside the shackle";
}

TEST(Accessories, OnlyAGlowingCheckMarkHaloesPastItsBounds) {
    for (const bool glowing : {false, true}) {
        SCOPED_TRACE(glowing);
        QWidget parent;
        parent.resize(45, 40);
        parent.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::black);
        parent.setPalette(palette);
        auto mark = checkMarkOfColor({0, 1, 0, 1}, glowing);
        EXPECT_EQ(mark->size(), QSize(15, 20));
        EXPECT_EQ(mark->graphicsEffect() != nullptr, glowing);
        mark->setParent(&parent);
        // Leaves room for a halo on each side: the box covers columns 15 to 29 and rows 10 to 29
        // of the 45 x 40 parent. The probe at (31, 15) is therefore outside the box but still
        // inside the picture.
        mark->move(15, 10);
        const QImage image = parent.grab().toImage();
        // Just right of the mark's last point (13, 5), outside the 15 x 20 box.
        const QColor beside = image.pixelColor(15 + 16, 10 + 5);
        if (glowing) {
            EXPECT_GT(beside.green(), 0);
        } else {
            EXPECT_EQ(beside.green(), 0);
        }
        // The parent deletes the mark as its child, so the unique_ptr gives it up.
        static_cast<void>(mark.release());
    }
}

TEST(Accessories, DefaultsUseTheForegroundColour) {
    const QColor foreground = toQColor(StyleKit::foregroundColor());
    std::unique_ptr<DrawRectBlockView> views[] = {disclosureIndicator(), checkMark()};
    for (const auto& view : views) {
        EXPECT_EQ(view->pos(), QPoint(0, 0));
        QImage image(view->size() * 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(4, 4);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        // The middle vertex of either mark is fully covered at 4x.
        const QPoint vertex =
            view->width() == 10 ? QPoint(8 * 4 + 1, 10 * 4) : QPoint(5 * 4, 15 * 4 - 2);
        // The chevron is the view 10 wide: its tip (9, 10) lies at (36, 40) when enlarged and is
        // probed a little inside, at (33, 40). The check mark's corner (5, 15) lies at (20, 60)
        // and is probed at (20, 58).
        EXPECT_EQ(image.pixelColor(vertex).rgb(), foreground.rgb());
    }
    EXPECT_EQ(checkMark()->graphicsEffect(), nullptr);
}

TEST(Accessories, FooterIsACentredReadOnlyTextBlock) {
    const auto footer = footerViewWithText("Tap a style to hear it.");
    EXPECT_EQ(footer->geometry(), QRect(0, 0, 320, 300));
    EXPECT_TRUE(footer->isReadOnly());
    EXPECT_EQ(footer->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_TRUE(footer->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(footer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(footer->toPlainText(), "Tap a style to hear it.");
    EXPECT_EQ(footer->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(footer->font(), StyleKit::groupedTablelViewDetailTextFont());
    EXPECT_EQ(footer->palette().color(QPalette::Text), toQColor(StyleKit::foregroundColor()));
    // A transparent base lets whatever lies behind the footer show between the letters.
    EXPECT_EQ(footer->palette().color(QPalette::Base).alpha(), 0);
}

}  // namespace
