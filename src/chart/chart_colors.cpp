#include "chart/chart_colors.h"

#include <QStringList>

#include <algorithm>

namespace chart {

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
    gfx::Hsba hsba = color.withAlpha(1).toHsba();
    hsba.brightness = 0.1;
    return gfx::Color::fromHsba(hsba);
}

gfx::Color positionMarkerColorForName(const QString& name) {
    if (name == QStringLiteral("Dark")) {
        return gfx::Color::rgba(0.5, 0.5, 0.5, 0.7);
    }
    if (name == QStringLiteral("Red")) {
        return gfx::Color::rgba(0.8, 0, 0, 0.5);
    }
    if (name == QStringLiteral("Yellow")) {
        return gfx::Color::rgba(1, 1, 0, 0.5);
    }
    return gfx::Color::rgba(0.5, 0.5, 0.5, 0.3);
}

}  // namespace chart
