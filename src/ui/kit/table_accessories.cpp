/*
 * Draws the small marks at the end of table rows and wraps each in a view. The draw functions work
 * in fixed coordinates inside their own box; the view functions capture a colour in a block that
 * calls them, and give the view the matching size. A glow is not drawn but added to the finished
 * view as a Qt effect. The footer is separate: a QTextEdit with its interaction and background
 * switched off.
 */
#include "ui/kit/table_accessories.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QPalette>
#include <QTextOption>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::kit {

namespace {

constexpr double kAccessoryLineWidth = 1.5;
// The halo of a glowing check mark: the layer-shadow radius, and Qt's blur radius that
// spreads about as far (its blur is about twice as wide per unit).
constexpr double kGlowRadius = 3;
// Multiplies the colour's own alpha, so a mark at alpha 0.5 gets a halo at 0.4.
constexpr double kGlowOpacity = 0.8;

// The first point opens the path and the others extend it; it is never closed, so the marks keep
// two free ends.
void strokePolyline(gfx::Canvas& canvas, const gfx::Color& color,
                    std::initializer_list<gfx::Point> points) {
    gfx::Path path;
    bool first = true;
    for (const gfx::Point p : points) {
        if (first) {
            path.moveTo(p);
            first = false;
        } else {
            path.lineTo(p);
        }
    }
    // Saving and restoring keeps the stroke colour from leaking into whatever is drawn next on the
    // same canvas.
    canvas.save();
    canvas.setStrokeColor(color);
    canvas.strokePath(path, gfx::StrokeStyle{kAccessoryLineWidth});
    canvas.restore();
}

// The casts drop any fraction, so an accessory's size should be whole, as the size constants are.
std::unique_ptr<DrawRectBlockView> accessoryView(const gfx::Size& size, DrawRectBlock block) {
    // No background of its own: a child widget shows its parent around the drawing.
    return viewWithFrame(QRect(0, 0, static_cast<int>(size.width), static_cast<int>(size.height)),
                         std::move(block));
}

}  // namespace

void drawDisclosureIndicator(gfx::Canvas& canvas, const gfx::Color& color) {
    strokePolyline(canvas, color, {{2, 3}, {9, 10}, {2, 17}});
}

void drawCheckMark(gfx::Canvas& canvas, const gfx::Color& color) {
    strokePolyline(canvas, color, {{1, 11}, {5, 15}, {13, 5}});
}

// Three closed subpaths in one path. On screen the outline runs clockwise and the two holes
// counter-clockwise, so inside a hole the windings add up to 0 and it stays empty; reversing a
// hole would fill it. The shape is symmetric about x = 8: each point has a mirror whose x adds up
// to 16 with its own (5.17 and 10.83), so move such points in pairs.
gfx::Path lockPath() {
    gfx::Path p;
    // Opening of the shackle.
    p.moveTo({5.17, 3.43});
    p.cubicTo({4.39, 4.19}, {4, 5.17}, {4, 6.15});
    p.lineTo({12, 6.15});
    p.cubicTo({12, 5.17}, {11.61, 4.19}, {10.83, 3.43});
    p.cubicTo({9.27, 1.93}, {6.73, 1.93}, {5.17, 3.43});
    p.close();
    // Keyhole.
    p.moveTo({5.74, 8.59});
    p.cubicTo({4.49, 9.8}, {4.49, 11.74}, {5.74, 12.94});
    p.cubicTo({6.08, 13.27}, {6.48, 13.51}, {6.9, 13.66});
    p.lineTo({5.58, 18.08});
    p.lineTo({10.42, 18.08});
    p.lineTo({9.1, 13.66});
    p.cubicTo({9.52, 13.51}, {9.92, 13.27}, {10.26, 12.94});
    p.cubicTo({11.51, 11.74}, {11.51, 9.8}, {10.26, 8.59});
    p.cubicTo({9.01, 7.39}, {6.99, 7.39}, {5.74, 8.59});
    p.close();
    // Outline of body and shackle.
    p.moveTo({12.53, 1.8});
    p.cubicTo({13.78, 3}, {14.4, 4.58}, {14.4, 6.15});
    p.lineTo({16, 6.15});
    p.lineTo({16, 20});
    p.lineTo({0, 20});
    p.lineTo({0, 6.15});
    p.lineTo({1.6, 6.15});
    p.cubicTo({1.6, 4.58}, {2.22, 3}, {3.47, 1.8});
    // The control points lie above the box at y = -0.6, but the curve does not: its middle is (1.8
    // - 1.8 - 1.8 + 1.8) / 8 = 0, just touching the top edge.
    p.cubicTo({5.97, -0.6}, {10.03, -0.6}, {12.53, 1.8});
    p.close();
    return p;
}

