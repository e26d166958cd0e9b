/*
 * Paints the white artwork of the image keys from a table that maps a name to a drawing function.
 * keyboardKeyImage looks the name up, clears an image and sets a painter so that its coordinates
 * are the 40-unit design square; the drawing then works in those units and knows nothing of key
 * size or screen scale. Small helpers for text, bar lines and dots are combined by the table's
 * entries. A drawing may leave pen, brush and font changed, because the painter serves one image
 * only.
 */
#include "ui/editor/keyboard_key_images.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace ui::editor {
namespace {

// Every image is drawn on a 40 x 40 design square, centred in the key and kept square.
constexpr qreal kDesign = 40.0;

using Draw = std::function<void(QPainter&)>;

// The size is in design units, as the painter's scale enlarges text along with the shapes. The
// cast drops a fraction: 14.9 would give 14.
QFont designFont(qreal size, bool bold) {
    QFont font;
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    return font;
}

// Text takes its colour from the pen, not the brush, so a drawing has to call this before it sets
// Qt::NoPen.
void centredText(QPainter& p, const QRectF& box, const QString& text, qreal size, bool bold) {
    p.setFont(designFont(size, bold));
    p.drawText(box, Qt::AlignCenter, text);
}

void timeSignature(QPainter& p, const QString& upper, const QString& lower) {
    centredText(p, {0, 1, kDesign, 19}, upper, 18, true);
    centredText(p, {0, 19, kDesign, 19}, lower, 18, true);
}

void rehearsalMark(QPainter& p, const QString& letter) {
    // With the white brush still on, the box would be filled and the white letter in it would not
    // show.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 7, 22, 26));
    centredText(p, {9, 7, 22, 26}, letter, 18, true);
}

void thin(QPainter& p, qreal x) {
    // fillRect ignores the pen, so x is the exact left edge and the line exactly 2 wide; drawRect
    // would add half the pen's width on each side.
    p.fillRect(QRectF(x, 6, 2, 28), Qt::white);
}
void thick(QPainter& p, qreal x) {
    p.fillRect(QRectF(x, 6, 5, 28), Qt::white);
}
void dots(QPainter& p, qreal x) {
    // Here x is the centre, not the left edge. The 2-wide pen adds a unit to the radius, so dots
    // at 24 cover 21 to 27.
    p.drawEllipse(QPointF(x, 16), 2, 2);
    p.drawEllipse(QPointF(x, 24), 2, 2);
}
// The editor's open and close marks carry a small bracket on their inner side.
void hook(QPainter& p, qreal x, qreal direction) {
    // A direction of -1 gives a negative width, which normalized() turns round: from x 26 the
    // bracket covers 20 to 26.
    p.fillRect(QRectF(x, 6, direction * 6, 2).normalized(), Qt::white);
    p.fillRect(QRectF(x, 32, direction * 6, 2).normalized(), Qt::white);
}

void repeatSign(QPainter& p, int slashes) {
    // Slashes stand 10 apart, so the start moves 5 to the left for each: one slash covers 15 to
    // 31, two cover 10 to 36.
    const qreal start = 20 - 5.0 * slashes;
    for (int i = 0; i < slashes; ++i) {
        QPainterPath slash;
        const qreal x = start + 10.0 * i;
        slash.moveTo(x, 32);
        slash.lineTo(x + 6, 32);
        slash.lineTo(x + 16, 8);
        slash.lineTo(x + 10, 8);
        slash.closeSubpath();
        p.drawPath(slash);
    }
    p.drawEllipse(QPointF(start + 2, 12), 2.5, 2.5);
    // This dot follows the last slash: x is 29 for one slash and 34 for two.
    p.drawEllipse(QPointF(start + 10.0 * slashes + 4, 28), 2.5, 2.5);
}

void coda(QPainter& p) {
    // The ring has to stay hollow, or the white cross would vanish inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3));
    p.drawEllipse(QPointF(20, 20), 9, 11);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(20, 4), QPointF(20, 36));
    p.drawLine(QPointF(6, 20), QPointF(34, 20));
}

void segno(QPainter& p) {
    centredText(p, {0, 0, kDesign, kDesign}, QStringLiteral("S"), 30, false);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(10, 32), QPointF(30, 8));
    // The letter and the stroke need the pen, so it goes off only now, which keeps the dots at a
    // radius of exactly 2.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(11, 18), 2, 2);
    p.drawEllipse(QPointF(29, 22), 2, 2);
}

void fermata(QPainter& p) {
    QPainterPath arc;
    arc.moveTo(6, 28);
    // The outer curve runs left to right and the inner one back, closing a crescent. Their crowns
    // lie at y 11.5 and 16, so it is 4.5 thick there and 2 at the feet, before the outline.
    arc.cubicTo(8, 6, 32, 6, 34, 28);
    arc.lineTo(32, 28);
    arc.cubicTo(30, 12, 10, 12, 8, 28);
    arc.closeSubpath();
    p.drawPath(arc);
    p.drawEllipse(QPointF(20, 25), 3, 3);
}

void spaceY(QPainter& p) {
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(20, 6), QPointF(20, 34));
    p.drawLine(QPointF(8, 4), QPointF(32, 4));
    p.drawLine(QPointF(8, 36), QPointF(32, 36));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(14, 13), QPointF(26, 13), QPointF(20, 6)}));
    p.drawPolygon(QPolygonF({QPointF(14, 27), QPointF(26, 27), QPointF(20, 34)}));
}

