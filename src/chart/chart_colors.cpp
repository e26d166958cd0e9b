/*
 * Turns stored colour settings into drawing colours and back, and looks up the playback highlights
 * by name. parse and format read and write the same text form. The highlight functions all draw on
 * one fixed table, so a name, its marker and its swatch stay together.
 */
#include "chart/chart_colors.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace chart {

// White text is settled before the components are read, so it holds even when they are unreadable
// and the fallback stays. "color-white-[0.2 0.4 0.6]" gives white text on (0.2, 0.4, 0.6).
ChartColorSetting ChartColorSetting::parse(const QString& text, const gfx::Color& fallback) {
    ChartColorSetting setting;
    setting.background = fallback;
    QString rest = text;
    rest.remove(QStringLiteral("color-"));
    if (rest.startsWith(QStringLiteral("white-"))) {
        setting.whiteText = true;
        rest.remove(0, 6);
    }
    rest.remove(u'[').remove(u']');
    const QStringList parts = rest.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4) {
        return setting;
    }
    // Alpha starts at 1 for a text with three components.
    double values[4] = {0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double value = parts.at(i).toDouble(&ok);
        if (!ok || !(value >= 0 && value <= 1)) {
            return setting;
        }
        values[i] = value;
    }
    setting.background = gfx::Color::rgba(values[0], values[1], values[2], values[3]);
    return setting;
}

QString ChartColorSetting::format(const gfx::Color& color, bool whiteText) {
    return QStringLiteral("color-%1%2 %3 %4 %5")
        .arg(whiteText ? QStringLiteral("white-") : QString())
        .arg(color.red)
        .arg(color.green)
        .arg(color.blue)
        .arg(color.alpha);
}

gfx::Color nightBackground(const gfx::Color& color) {
    // Alpha is set to 1 before the conversion, so the colour built back from hsba is opaque too.
    gfx::Hsba hsba = color.withAlpha(1).toHsba();
    hsba.brightness = 0.1;
    return gfx::Color::fromHsba(hsba);
}

std::span<const HighlightColor> highlightColors() {
    // Static, since the span returned and the references taken from it must outlive the call.
    static const std::array<HighlightColor, 4> kColors = {{
        {"Light", gfx::Color::rgba(0.5, 0.5, 0.5, 0.3), gfx::Color::fromHsba({0, 0, 0.87, 1})},
        {"Dark", gfx::Color::rgba(0.5, 0.5, 0.5, 0.7), gfx::Color::fromHsba({0, 0, 0.7, 1})},
        {"Red", gfx::Color::rgba(0.8, 0, 0, 0.5),
         gfx::Color::fromHsba({5.0 / 360.0, 0.44, 0.92, 1})},
        {"Yellow", gfx::Color::rgba(1, 1, 0, 0.5),
         gfx::Color::fromHsba({58.0 / 360.0, 0.42, 1.0, 1})},
    }};
    return kColors;
}

namespace {

// "red" matches no entry and gets the first, "Light".
const HighlightColor& highlightColorForName(const QString& name) {
    const std::span<const HighlightColor> colors = highlightColors();
    const auto found = std::find_if(colors.begin(), colors.end(), [&](const HighlightColor& c) {
        return name == QLatin1String(c.name);
    });
    return found == colors.end() ? colors.front() : *found;
}

}  // namespace

QStringList highlightNames() {
    QStringList names;
    for (const HighlightColor& color : highlightColors()) {
        names << QString::fromLatin1(color.name);
    }
    return names;
}

gfx::Color positionMarkerColorForName(const QString& name) {
    return highlightColorForName(name).marker;
}

gfx::Color opaquePositionMarkerColorForName(const QString& name) {
    return highlightColorForName(name).swatch;
}

}  // namespace chart
