#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <numbers>

#include "ui/kit/icons/clef_shapes.h"
#include "ui/kit/icons/icon_paint.h"
#include "ui/kit/icons/player_icons.h"
#include "ui/kit/icons/qt_shapes.h"
#include "ui/kit/style_kit_ios.h"

namespace ui::kit {

using gfx::Path;
using namespace icon;

namespace {

// One pen stroke along consecutive cubic pieces, its width changing linearly within
// each piece: (end, control 1, control 2, width at the end).
struct Piece {
    QPointF c1, c2, end;
    double width;
};

QPainterPath penStroke(QPointF start, double startWidth, std::initializer_list<Piece> pieces) {
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    QPointF from = start;
    double width = startWidth;
    for (const Piece& piece : pieces) {
        QPainterPath segment(from);
        segment.cubicTo(piece.c1, piece.c2, piece.end);
        out.addPath(taperedStroke(segment, width, piece.width));
        from = piece.end;
        width = piece.width;
    }
    return simplify(out);
}

// The bass clef's body: a round head at the upper left from which the stroke arcs to
// the right and sweeps down to a thin tail, fitted to x 6..23.14, y 4..29.
QPainterPath bassClefBody() {
    QPainterPath body = penStroke({7.4, 8.6}, 1.2,
                                  {{{8.0, 5.6}, {10.8, 4.9}, {13.3, 4.9}, 1.8},
                                   {{18.4, 4.9}, {21.6, 8.2}, {21.6, 12.2}, 3.0},
                                   {{21.6, 19.0}, {15.0, 25.0}, {6.6, 28.7}, 0.5}});
    QPainterPath head;
    head.addEllipse(QPointF(9.2, 10.6), 3.2, 3.2);
    return simplify(unite(body, head));
}

// The treble clef: one pen line from the tail's ball up the stem, round the top loop,
// down into the main loop and curling in, so that the stem and the loops close three
// holes. Fitted to x 10..22, y 1..31.
QPainterPath trebleClefOutline() {
    QPainterPath clef = penStroke({13.0, 29.6}, 0.9,
                                  {{{14.6, 30.9}, {17.3, 30.0}, {17.1, 27.4}, 1.0},
                                   {{16.6, 21.0}, {15.9, 14.0}, {15.6, 8.5}, 1.0},
                                   {{15.3, 5.0}, {16.3, 2.2}, {17.6, 1.6}, 0.9},
                                   {{19.4, 1.0}, {19.6, 4.6}, {18.2, 7.0}, 1.3},
                                   {{16.6, 9.8}, {11.6, 13.0}, {11.0, 18.0}, 2.4},
                                   {{10.6, 21.6}, {13.2, 24.4}, {16.4, 24.4}, 2.0},
                                   {{19.6, 24.4}, {21.4, 22.3}, {21.2, 20.0}, 1.6},
                                   {{21.0, 17.4}, {18.6, 16.0}, {16.5, 16.2}, 1.2},
                                   {{14.6, 16.4}, {13.4, 17.8}, {13.8, 19.6}, 0.8}});
    QPainterPath ball;
    ball.addEllipse(QPointF(12.6, 28.2), 1.7, 1.7);
    return simplify(unite(clef, ball));
}

// A guitar built upright (headstock up) about the origin, turned 45 degrees so the
// headstock points to the top right, then fitted to the icon's box.
struct Guitar {
    Path outline, inner, mark;
};

Guitar guitar() {
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    outline.addRoundedRect(QRectF(-1.2, -13.2, 2.4, 3.9), 0.6, 0.6);
    for (const double y : {-12.4, -11.2, -10.0}) {
        outline.addEllipse(QPointF(1.5, y), 0.55, 0.45);
    }
    outline.addRect(QRectF(-0.7, -9.6, 1.4, 7.8));
    outline.addEllipse(QPointF(0, 3.2), 4.3, 3.7);
    outline.addEllipse(QPointF(0, -0.4), 3.2, 2.9);
    outline.addPath(capsule({-2.0, -1.0}, {-3.0, -4.4}, 1.7));
    outline.addPath(capsule({2.0, -1.0}, {3.2, -3.4}, 1.7));
    QPainterPath inner;
    inner.addEllipse(QPointF(0.3, 2.3), 2.6, 2.4);
    QPainterPath mark;
    mark.addEllipse(QPointF(-0.35, -11.7), 0.3, 0.22);

    QTransform turn;
    turn.rotate(45);
    const QPainterPath body = turn.map(simplify(outline));
    const QRectF b = body.boundingRect();
    QTransform fit;
    fit.translate(1.32, 1.01);
    fit.scale((18.99 - 1.32) / b.width(), (18.71 - 1.01) / b.height());
    fit.translate(-b.x(), -b.y());
    const QTransform all = turn * fit;
    return {fromQt(fit.map(body)), fromQt(all.map(inner)), fromQt(all.map(mark))};
}

// One maraca of the left pair: its handle (a shaft with a collar along the head's lower
// edge), the crescent cap on top, and the head with five seeds.
struct Maraca {
    Path handle, cap, head;
};

Maraca leftMaraca() {
    // The head is an oval leaning along the seeds' line.
    const QPointF centre(4.9, 5.06);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), 4.6, 2.9);
    QTransform lean;
    lean.translate(centre.x(), centre.y());
    lean.rotate(std::atan2(-2.52, 5.71) * 180 / std::numbers::pi);
    head = lean.map(head);
    QPainterPath cap;
    cap.addEllipse(QPointF(0, -0.9), 4.3, 2.6);
    QPainterPath above;
    above.addRect(QRectF(-6, -6, 12, 6));
    QPainterPath headShape;
    headShape.addEllipse(QPointF(0, 0), 4.6, 2.9);
    cap = lean.map(intersect(subtract(cap, headShape), above));
    QPainterPath handle = capsule({6.7, 8.0}, {11.0, 17.3}, 1.5);
    QPainterPath collar;
    collar.addEllipse(QPointF(0, 2.4), 3.4, 0.75);
    handle = simplify(subtract(unite(handle, lean.map(collar)), head));

