#pragma once

#include <QString>

namespace song_screen_test {

// The bar (from 0) the chart on screen highlights: its "M" follows that bar's opening
// bar line. -1: none is highlighted.
inline int highlightedBar(const QString& chart) {
    int bar = -1;
    for (qsizetype i = 0; i < chart.size(); ++i) {
        const QChar c = chart[i];
        if (c == u'|' || c == u'[' || c == u'{') {
            ++bar;
            if (i + 1 < chart.size() && chart[i + 1] == u'M') {
                return bar;
            }
        }
    }
    return -1;
}

}  // namespace song_screen_test
