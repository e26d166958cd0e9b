#pragma once

#include <QString>

#include "model/chart_lexer.h"

namespace song_screen_test {

// The bar (from 0) the chart on screen highlights: its "M" follows that bar's opening
// bar line. -1: none is highlighted. Read as the chart's tokens, so a "|" in a staff
// text is no bar.
inline int highlightedBar(const QString& chart) {
    int bar = -1;
    model::ChartLexer lexer(chart);
    while (!lexer.atEnd()) {
        const model::ChartToken token = lexer.next();
        const QChar c = chart.at(token.span.offset);
        if (token.kind == model::ChartTokenKind::BarLine && (c == u'|' || c == u'[' || c == u'{')) {
            ++bar;
            if (token.span.end() < chart.size() && chart.at(token.span.end()) == u'M') {
                return bar;
            }
        }
    }
    return -1;
}

}  // namespace song_screen_test