    Path headPath = fromQt(head);
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        const double x = 7.84 + (2.13 - 7.84) * t, y = 3.79 + (6.31 - 3.79) * t;
        append(headPath, Path::ellipse({x - 0.45, y - 0.45, 0.9, 0.9}));
    }
    return {fromQt(handle), fromQt(cap), headPath};
}

void strokeBlack(gfx::Canvas& canvas, const Path& path) {
    stroke(canvas, path, opaqueBlack(), strokeStyle(0.5, gfx::LineCap::Butt, kOutlineMiterLimit));
}

}  // namespace

Path icon::trebleClefShape() {
    // Tapering and merging the strokes is slow, and the control bar draws the clef in
    // several images at start-up: the shape is made once.
    static const Path shape = [] {
        const QPainterPath outline = trebleClefOutline();
        const QRectF b = outline.boundingRect();
        QTransform fit;
        fit.translate(10, 1);
        fit.scale(12 / b.width(), 30 / b.height());
        fit.translate(-b.x(), -b.y());
        return nonZeroOutline(fit.map(outline));
    }();
    return shape;
}

Path icon::bassClefShape() {
    // The body and its two dots are wound alike.
    Path clef = fitted(bassClefBody(), {6, 4, 17.14, 25});
    append(clef, Path::ellipse({24.43, 6.53, 3.57, 3.32}));
    append(clef, Path::ellipse({24.43, 13.29, 3.57, 3.41}));
    return oriented(clef, true);
}

void PlayerIcons::drawBassClefIcon(gfx::Canvas& canvas) {
    fill(canvas, bassClefShape(), StyleKitIOS::mainTintColor());
}

void PlayerIcons::drawTrebleClefIcon(gfx::Canvas& canvas) {
    fill(canvas, trebleClefShape(), StyleKitIOS::mainTintColor());
}

void PlayerIcons::drawTrebleClefIconSmall(gfx::Canvas& canvas) {
    fill(canvas, mapped(trebleClefShape(), {10, 1}, {4, 2}, 2.0 / 3.0, 2.0 / 3.0),
         StyleKitIOS::mainTintColor());
}

void PlayerIcons::drawTrebleClefIconSmallGlow(gfx::Canvas& canvas) {
    ShadowScope scope(canvas, glowShadow(), true);
    drawTrebleClefIconSmall(canvas);
}

void PlayerIcons::drawGuitarIconSmall(gfx::Canvas& canvas) {
    const Guitar g = guitar();
    Path all = g.outline;
    append(all, g.inner);
    append(all, g.mark);
    strokeBlack(canvas, all);
}

void PlayerIcons::drawMaracasIconSmall(gfx::Canvas& canvas) {
    const Maraca left = leftMaraca();
    for (const Path* p : {&left.handle, &left.cap, &left.head}) {
        strokeBlack(canvas, *p);
    }
    for (const Path* p : {&left.handle, &left.cap, &left.head}) {
        strokeBlack(canvas, moved(mirroredX(*p, 19.06 / 2), 0, 1.09));
    }
}

}  // namespace ui::kit
