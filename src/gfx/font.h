#pragma once

#include <QString>

namespace gfx {

// A font by family name and size in points.
struct Font {
    QString family;
    double sizePt = 12;
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;
};

// How a line of text measures in a font, in points.
struct TextMetrics {
    double width = 0;    // advance width of the text
    double ascent = 0;   // line top to baseline
    double descent = 0;  // baseline to line bottom
    double height() const { return ascent + descent; }

    bool operator==(const TextMetrics&) const = default;
};

// Measures with the system's fonts when a GUI application object exists, else with a
// fixed approximation (0.55 em a character, ascent 0.8 em, descent 0.2 em) so headless
// tools without a QGuiApplication still lay out text deterministically.
TextMetrics measureText(const QString& text, const Font& font);

}  // namespace gfx