void endPlayMark(QPainter& p) {
    centredText(p, {0, 0, kDesign, 26}, QStringLiteral("END"), 11, true);
    p.fillRect(QRectF(8, 26, 24, 3), Qt::white);
}

void firstEnding(QPainter& p) {
    p.fillRect(QRectF(6, 8, 2, 24), Qt::white);
    p.fillRect(QRectF(6, 8, 28, 2), Qt::white);
    centredText(p, {8, 10, 24, 20}, QStringLiteral("1."), 15, true);
}

void invisibleRoot(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawRect(QRectF(10, 8, 20, 24));
}

void noChord(QPainter& p) {
    centredText(p, {0, 0, kDesign, kDesign}, "N.C.", 14, true);
}

void chordsSize(QPainter& p) {
    centredText(p, {2, 14, 16, 20}, QStringLiteral("A"), 13, true);
    centredText(p, {16, 4, 22, 32}, QStringLiteral("A"), 26, true);
}

void cursorLeft(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(18, 8), QPointF(18, 15), QPointF(36, 15),
                             QPointF(36, 25), QPointF(18, 25), QPointF(18, 32)}));
}

void undoArrow(QPainter& p) {
    // drawPath would otherwise fill the bend as if its two ends were joined.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath turn;
    turn.moveTo(12, 16);
    turn.lineTo(26, 16);
    turn.cubicTo(36, 16, 36, 32, 26, 32);
    turn.lineTo(16, 32);
    p.drawPath(turn);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The base at x 14 covers the start of the stroke at x 12, so head and bend join without a
    // gap.
    p.drawPolygon(QPolygonF({QPointF(4, 16), QPointF(14, 8), QPointF(14, 24)}));
}

const std::map<QString, Draw>& drawings() {
    // Built on the first call and only read afterwards. The lambdas copy their loop string,
    // because they outlive the loop.
    static const std::map<QString, Draw> all = [] {
        std::map<QString, Draw> d;
        for (const QString digits :
             {"22", "32", "24", "34", "44", "54", "64", "74", "38", "58", "68", "78", "98"}) {
            d[QStringLiteral("time_signature_") + digits + u'w'] = [digits](QPainter& p) {
                timeSignature(p, digits.left(1), digits.mid(1));
            };
        }
        // Kept out of the loop, which splits after the first digit and would draw 1 over 2.
        d["time_signature_12w"] = [](QPainter& p) { timeSignature(p, "12", "8"); };
        for (const QString mark : {"A", "B", "C", "D"}) {
            d[QStringLiteral("rehearsal_mark_") + mark + u'w'] = [mark](QPainter& p) {
                rehearsalMark(p, mark);
            };
        }
        d["rehearsal_mark_iw"] = [](QPainter& p) { rehearsalMark(p, "In"); };
        d["rehearsal_mark_vw"] = [](QPainter& p) { rehearsalMark(p, "V"); };
        // The bracket starts at the line's right edge, 12 + 2, and points right; the closing
        // mark's starts at its left edge, 26, and points left.
        d["editor_single_barline_open"] = [](QPainter& p) { thin(p, 12), hook(p, 14, 1); };
        d["editor_single_barline_close"] = [](QPainter& p) { thin(p, 26), hook(p, 26, -1); };
        d["editor_double_barline_open"] = [](QPainter& p) { thin(p, 10), thin(p, 15); };
        d["editor_double_barline_close"] = [](QPainter& p) { thin(p, 23), thin(p, 28); };
        d["editor_double_barline_open_repeat"] = [](QPainter& p) {
            thick(p, 8), thin(p, 16), dots(p, 24);
        };
        d["editor_double_barline_close_repeat"] = [](QPainter& p) {
            dots(p, 15), thin(p, 22), thick(p, 27);
        };
        d["editor_double_barline_final"] = [](QPainter& p) { thin(p, 17), thick(p, 23); };
        d["codaw"] = coda;
        d["segnow"] = segno;
        d["fermataw"] = fermata;
        d["editor_spaceY"] = spaceY;
        d["editor_end_play_mark"] = endPlayMark;
        d["1st_ending_short_w"] = firstEnding;
        d["editor_invisible_root"] = invisibleRoot;
        d["root_nw"] = noChord;
        d["rootbig_xw"] = [](QPainter& p) { repeatSign(p, 1); };
        d["rootbig_rw"] = [](QPainter& p) { repeatSign(p, 2); };
        d["editor_chords_size"] = chordsSize;
        d["cursor_left"] = cursorLeft;
        d["undo"] = undoArrow;
        return d;
    }();
    return all;
}

}  // namespace

QImage keyboardKeyImage(const QString& name, QSizeF size, qreal scale) {
    const auto found = drawings().find(name);
    // An empty size or a scale of zero or less also gives a null image, so the divisions and
    // scaling below work with positive numbers.
    if (found == drawings().end() || size.isEmpty() || scale <= 0) {
        return {};
    }
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // From here the painter counts in points: a 60 x 44 key at scale 2 has 120 x 88 pixels but is
    // still drawn as 60 x 44.
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal side = std::min(size.width(), size.height());
    // The shift comes before the scaling so that it is measured in points. A 60 x 44 key has a
    // side of 44, moves 8 to the right and draws at 1.1 points a unit.
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / kDesign, side / kDesign);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::white);
    QPainter& painter = p;
    found->second(painter);
    return image;
}

}  // namespace ui::editor
