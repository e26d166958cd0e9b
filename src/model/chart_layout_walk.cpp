#include "model/chart_layout_walk.h"

#include "model/chart_geometry.h"
#include "model/chart_lexer.h"
#include "model/song.h"

namespace model {
namespace {

constexpr double kCellAdvance = ChartLayoutGrid::kCellWidth;
constexpr double kRowPitch = ChartLayoutGrid::kRowPitch;
constexpr double kVerticalSpace = ChartLayoutGrid::kSpacerHeight;

// The tokens that keep a full row open after a chord, by their first character: the
// bar lines of the touch geometry, with "M" as the rules say.
bool holdsRowAfterChord(QChar c, bool marker) {
    return ChartLexer::kindOf(c) == ChartTokenKind::Marker ? marker : isBarline(c);
}

// After a blank or a cell symbol a vertical space holds the row as well: the run
// wraps on its own, so a row that starts with "Y" stands at the same place either way.
bool holdsRowAfterCell(QChar c, bool marker) {
    return ChartLexer::kindOf(c) == ChartTokenKind::VerticalSpace || holdsRowAfterChord(c, marker);
}

// Leading digits of a text as an integer; none gives 0.
int leadingInteger(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

class Walk {
public:
    Walk(const QString& chart, const ChartLayoutRules& rules, ChartLayoutHandler& handler)
        : m_text(chart),
          m_n(chart.size()),
          m_r(rules),
          m_handler(handler),
          m_lexer(chart, {.rootAccidentals = ChartLexer::Rules::Accidentals::SpelledAndInvisible}) {
        m_left = add(rules.originX, rules.firstCellX * rules.unitX);
        m_right = add(rules.originX, rules.rowLimitX * rules.unitX);
        m_x = m_left;
        m_y = add(rules.originY, rules.firstRowY * rules.unitY);
    }

    void run() {
        while (!m_lexer.atEnd() && !m_ended && !m_handler.finished()) {
            const ChartToken token = m_lexer.next();
            m_i = token.span.offset;
            step(token);
        }
        m_handler.walkEnded(m_x, m_y);
    }

private:
    // Each sum is worked in double; the drawn chart keeps it in single precision.
    double add(double a, double b) const {
        const double sum = a + b;
        return m_r.singlePrecision ? static_cast<double>(static_cast<float>(sum)) : sum;
    }
    QChar at(qsizetype i) const { return m_text.at(i); }
    bool isLast(qsizetype i) const { return i == m_n - 1; }
    bool beyond() const { return m_x > m_right; }
    // The character an advance wrap looks at: the next one, or the token itself at the end.
    QChar following() const { return isLast(m_i) ? at(m_i) : at(m_i + 1); }

    void advance() { m_x = add(m_x, kCellAdvance * m_r.unitX); }
    void wrap() {
        m_y = add(m_y, kRowPitch * m_r.unitY);
        m_x = m_left;
        m_handler.rowWrapped(m_y);
    }
    void overflowWrap() {
        if (beyond()) {
            wrap();
        }
    }

    void step(const ChartToken& token);
    void blank();
    void barLineOf(QChar c);
    void cellSymbolToken(QChar c);
    void barLineToken();
    void closingBarLine(QChar c);
    void verticalSpaceRun(const ChartToken& token);
    void staffTextToken(const ChartToken& token);
    void timeSignatureToken(const ChartToken& token);
    void chordToken(const ChartToken& token);
    // The walk's rules for a chord the chart ends inside: it is reported as far as it
    // was read and the walk ends. False when the chord is whole.
    bool endsInsideChord(const ChartToken& token, ChartChordToken& chord);
    void moveOnAfterChord(qsizetype terminator);
    // Moves the lexer on to the character after `last`.
    void continueAfter(qsizetype last) { m_lexer.seek(last + 1); }

    const QString& m_text;
    const qsizetype m_n;
    const ChartLayoutRules m_r;
    ChartLayoutHandler& m_handler;
    double m_left = 0;
    double m_right = 0;
    double m_x = 0;
    double m_y = 0;
    ChartLexer m_lexer;
    qsizetype m_i = 0;  // the offset of the token being walked
    bool m_small = false;
    bool m_alternate = false;
    bool m_pendingBarLine = false;
    bool m_ended = false;
};

void Walk::step(const ChartToken& token) {
    // The token's first character tells the members of one kind apart.
    const QChar c = at(m_i);
    if (ChartLexer::endsAlternate(token.kind)) {
        m_alternate = false;  // a "(" that no chord followed ends at its cell
    }
    switch (token.kind) {
        case ChartTokenKind::Chord:
            chordToken(token);
            return;
        case ChartTokenKind::RehearsalMark: {
            // A "*" that ends the chart is its own letter.
            const QChar letter = token.complete ? at(token.argument.offset) : c;
            overflowWrap();
            m_handler.rehearsalMark(letter, m_x, m_y);
            return;
        }
        case ChartTokenKind::Ending:
            if (!token.complete) {
                m_ended = true;
                return;
            }
            overflowWrap();
            m_handler.ending(at(token.argument.offset), m_x, m_y);
            return;
        case ChartTokenKind::VerticalSpace:
            verticalSpaceRun(token);
            return;
        case ChartTokenKind::TimeSignature:
            timeSignatureToken(token);
            return;
        case ChartTokenKind::StaffText:
            staffTextToken(token);
            return;
        case ChartTokenKind::Blank:
            blank();
            return;
        case ChartTokenKind::AlternateOpen:
            m_x = add(m_x, -kCellAdvance * m_r.unitX);
            m_alternate = true;
            return;
        case ChartTokenKind::Marker:
            m_handler.positionMarker(m_x, m_y);
            return;
        case ChartTokenKind::BarLine:
            barLineOf(c);
            return;
        case ChartTokenKind::SizeMark:
            m_small = c == u's';
            m_handler.sizeMark(c, m_x, m_y);
            return;
        case ChartTokenKind::Navigation:
            overflowWrap();
            m_handler.navigationSymbol(c, m_x, m_y);
            return;
        case ChartTokenKind::CellSymbol:
            cellSymbolToken(c);
            return;
        case ChartTokenKind::EndSymbol:
            overflowWrap();
            m_handler.endSymbol(m_x, m_y);
            return;
        case ChartTokenKind::AlternateClose:
        case ChartTokenKind::Comma:
        case ChartTokenKind::Other:
            return;
    }
}

void Walk::barLineOf(QChar c) {
    switch (c.unicode()) {
        case u'|':
            barLineToken();
            return;
        case u'[':
            m_handler.barLineHook(ChartBarLine::DoubleOpen, m_x, m_y);
            overflowWrap();
            m_handler.barLine(ChartBarLine::DoubleOpen, m_x, m_y);
            return;
        case u'{':
            m_handler.barLineHook(ChartBarLine::RepeatOpen, m_x, m_y);
            m_handler.barLine(ChartBarLine::RepeatOpen, m_x, m_y);
            return;
        default:  // "]", "Z", "}"
            closingBarLine(c);
            return;
    }
}

void Walk::blank() {
    advance();
    if (beyond() && !holdsRowAfterCell(following(), m_r.markerHoldsRowAfterBlank)) {
        wrap();
    }
}

void Walk::cellSymbolToken(QChar c) {
    overflowWrap();
    m_handler.cellSymbol(c, m_x, m_y, m_small);
    advance();
    if (m_r.cellSymbolsEndRows && beyond() && !holdsRowAfterCell(following(), true)) {
        wrap();
    }
}

void Walk::closingBarLine(QChar c) {
    const ChartBarLine kind = c == u']'   ? ChartBarLine::DoubleClose
                              : c == u'Z' ? ChartBarLine::Final
                                          : ChartBarLine::RepeatClose;
    m_handler.barLineHook(kind, m_x, m_y);
    m_handler.barLine(kind, m_x, m_y);
    overflowWrap();
}

void Walk::barLineToken() {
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
        const ChartTokenKind next = ChartLexer::kindOf(at(m_i + 1));
        if (next == ChartTokenKind::VerticalSpace) {
            m_pendingBarLine = true;
            return;
        }
        if (next == ChartTokenKind::Marker && isLast(m_i + 1)) {
            m_ended = true;
            return;
        }
        if (next == ChartTokenKind::Marker &&
            ChartLexer::kindOf(at(m_i + 2)) == ChartTokenKind::VerticalSpace) {
            m_pendingBarLine = true;
            return;
        }
        // The same bar line opens the new row.
    }
}

void Walk::verticalSpaceRun(const ChartToken& token) {
    const auto run = static_cast<int>(token.span.length);
    for (int i = 0; i < run; ++i) {
        m_y = add(m_y, kVerticalSpace * m_r.unitY);
    }
    if (m_pendingBarLine) {
        m_handler.barLine(ChartBarLine::Single, m_x, m_y);
    }
    overflowWrap();
    m_handler.verticalSpace(run, m_x, m_y);
    m_pendingBarLine = false;
    m_ended = token.span.end() == m_n;
}

void Walk::staffTextToken(const ChartToken& token) {
    if (isLast(m_i)) {
        m_ended = true;
        return;
    }
    QString text = m_lexer.text(token.argument).toString();
    int raise = 0;
    if (text.startsWith(u'*') && text.size() >= 4) {
        raise = static_cast<int>(leadingInteger(text.mid(1, 2)) / 1.5);
        text = text.mid(3);
    }
    overflowWrap();
    m_handler.staffText(text, raise, m_x, m_y);
}

void Walk::timeSignatureToken(const ChartToken& token) {
    if (!token.complete) {
        m_ended = true;
        return;
    }
    overflowWrap();
    m_handler.timeSignature(m_lexer.text(token.argument).toString(), m_x, m_y);
    m_ended = token.span.end() == m_n;
}

void Walk::chordToken(const ChartToken& token) {
    if (isLast(m_i)) {
        m_ended = true;
        return;
    }
    ChartChordToken chord;
    chord.alternate = m_alternate;
    chord.small = m_small;
    chord.root = m_lexer.text(token.root).toString();
    if (m_r.chordStartsNewRow) {
        overflowWrap();
    }
    if (endsInsideChord(token, chord)) {
        m_handler.chord(chord, m_x, m_y);
        m_ended = true;
        return;
    }
    qsizetype terminator = token.afterQuality;
    if (token.bass.present()) {
        chord.bass = m_lexer.text(token.bass).toString();
        terminator = token.bass.end();
    } else if (token.slash) {
        terminator = token.afterQuality + 1;  // "C7/|" keeps its bar line
    }
    m_handler.chord(chord, m_x, m_y);
    if (terminator >= m_n) {
        m_ended = true;  // the quality ran to the end of the chart
        return;
    }
    moveOnAfterChord(terminator);
}

bool Walk::endsInsideChord(const ChartToken& token, ChartChordToken& chord) {
    if (token.customQuality) {
        // A "*" quality needs its closing "*" and a character after it.
        if (!token.complete || token.afterQuality >= m_n) {
            chord.qualityPresent = false;
            chord.complete = false;
            return true;
        }
        chord.custom = true;
    }
    chord.quality = m_lexer.text(token.quality).toString();
    if (!token.slash) {
        return false;
    }
    // A slash or a bass note that ends the chart leaves the chord cut short.
    if (!token.bass.present()) {
        chord.complete = token.afterQuality < m_n - 1;
        return !chord.complete;
    }
    if (token.bass.end() >= m_n) {
        chord.bass = m_lexer.text(token.bass).toString();
        chord.complete = false;
        return true;
    }
    return false;
}

void Walk::moveOnAfterChord(qsizetype terminator) {
    const ChartTokenKind t = ChartLexer::kindOf(at(terminator));
    if (t == ChartTokenKind::AlternateOpen) {
        m_alternate = true;
        continueAfter(terminator);
        return;
    }
    qsizetype next = terminator;
    if (t == ChartTokenKind::AlternateClose) {
        if (isLast(terminator)) {
            m_ended = true;
            return;
        }
        ++next;
    }
    while (next < m_n && ChartLexer::kindOf(at(next)) == ChartTokenKind::Comma) {
        ++next;
    }
    advance();
    const QChar after = next < m_n ? at(next) : at(m_n - 1);
    if (beyond() && !holdsRowAfterChord(after, m_r.markerHoldsRowAfterChord)) {
        wrap();
    }
    m_alternate = false;
    m_lexer.seek(next);
}

}  // namespace

ChartLayoutRules ChartLayoutRules::grid(double top) {
    ChartLayoutRules rules;
    rules.firstCellX = ChartLayoutGrid::kFirstCellX;
    rules.rowLimitX = ChartLayoutGrid::kRowFullX;
    rules.firstRowY = top;
    return rules;
}

void walkChartLayout(const QString& chart, const ChartLayoutRules& rules,
                     ChartLayoutHandler& handler) {
    Walk(chart, rules, handler).run();
}

}  // namespace model
