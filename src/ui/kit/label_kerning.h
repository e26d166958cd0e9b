#pragma once

#include <QString>

class QLabel;

namespace ui::kit {

// Sets `text` on the label with `kerningPx` of extra space after every character but
// the last, so centred or right-aligned text keeps no trailing gap. A one-character
// text gets no kerning; a null QString leaves the label as it is. The label shows rich
// text afterwards; its plain text stays readable through kernedLabelText().
void setTextWithKerning(QLabel& label, const QString& text, float kerningPx);

// setTextWithKerning with the label's current (plain) text.
void setKerning(QLabel& label, float kerningPx);

// The plain text last given to setTextWithKerning, or the label's text when it was
// never kerned.
QString kernedLabelText(const QLabel& label);

// The rich text setTextWithKerning gives the label (whitespace kept as typed).
QString kernedHtml(const QString& text, float kerningPx);

}  // namespace ui::kit
