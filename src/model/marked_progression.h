#pragma once

#include <QString>

namespace model {

// A bar's playback highlight: the whole chart text with an "M" right after the bar
// line that opened the bar. Bars of one parse (and all their unfolded copies) share
// the one chart text and keep only the bar line's place, so a long chart costs one
// text, not one per bar; text() builds the marked text when it is needed.
class MarkedProgression {
public:
    // The empty highlight (a bar no marking bar line opened).
    MarkedProgression() = default;
    // A highlight given as a finished text (a transposed bar, a prefixed chorus start).
    explicit MarkedProgression(QString text);
    // chart with "M" inserted after the character at barLinePosition; then every
    // occurrence of that character followed by "MM" becomes the character and one "M".
    static MarkedProgression atBarLine(QString chart, qsizetype barLinePosition);

    bool isEmpty() const;
    QString text() const;
    // The place in the shared chart of the bar line the "M" follows; -1 for a finished
    // text or the empty highlight. Lets a caller name the bar without building its text.
    qsizetype barLinePosition() const { return m_barLine; }
    // The shared chart for a highlight at a bar line, else the finished text.
    const QString& chart() const { return m_chart; }

    // Equal when their texts are equal.
    bool operator==(const MarkedProgression& other) const;

private:
    QString m_chart;
    qsizetype m_barLine = -1;  // -1: m_chart is the text itself
};

}  // namespace model
