/*
 * Spaces a QLabel's letters by giving it rich text, and keeps the plain text in a dynamic property
 * so that later calls can start from it again.
 */
#include "ui/kit/label_kerning.h"

#include <QLabel>
#include <QTextBoundaryFinder>
#include <QVariant>

namespace ui::kit {

namespace {

constexpr auto kPlainTextProperty = "zorviKernedPlainText";

// Where the last user-perceived character starts, so a surrogate pair or a combining
// mark is never split from its base.
qsizetype lastCharacterStart(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    // The finder returns -1 when there is no earlier boundary, as with empty text.
    return start < 0 ? 0 : start;
}

}  // namespace

QString kernedHtml(const QString& text, float kerningPx) {
    // For "abc" the split is 2: "ab" gets the spacing and "c" none. A single character splits at 0
    // and skips the inner span.
    const qsizetype split = lastCharacterStart(text);
    QString html = QStringLiteral("<span style=\"white-space:pre\">");
    if (split > 0) {
        html += QStringLiteral("<span style=\"letter-spacing:%1px\">")
                    .arg(static_cast<double>(kerningPx)) +
                text.left(split).toHtmlEscaped() + QStringLiteral("</span>");
    }
    html += text.mid(split).toHtmlEscaped() + QStringLiteral("</span>");
    return html;
}

void setTextWithKerning(QLabel& label, const QString& text, float kerningPx) {
    if (text.isNull()) {
        return;
    }
    label.setProperty(kPlainTextProperty, text);
    label.setTextFormat(Qt::RichText);
    label.setText(kernedHtml(text, kerningPx));
}

void setKerning(QLabel& label, float kerningPx) {
    // Once kerned, label.text() is markup; escaping that again would show the tags as text.
    setTextWithKerning(label, kernedLabelText(label), kerningPx);
}

QString kernedLabelText(const QLabel& label) {
    const QVariant plain = label.property(kPlainTextProperty);
    return plain.isValid() ? plain.toString() : label.text();
}

}  // namespace ui::kit
