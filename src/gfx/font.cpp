/*
 * Lays out text at one fixed reference pixel size, whatever the font's point size, and scales the
 * measurements afterwards. Measuring and outlining share referenceQFont, so their proportions
 * agree.
 */
#include "gfx/font.h"

#include "gfx/detail/qt_font.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

namespace gfx {

QFont detail::referenceQFont(const Font& font) {
    QFont qfont(font.family);
    qfont.setPixelSize(static_cast<int>(detail::kReferencePixelSize));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

QPainterPath detail::referenceTextOutline(const QString& text, const Font& font) {
    const QFont qfont = referenceQFont(font);
    QPainterPath glyphs;
    glyphs.setFillRule(Qt::WindingFill);
    // addText places the baseline, so moving down by the ascent puts the line's top at y = 0.
    glyphs.addText(0, QFontMetricsF(qfont).ascent(), qfont, text);
    return glyphs;
}

TextMetrics measureText(const QString& text, const Font& font) {
    const double em = font.sizePt > 0 ? font.sizePt : 0.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        // Four characters at 10 points give width 22, ascent 8 and descent 2.
        return {0.55 * em * static_cast<double>(text.size()), 0.8 * em, 0.2 * em};
    }
    const QFontMetricsF metrics(detail::referenceQFont(font));
    const double k = detail::referenceScale(font);
    return {metrics.horizontalAdvance(text) * k, metrics.ascent() * k, metrics.descent() * k};
}

}  // namespace gfx
