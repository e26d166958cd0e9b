// The layout walk as it read charts before the chart lexer: the reference the lexer-based
// walk is compared with, kept unchanged but for its names.
#include "legacy/legacy_chart_readers.h"

#include "model/chart_layout_walk.h"

#include "model/chart_geometry.h"
#include "model/detail/chart_characters.h"
#include "model/song.h"

namespace legacy {
namespace {

using namespace model;

// These sizes are for a scale of 1; each use multiplies them by unitX or unitY from the rules.
constexpr double kCellAdvance = ChartLayoutGrid::kCellWidth;
constexpr double kRowPitch = ChartLayoutGrid::kRowPitch;
constexpr double kVerticalSpace = ChartLayoutGrid::kSpacerHeight;

// The characters that end a chart quality: the parser's set, but "Y" does not
// end one in the drawn layout.
bool endsChartQuality(QChar c) {
    return c != u'Y' && detail::isBarLineSpaceOrEdgeSymbol(c.unicode());
}

// The characters that keep a full row open after a chord: the bar lines of the touch
// geometry, with "M" as the rules say.
bool holdsRowAfterChord(QChar c, bool marker) {
    return c == u'M' ? marker : isBarline(c);
}

// After a blank or a cell symbol a vertical space holds the row as well: the run
// wraps on its own, so a row that starts with "Y" stands at the same place either way.
bool holdsRowAfterCell(QChar c, bool marker) {
    return c == u'Y' || (c == u'M' ? marker : holdsRowAfterChord(c, false));
}

// Leading digits of a text as an integer; none gives 0.
int leadingInteger(const QString& text) {
    // The caller, staffTextToken, passes at most two characters, so the value can't grow past 99.
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Walks the chart once, moving a pen (m_x, m_y) over the grid and reporting each token to the
// handler. Every token method must leave m_i on the last character it used, because run() then
// adds one. The chart and the handler are held by reference and must outlive the walk.
class Walk {
public:
    Walk(const QString& chart, const ChartLayoutRules& rules, ChartLayoutHandler& handler)
        : m_text(chart), m_n(chart.size()), m_r(rules), m_handler(handler) {
        m_left = add(rules.originX, rules.firstCellX * rules.unitX);
        m_right = add(rules.originX, rules.rowLimitX * rules.unitX);
        m_x = m_left;
        m_y = add(rules.originY, rules.firstRowY * rules.unitY);
    }

    void run() {
        while (m_i < m_n && !m_ended && !m_handler.finished()) {
            step();
            ++m_i;
        }
        // Reported on every way out, for an empty chart and for a handler that finished early too,
        // with the pen where it stopped.
        m_handler.walkEnded(m_x, m_y);
    }

private:
    // Each sum is worked in double; the drawn chart keeps it in single precision.
    double add(double a, double b) const {
        // Rounding happens at each sum, so small errors build up step by step. Replacing repeated
        // advances by one multiplication could move a position across the row limit and change
        // where a row wraps.
        const double sum = a + b;
        return m_r.singlePrecision ? static_cast<double>(static_cast<float>(sum)) : sum;
    }
    QChar at(qsizetype i) const { return m_text.at(i); }
    bool isLast(qsizetype i) const { return i == m_n - 1; }
    // A pen exactly on the limit still belongs to the row.
    bool beyond() const { return m_x > m_right; }
    // The character an advance wrap looks at: the next one, or the token itself at the end.
    QChar following() const { return isLast(m_i) ? at(m_i) : at(m_i + 1); }

    void advance() { m_x = add(m_x, kCellAdvance * m_r.unitX); }
    void wrap() {
        m_y = add(m_y, kRowPitch * m_r.unitY);
        m_x = m_left;
        m_handler.rowWrapped(m_y);
    }
    // The late half of wrapping: a row held open for a following bar line or space stays past its
    // limit until a token that needs a place calls this.
    void overflowWrap() {
        if (beyond()) {
            wrap();
        }
    }

    void step();
    void blank();
    void cellSymbolToken(QChar c);
    void barLineToken();
    void closingBarLine(QChar c);
    void verticalSpaceRun();
    void staffTextToken();
    void timeSignatureToken();
    void chordToken();
    // Reads the quality after the root ending at m_i; false when the walk ends.
    bool readQuality(ChartChordToken& chord, qsizetype& terminator);
    // Reads a bass after "/" at `terminator`; false when the walk ends.
    bool readBass(ChartChordToken& chord, qsizetype& terminator);
    void moveOnAfterChord(qsizetype terminator);

    const QString& m_text;
    const qsizetype m_n;
    const ChartLayoutRules m_r;
    ChartLayoutHandler& m_handler;
    double m_left = 0;
    double m_right = 0;
    double m_x = 0;
    double m_y = 0;
    qsizetype m_i = 0;
    // Lasts from an "s" to the next "l", across bars and rows.
    bool m_small = false;
    // Set by "(" and cleared once a chord moves the pen on, so it marks the chords in between as
    // alternates.
    bool m_alternate = false;
    // A bar line due at the start of a new row, waiting for the vertical space that pushes that
    // row down.
    bool m_pendingBarLine = false;
    bool m_ended = false;
};

void Walk::step() {
    const QChar c = at(m_i);
    if (Song::isChordRoot(c)) {
        chordToken();
        return;
    }
    switch (c.unicode()) {
        case u' ':
            blank();
            break;
        case u'(':
            // Steps back onto the cell of the chord before. A "(" directly after a chord doesn't
            // come here: moveOnAfterChord takes it before the pen has advanced, so no step back is
            // needed.
            m_x = add(m_x, -kCellAdvance * m_r.unitX);
            m_alternate = true;
            break;
        case u'*': {
            // A "*" that ends the chart is reported with itself as the letter.
            const QChar letter = isLast(m_i) ? c : at(++m_i);
            overflowWrap();
            m_handler.rehearsalMark(letter, m_x, m_y);
            break;
        }
        case u'M':
            m_handler.positionMarker(m_x, m_y);
            break;
        case u'|':
            barLineToken();
            break;
        case u'[':
            // The hook gets the place before a wrap and the bar line the place after it, so the
            // two can lie on different rows.
            m_handler.barLineHook(ChartBarLine::DoubleOpen, m_x, m_y);
            overflowWrap();
            m_handler.barLine(ChartBarLine::DoubleOpen, m_x, m_y);
            break;
        case u']':
        case u'Z':
        case u'}':
            closingBarLine(c);
            break;
        case u'{':
            // Unlike "[", this one does not wrap first and is reported where the pen stands, even
            // past the row limit.
            m_handler.barLineHook(ChartBarLine::RepeatOpen, m_x, m_y);
            m_handler.barLine(ChartBarLine::RepeatOpen, m_x, m_y);
            break;
        case u'l':
        case u's':
            m_small = c == u's';
            m_handler.sizeMark(c, m_x, m_y);
            break;
        case u'Y':
            verticalSpaceRun();
            break;
        case u'N':
            if (isLast(m_i)) {
                m_ended = true;
                break;
            }
            // Whatever follows the "N" is taken as the ending's character, digit or not.
            ++m_i;
            overflowWrap();
            m_handler.ending(at(m_i), m_x, m_y);
            break;
        case u'Q':
        case u'S':
        case u'f':
            overflowWrap();
            m_handler.navigationSymbol(c, m_x, m_y);
            break;
        case u'T':
            timeSignatureToken();
            break;
        case u'x':
        case u'r':
        case u'p':
        case u'n':
            cellSymbolToken(c);
            break;
        case u'<':
            staffTextToken();
            break;
        case u'U':
            overflowWrap();
            m_handler.endSymbol(m_x, m_y);
            break;
        default:
            break;
    }
}

void Walk::blank() {
    advance();
    // The pen has already advanced, so this asks whether the next token may stay at the end of the
    // full row; if it may, the wrap is left to a later token.
    if (beyond() && !holdsRowAfterCell(following(), m_r.markerHoldsRowAfterBlank)) {
        wrap();
    }
}

void Walk::cellSymbolToken(QChar c) {
    overflowWrap();
    m_handler.cellSymbol(c, m_x, m_y, m_small);
    advance();
    // Without this rule the pen stays past the limit and the next token that checks for overflow
    // wraps.
    if (m_r.cellSymbolsEndRows && beyond() && !holdsRowAfterCell(following(), true)) {
        wrap();
    }
}

void Walk::closingBarLine(QChar c) {
    const ChartBarLine kind = c == u']'   ? ChartBarLine::DoubleClose
                              : c == u'Z' ? ChartBarLine::Final
                                          : ChartBarLine::RepeatClose;
    // A closing line belongs to the row it ends, so it is reported before the wrap; "[" does it
    // the other way round.
    m_handler.barLineHook(kind, m_x, m_y);
    m_handler.barLine(kind, m_x, m_y);
    overflowWrap();
}

void Walk::barLineToken() {
    // At a row's end the line is reported twice: once closing the full row, then, after the wrap,
    // again at the left edge, where the pen is no longer beyond the limit and the loop returns.
    for (;;) {
        m_handler.barLineHook(ChartBarLine::Single, m_x, m_y);
        m_handler.barLine(ChartBarLine::Single, m_x, m_y);
        if (!beyond()) {
            return;
        }
        if (isLast(m_i)) {
            m_ended = true;
            return;
        }
        wrap();
        const QChar next = at(m_i + 1);
        // The new row is about to move down, so its opening line is left to verticalSpaceRun,
        // which knows the final height.
        if (next == u'Y') {
            m_pendingBarLine = true;
            return;
        }
        // Besides ending the walk, this check keeps the look two characters ahead below inside the
        // chart.
        if (next == u'M' && isLast(m_i + 1)) {
            m_ended = true;
            return;
        }
        if (next == u'M' && at(m_i + 2) == u'Y') {
            m_pendingBarLine = true;
            return;
        }
        // The same bar line opens the new row.
    }
}

void Walk::verticalSpaceRun() {
    int run = 0;
    while (m_i < m_n && at(m_i) == u'Y') {
        m_y = add(m_y, kVerticalSpace * m_r.unitY);
        ++run;
        ++m_i;
    }
    // The loop stops one past the last "Y"; stepping back lets run() move on to the character
    // after the run.
    --m_i;
    // Reported only now that m_y includes the whole space, and without a second call of the hook.
    if (m_pendingBarLine) {
        m_handler.barLine(ChartBarLine::Single, m_x, m_y);
    }
    overflowWrap();
    m_handler.verticalSpace(run, m_x, m_y);
    m_pendingBarLine = false;
    m_ended = isLast(m_i);
}

void Walk::staffTextToken() {
    if (isLast(m_i)) {
        m_ended = true;
        return;
    }
    const qsizetype close = m_text.indexOf(u'>', m_i + 1);
    // An unclosed "<" takes the rest of the chart as its text, and m_i then stands at the end,
    // which stops the walk.
    const qsizetype end = close < 0 ? m_n : close;
    QString text = m_text.mid(m_i + 1, end - m_i - 1);
    m_i = close < 0 ? m_n : close;
    int raise = 0;
    // A raise is "*" and two digits before the text: "*12up" gives 12 / 1.5 = 8 and the text "up".
    // The division is cut to a whole number, so 13 gives 8 as well. The size check leaves at least
    // one character of text.
    if (text.startsWith(u'*') && text.size() >= 4) {
        raise = static_cast<int>(leadingInteger(text.mid(1, 2)) / 1.5);
        text = text.mid(3);
    }
    overflowWrap();
    m_handler.staffText(text, raise, m_x, m_y);
}

void Walk::timeSignatureToken() {
    // Two characters must follow the "T"; with fewer the walk ends and nothing is reported.
    if (m_i + 2 >= m_n) {
        m_ended = true;
        return;
    }
    overflowWrap();
    m_handler.timeSignature(m_text.mid(m_i + 1, 2), m_x, m_y);
    m_i += 2;
    m_ended = isLast(m_i);
}

void Walk::chordToken() {
    // A root that is the chart's last character is dropped without a report.
    if (isLast(m_i)) {
        m_ended = true;
        return;
    }
    ChartChordToken chord;
    chord.alternate = m_alternate;
    chord.small = m_small;
    const QChar letter = at(m_i);
    chord.root = letter;
    const QChar next = at(m_i + 1);
    // B#, E# and Fb are not joined: the sign falls to the quality, so "Fb7" is root F with quality
    // "b7", while "Bb7" is root Bb with quality "7".
    if ((next == u'#' && letter != u'B' && letter != u'E') || (next == u'b' && letter != u'F')) {
        chord.root.append(next);
        ++m_i;
    }
    if (m_r.chordStartsNewRow) {
        // This must come before the quality and bass are read, because both may report an
        // incomplete chord at the current pen position.
        overflowWrap();
    }
    // The index of the first character after the chord; it equals m_n when the quality runs to the
    // end.
    qsizetype terminator = 0;
    if (!readQuality(chord, terminator)) {
        return;
    }
    if (terminator < m_n && at(terminator) == u'/' && !readBass(chord, terminator)) {
        return;
    }
    m_handler.chord(chord, m_x, m_y);
    if (terminator >= m_n) {
        m_ended = true;  // the quality ran to the end of the chart
        return;
    }
    moveOnAfterChord(terminator);
}

bool Walk::readQuality(ChartChordToken& chord, qsizetype& terminator) {
    const qsizetype start = m_i + 1;
    if (start < m_n && at(start) == u'*') {
        const qsizetype close = isLast(start) ? -1 : m_text.indexOf(u'*', start + 1);
        // The closing "*" must exist and have something after it. Otherwise the chord is reported
        // here without its quality and the walk ends; returning false keeps chordToken from
        // reporting it again.
        if (close < 0 || isLast(close)) {
            chord.qualityPresent = false;
            chord.complete = false;
            m_handler.chord(chord, m_x, m_y);
            m_ended = true;
            return false;
        }
        chord.custom = true;
        chord.quality = m_text.mid(start + 1, close - start - 1);
        m_i = close;
        terminator = close + 1;
        return true;
    }
    qsizetype end = start;
    while (end < m_n && !endsChartQuality(at(end))) {
        ++end;
    }
    chord.quality = m_text.mid(start, end - start);
    // With an empty quality this leaves m_i on the root or its accidental.
    m_i = end - 1;
    terminator = end;
    return true;
}

bool Walk::readBass(ChartChordToken& chord, qsizetype& terminator) {
    const qsizetype slash = terminator;
    if (isLast(slash)) {
        chord.complete = false;
        m_handler.chord(chord, m_x, m_y);
        m_ended = true;
        return false;
    }
    const QChar letter = at(slash + 1);
    // A slash without a bass letter is skipped: in "C7/|D" the chord is C7 with no bass, and the
    // "|" becomes the terminator.
    if (letter < u'A' || letter > u'G') {
        terminator = slash + 1;
        return true;
    }
    qsizetype last = slash + 1;
    chord.bass = letter;
    // A bass takes either sign after any letter, so "/Fb" is one bass note although the root rule
    // splits Fb.
    if (!isLast(last) && (at(last + 1) == u'#' || at(last + 1) == u'b')) {
        chord.bass.append(at(++last));
    }
    // A bass that ends the chart is kept, but the chord counts as incomplete, as in "C7/E" with
    // nothing after it.
    if (isLast(last)) {
        chord.complete = false;
        m_handler.chord(chord, m_x, m_y);
        m_ended = true;
        return false;
    }
    terminator = last + 1;
    return true;
}

void Walk::moveOnAfterChord(qsizetype terminator) {
    const QChar t = at(terminator);
    // The pen stays on this cell, so the alternate that follows shares it, and the flag is left
    // set for that chord.
    if (t == u'(') {
        m_alternate = true;
        m_i = terminator;
        return;
    }
    qsizetype next = terminator;
    if (t == u')') {
        if (isLast(terminator)) {
            m_ended = true;
            return;
        }
        ++next;
    }
    // Commas after a chord take no room; they are skipped so that the wrap check sees the token
    // behind them.
    while (next < m_n && at(next) == u',') {
        ++next;
    }
    advance();
    const QChar after = next < m_n ? at(next) : at(m_n - 1);
    if (beyond() && !holdsRowAfterChord(after, m_r.markerHoldsRowAfterChord)) {
        wrap();
    }
    m_alternate = false;
    // One before the next unread character, since run() adds one; the terminator itself is still
    // to be handled unless it was ")" or a comma.
    m_i = next - 1;
}

}  // namespace

void walkChartLayout(const QString& chart, const ChartLayoutRules& rules,
                     ChartLayoutHandler& handler) {
    // Each call builds a fresh walker, so size, alternate and pending bar line never carry over
    // from one chart to the next.
    Walk(chart, rules, handler).run();
}

}  // namespace legacy
