#include "model/chord_code_key.h"

#include "model/chart_lexer.h"

namespace model {
namespace {

// The chart without the playing bar's or a selection's mark: the "M" right after the bar
// line that opened the marked bar. Unlike stringByRemovingPositionMarkers, a mark after a
// closing "}" or "]" goes too: the bar right after a closing repeat (a second ending) or
// a section's end is marked there, and its chart must keep the unmarked chart's codes.
QString chartWithoutMarks(const QString& text) {
    // Read as the chart's tokens: "|M" inside a staff text or a free quality is text.
    QString result;
    result.reserve(text.size());
    ChartLexer lexer(text);
    bool afterBarLine = false;
    while (!lexer.atEnd()) {
        const ChartToken token = lexer.next();
        if (!(token.kind == ChartTokenKind::Marker && afterBarLine)) {
            result.append(lexer.text(token.span));
        }
        afterBarLine = token.kind == ChartTokenKind::BarLine;
    }
    return result;
}

}  // namespace

ChordCodeKey ChordCodeKey::of(const Song& song, int font, bool twoHands, int transposition) {
    // The playing bar and a loop selection are marked in the shown chart; they change no
    // chord, so the codes of the unmarked chart stay in use while a song plays.
    return {song.title,
            chartWithoutMarks(song.chordProgression),
            song.keySignature,
            transposition,
            font,
            font == 3 && twoHands};
}

}  // namespace model
