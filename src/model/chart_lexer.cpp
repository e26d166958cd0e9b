/*
 * Cuts a chart string into tokens by offset and turns a typed quality into the spelling a chart
 * holds. The inline next() looks at the character under the shared position m_i and hands over to
 * the reader for that kind of token. That reader starts with m_i on the token's first character
 * and leaves it just after the last one. A chart that ends early gives a shorter token marked
 * incomplete, so the caller decides what to do with it.
 */
#include "model/chart_lexer.h"

#include "model/catalogues.h"
#include "model/chord_spelling.h"

#include <algorithm>

namespace model {

bool ChartLexer::takesAccidental(Rules::Accidentals rule, QChar letter, QChar next) {
    if (next != u'#' && next != u'b') {
        return false;
    }
    switch (rule) {
        case Rules::Accidentals::Any:
            return true;
        case Rules::Accidentals::Spelled:
            // "W" has to be refused here, as the letter test at the end would let it through,
            // which is what SpelledAndInvisible relies on.
            if (letter == u'W') {
                return false;
            }
            break;
        case Rules::Accidentals::SpelledAndInvisible:
            break;
    }
    return next == u'#' ? letter != u'B' && letter != u'E' : letter != u'F';
}

bool ChartLexer::isQualitySpelling(const QString& quality) {
    return chordQualitiesArray().contains(quality);
}

QString ChartLexer::spelledQuality(const QString& read) {
    if (read.isEmpty()) {
        return QStringLiteral("");
    }
    if (std::optional<QString> own = chartQualityOf(read)) {
        return *own;
    }
    return u'*' + read + u'*';
}

ChartToken ChartLexer::verticalSpace() {
    ChartToken token;
    token.kind = ChartTokenKind::VerticalSpace;
    token.span.offset = m_i;
    while (m_i < m_text.size() && m_text.at(m_i) == u'Y') {
        ++m_i;
    }
    token.span.length = m_i - token.span.offset;
    return token;
}

ChartToken ChartLexer::withArgument(ChartTokenKind kind, qsizetype characters) {
    ChartToken token;
    token.kind = kind;
    // Cut to what is left after the token's own character: "T4" at the end of a chart gives one of
    // two, so the token is incomplete with a span of 2.
    const qsizetype available = std::min(characters, m_text.size() - m_i - 1);
    token.complete = available == characters;
    token.argument = {m_i + 1, available};
    token.span = {m_i, 1 + available};
    m_i += 1 + available;
    return token;
}

ChartToken ChartLexer::staffText() {
    ChartToken token;
    token.kind = ChartTokenKind::StaffText;
    const qsizetype n = m_text.size();
    const qsizetype close = m_i + 1 < n ? m_text.indexOf(u'>', m_i + 1) : -1;
    // Without a ">" the text takes the rest of the chart: "<ab" and "<ab>" both have the argument
    // "ab", with spans of 3 and 4.
    const qsizetype end = close < 0 ? n : close;
    token.complete = close >= 0;
    token.argument = {m_i + 1, end - m_i - 1};
    token.span = {m_i, (close < 0 ? n : close + 1) - m_i};
    m_i = token.span.end();
    return token;
}

qsizetype ChartLexer::parenthesisedQualityEnd(qsizetype open) const {
    const qsizetype n = m_text.size();
    // A root after the "(" opens an alternate chord.
    if (open + 1 >= n || Song::isChordRoot(m_text.at(open + 1))) {
        return open;
    }
    for (qsizetype i = open + 1; i < n; ++i) {
        const QChar c = m_text.at(i);
        if (c == u')') {
            return i + 1;
        }
        // Tensions stand apart by commas or blanks ("7(b9,#11)", "7(b9, #11)"); a root
        // after them is a chord of its own ("C7(b9,F7"), as any other character that
        // ends a quality ends the part ("C7(b9 |": no closed part of the quality).
        if ((c == u',' || c == u' ') && i + 1 < n && !Song::isChordRoot(m_text.at(i + 1))) {
            // Skips the test below, where a comma or blank would end the part. One that is the
            // chart's last character does reach it, and the part counts as unclosed.
            continue;
        }
        if (endsQuality(c)) {
            return open;
        }
    }
    return open;
}

ChartToken ChartLexer::chord() {
    const qsizetype n = m_text.size();
    ChartToken token;
    token.kind = ChartTokenKind::Chord;
    token.span.offset = m_i;
    const QChar letter = m_text.at(m_i);
    qsizetype i = m_i + 1;
    if (i < n && takesAccidental(letter, m_text.at(i))) {
        ++i;
    }
    token.root = {m_i, i - m_i};
    if (i < n && m_text.at(i) == u'*') {
        token.customQuality = true;
        const qsizetype close = i + 1 < n ? m_text.indexOf(u'*', i + 1) : -1;
        token.complete = close >= 0;
        const qsizetype end = close < 0 ? n : close;
        token.quality = {i + 1, end - i - 1};
        i = close < 0 ? n : close + 1;
    } else {
        const qsizetype start = i;
        while (i < n) {
            // An unchanged offset means that no closed part starts here, so a "(" falls through to
            // endsQuality and stops the quality: "C7(Db7)" keeps just "7". In "C7(b9)/E" the part
            // runs from 2 to 6, which gives the quality "7(b9)" and the bass at 7.
            const qsizetype after = m_text.at(i) == u'(' ? parenthesisedQualityEnd(i) : i;
            if (after > i) {
                i = after;
            } else if (endsQuality(m_text.at(i))) {
                break;
            } else {
                ++i;
            }
        }
        token.quality = {start, i - start};
    }
    // Taken before the slash is read, so a slash stands at this very offset, with or without a
    // bass after it.
    token.afterQuality = i;
    if (token.complete && i < n && m_text.at(i) == u'/') {
        token.slash = true;
        ++i;
        if (i < n && (m_rules.anyBassLetter || isNoteLetter(m_text.at(i)))) {
            const qsizetype start = i;
            ++i;
            if (i < n && (m_text.at(i) == u'#' || m_text.at(i) == u'b')) {
                ++i;
            }
            token.bass = {start, i - start};
        }
    }
    token.span.length = i - token.span.offset;
    m_i = i;
    return token;
}

}  // namespace model
