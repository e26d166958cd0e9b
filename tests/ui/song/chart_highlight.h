#pragma once

#include <QString>

#include "model/chart_lexer.h"

namespace song_screen_test {

// The bar (from 0) the chart on screen highlights: its "M" follows that bar's opening
// bar line. -1: none is highlighted. Read as the chart's tokens, so a "|" in a staff
// text is no bar. A bar opens at every bar line but "Z" that some content follows, so
// "][" and "]*B[" open one bar and "}N2" (a second ending right after a repeat) opens
// one too.
inline int highlightedBar(const QString& chart) {
    int bar = -1;
    model::ChartLexer lexer(chart);
    bool opening = false;  // the last bar line read opens a bar if content follows
    bool marked = false;   // and a marker followed it
    while (!lexer.atEnd()) {
        const model::ChartToken token = lexer.next();
        const QChar c = chart.at(token.span.offset);
        if (token.kind == model::ChartTokenKind::Marker && opening) {
            marked = true;
            continue;
        }
        // A section's letter, a meter or a vertical space may stand between the bar
        // line and its bar's content.
        if (token.kind == model::ChartTokenKind::RehearsalMark ||
            token.kind == model::ChartTokenKind::TimeSignature ||
            token.kind == model::ChartTokenKind::VerticalSpace) {
            continue;
        }
        if (opening && token.kind != model::ChartTokenKind::BarLine) {
            ++bar;
            if (marked) {
                return bar;
            }
        }
        if (token.kind == model::ChartTokenKind::BarLine) {
            opening = c != u'Z';
            marked = false;
        } else {
            opening = false;
        }
    }
    return -1;
}

}  // namespace song_screen_test