void drawLock(gfx::Canvas& canvas, const gfx::Color& color) {
    canvas.save();
    canvas.setFillColor(color);
    canvas.fillPath(lockPath(), gfx::FillRule::NonZero);
    canvas.restore();
}

std::unique_ptr<DrawRectBlockView> disclosureIndicator() {
    return disclosureIndicatorWithColor(StyleKit::foregroundColor());
}

std::unique_ptr<DrawRectBlockView> disclosureIndicatorWithColor(const gfx::Color& color) {
    // The colour is captured by value because the block runs at later paints, when the caller's
    // reference may be gone.
    return accessoryView(kDisclosureIndicatorSize, [color](gfx::Canvas& canvas, const gfx::Rect&) {
        drawDisclosureIndicator(canvas, color);
    });
}

std::unique_ptr<DrawRectBlockView> checkMark() {
    return checkMarkOfColor(StyleKit::foregroundColor(), false);
}

std::unique_ptr<DrawRectBlockView> checkMarkOfColor(const gfx::Color& color, bool glowing) {
    auto view = accessoryView(kCheckMarkSize, [color](gfx::Canvas& canvas, const gfx::Rect&) {
        drawCheckMark(canvas, color);
    });
    if (glowing) {
        // A widget effect paints into the parent, so the halo is not cut at the bounds.
        auto* glow = new QGraphicsDropShadowEffect(view.get());
        glow->setColor(toQColor(color.withAlpha(color.alpha * kGlowOpacity)));
        // The effect blurs the mark's device pixels: scale the radius so the halo keeps
        // its width in points on a 2x screen.
        glow->setBlurRadius(2 * kGlowRadius * qGuiApp->devicePixelRatio());
        // Without an offset the halo surrounds the mark evenly instead of falling to one side.
        glow->setOffset(0, 0);
        view->setGraphicsEffect(glow);
    }
    return view;
}

std::unique_ptr<DrawRectBlockView> lockOfColor(const gfx::Color& color) {
    return accessoryView(
        kLockSize, [color](gfx::Canvas& canvas, const gfx::Rect&) { drawLock(canvas, color); });
}

std::unique_ptr<QTextEdit> footerViewWithText(const QString& text, const gfx::Color& color) {
    auto view = std::make_unique<QTextEdit>();
    view->setGeometry(0, 0, 320, 300);
    view->setFrameShape(QFrame::NoFrame);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    // Clicks pass to the widget behind, so the text does not block the list it sits in.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is a widget of its own, so both it and the view must stop filling their
    // background, and the Base colour below must be transparent too, for the parent to show
    // through.
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, toQColor(color));
    view->setPalette(palette);
    view->setFont(StyleKit::groupedTablelViewDetailTextFont());
    // Font and centring become the document's defaults before the text goes in; plain text brings
    // no formatting that would override them.
    view->document()->setDefaultFont(StyleKit::groupedTablelViewDetailTextFont());
    view->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    view->setPlainText(text);
    return view;
}

std::unique_ptr<QTextEdit> footerViewWithText(const QString& text) {
    return footerViewWithText(text, StyleKit::foregroundColor());
}

}  // namespace ui::kit
