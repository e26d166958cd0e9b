/*
 * Fits one line of text to a width by choosing a font size, and gives a label that does so as it
 * paints. fontFittingWidth searches pixel sizes using a width function from its caller;
 * FitWidthLabel passes naturalTextWidth, which also measures rich text. The label keeps the font
 * it was given in m_baseFont and fits from that on each paint, so it can grow back when room
 * returns. m_fitting tells changeEvent which font changes are the label's own.
 */
#include "ui/kit/fit_width_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace ui::kit {

namespace {

int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

QFont atPixelSize(const QFont& font, int pixelSize) {
    QFont sized = font;
    sized.setPixelSize(pixelSize);
    return sized;
}

}  // namespace

QFont fontFittingWidth(const QFont& font, double availablePx,
                       const std::function<double(const QFont&)>& widthAt) {
    const int full = pixelSizeOf(font);
    if (full <= 1 || widthAt(font) <= availablePx) {
        return font;
    }
    // Half is rounded up, so 17 px may shrink to 9 and 2 px to 1.
    const int smallest = std::max(1, (full + 1) / 2);
    // Text width grows about linearly with the size: start near the answer, then step.
    const double ratio = availablePx > 0 ? availablePx / widthAt(font) : 0.0;
    // A 16 px font that is 200 wide with 150 available gives 16 * 0.75 = 12, plus 1, so the search
    // starts at 13, inside the range 8 to 15.
    int size = std::clamp(static_cast<int>(std::floor(full * ratio)) + 1, smallest, full - 1);
    while (size > smallest && widthAt(atPixelSize(font, size)) > availablePx) {
        --size;
    }
    // Stops below the full size, which was already measured as too wide.
    while (size + 1 < full && widthAt(atPixelSize(font, size + 1)) <= availablePx) {
        ++size;
    }
    return atPixelSize(font, size);
}

QFont fontFittingWidth(const QFont& font, const QString& text, double availablePx) {
    return fontFittingWidth(font, availablePx, [&text](const QFont& f) {
        return QFontMetricsF(f).horizontalAdvance(text);
    });
}

FitWidthLabel::FitWidthLabel(QWidget* parent) : QLabel(parent), m_baseFont(font()) {}

void FitWidthLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    m_adjusts = adjusts;
    update();
}

double FitWidthLabel::naturalTextWidth(const QFont& font) const {
    const bool rich = textFormat() == Qt::RichText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (!rich) {
        return QFontMetricsF(font).horizontalAdvance(text());
    }
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(text());
    return document.idealWidth();
}

QFont FitWidthLabel::fittedFont() const {
    if (!m_adjusts || text().isEmpty()) {
        return m_baseFont;
    }
    // The margin counts on both sides, the indent once and only when it is positive.
    const double available = contentsRect().width() - 2.0 * margin() - std::max(0, indent());
    return fontFittingWidth(m_baseFont, available,
                            [this](const QFont& f) { return naturalTextWidth(f); });
}

void FitWidthLabel::paintEvent(QPaintEvent* event) {
    const QFont fitted = fittedFont();
    if (fitted != font()) {
        // The change repaints once more with the font already in place.
        m_fitting = true;
        // setFont delivers FontChange before it returns. Without the flag, changeEvent would take
        // the fitted font as the base and the label could not grow again.
        setFont(fitted);
        m_fitting = false;
    }
    QLabel::paintEvent(event);
}

void FitWidthLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_baseFont = font();
    }
    QLabel::changeEvent(event);
}

}  // namespace ui::kit
