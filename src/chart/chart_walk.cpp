#include "chart/chart_walk.h"

#include "model/song.h"

namespace chart {
namespace {

namespace grid = ChartLayoutGrid;

bool endsChartQuality(QChar c) {
    switch (c.unicode()) {
        case u' ':
        case u'/':
        case u',':
        case u')':
        case u'(':
        case u'<':
        case u'|':
        case u'[':
        case u']':
        case u'{':
        case u'}':
        case u'Z':
        case u'p':
            return true;
        default:
            return false;
    }
}

// After a chord, "M" and "Y" do not hold the wrap back.
bool holdsRowOpenAfterChord(QChar c) {
    return c != u'M' && c != u'Y' && holdsRowOpen(c);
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
    Walk(const QString& chart, const WalkGrid& g, ChartWalkHandler& handler)
        : m_text(chart), m_n(chart.size()), m_g(g), m_handler(handler) {
        m_left = add(g.originX, grid::kLeftMargin * g.unitX);
        m_right = add(g.originX, grid::kRightLimit * g.unitX);
        m_x = m_left;
        m_y = add(g.originY, grid::kFirstRowTop * g.unitY);
    }

    void run() {
        while (m_i < m_n && !m_ended) {
            step();
            ++m_i;
        }
    }

private:
    // Single-precision positions, each sum worked in double.
    static float add(double a, double b) { return static_cast<float>(a + b); }
    QChar at(qsizetype i) const { return m_text.at(i); }
    bool isLast(qsizetype i) const { return i == m_n - 1; }
    bool beyond() const { return m_x > m_right; }

    void advance() { m_x = add(m_x, grid::kCellAdvance * m_g.unitX); }
    void wrap() {
        m_y = add(m_y, grid::kRowPitch * m_g.unitY);
        m_x = m_left;
        m_handler.rowWrapped(m_y);
    }
    void overflowWrap() {
        if (beyond()) {
            wrap();
        }
    }
    void advanceWrap() {
        if (!beyond()) {
            return;
        }
        const QChar next = isLast(m_i) ? at(m_i) : at(m_i + 1);
        if (!holdsRowOpen(next)) {
            wrap();
        }
    }

    void step();
    void barLineToken();
    void verticalSpaceRun();
    void staffTextToken();
    void timeSignatureToken();
    void chordToken();
    // Reads the quality after the root ending at m_i; false when the walk ends.
    bool readQuality(ChordToken& chord, qsizetype& terminator);
    // Reads a bass after "/" at `slash`; false when the walk ends.
    bool readBass(ChordToken& chord, qsizetype& terminator);
    void moveOnAfterChord(qsizetype terminator);

    const QString& m_text;
    const qsizetype m_n;
    const WalkGrid m_g;
    ChartWalkHandler& m_handler;
    float m_left = 0;
    float m_right = 0;
    float m_x = 0;
    float m_y = 0;
    qsizetype m_i = 0;
    bool m_small = false;
    bool m_alternate = false;
    bool m_pendingBarLine = false;
    bool m_ended = false;
};

void Walk::step() {
    const QChar c = at(m_i);
    if (model::Song::isChordRoot(c)) {
        chordToken();
        return;
    }
    switch (c.unicode()) {
        case u' ':
            advance();
            advanceWrap();
            break;
        case u'(':
            m_x = add(m_x, -grid::kCellAdvance * m_g.unitX);
            m_alternate = true;
            break;
        case u'*': {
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
            m_handler.barLineHook(m_x, m_y);
            overflowWrap();
            m_handler.barLine(BarLineKind::DoubleOpen, m_x, m_y);
            break;
        case u']':
        case u'Z':
        case u'}':
            m_handler.barLineHook(m_x, m_y);
            m_handler.barLine(c == u']'   ? BarLineKind::DoubleClose
                              : c == u'Z' ? BarLineKind::Final
                                          : BarLineKind::RepeatClose,
                              m_x, m_y);
            overflowWrap();
            break;
        case u'{':
            m_handler.barLineHook(m_x, m_y);
            m_handler.barLine(BarLineKind::RepeatOpen, m_x, m_y);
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
            overflowWrap();
            m_handler.cellSymbol(c, m_x, m_y, m_small);
            advance();
            advanceWrap();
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

void Walk::barLineToken() {
    for (;;) {
        m_handler.barLineHook(m_x, m_y);
        m_handler.barLine(BarLineKind::Single, m_x, m_y);
        if (!beyond()) {
            return;
        }
        if (isLast(m_i)) {
            m_ended = true;
            return;
        }
        wrap();
        const QChar next = at(m_i + 1);
        if (next == u'Y') {
            m_pendingBarLine = true;
            return;
        }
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
        m_y = add(m_y, grid::kVerticalSpace * m_g.unitY);
        ++run;
        ++m_i;
    }
    --m_i;
    if (m_pendingBarLine) {
        m_handler.barLine(BarLineKind::Single, m_x, m_y);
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
    const qsizetype end = close < 0 ? m_n : close;
    QString text = m_text.mid(m_i + 1, end - m_i - 1);
    m_i = close < 0 ? m_n : close;
    int raise = 0;
    if (text.startsWith(u'*') && text.size() >= 4) {
        raise = static_cast<int>(leadingInteger(text.mid(1, 2)) / 1.5);
        text = text.mid(3);
    }
    overflowWrap();
    m_handler.staffText(text, raise, m_x, m_y);
}

void Walk::timeSignatureToken() {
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
    if (isLast(m_i)) {
        m_ended = true;
        return;
    }
    ChordToken chord;
    chord.alternate = m_alternate;
    chord.small = m_small;
    const QChar letter = at(m_i);
    chord.root = letter;
    const QChar next = at(m_i + 1);
    if ((next == u'#' && letter != u'B' && letter != u'E') || (next == u'b' && letter != u'F')) {
        chord.root.append(next);
        ++m_i;
    }
    overflowWrap();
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

bool Walk::readQuality(ChordToken& chord, qsizetype& terminator) {
    const qsizetype start = m_i + 1;
    if (start < m_n && at(start) == u'*') {
        const qsizetype close = isLast(start) ? -1 : m_text.indexOf(u'*', start + 1);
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
    m_i = end - 1;
    terminator = end;
    return true;
}

bool Walk::readBass(ChordToken& chord, qsizetype& terminator) {
    const qsizetype slash = terminator;
    if (isLast(slash)) {
        chord.complete = false;
        m_handler.chord(chord, m_x, m_y);
        m_ended = true;
        return false;
    }
    const QChar letter = at(slash + 1);
    if (letter < u'A' || letter > u'G') {
        terminator = slash + 1;
        return true;
    }
    qsizetype last = slash + 1;
    chord.bass = letter;
    if (!isLast(last) && (at(last + 1) == u'#' || at(last + 1) == u'b')) {
        chord.bass.append(at(++last));
    }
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
    while (next < m_n && at(next) == u',') {
        ++next;
    }
    advance();
    if (beyond() && !holdsRowOpenAfterChord(next < m_n ? at(next) : at(m_n - 1))) {
        wrap();
    }
    m_alternate = false;
    m_i = next - 1;
}

}  // namespace

bool holdsRowOpen(QChar c) {
    switch (c.unicode()) {
        case u'|':
        case u']':
        case u'}':
        case u'Z':
        case u'(':
        case u',':
        case u'l':
        case u's':
        case u'M':
        case u'Y':
            return true;
        default:
            return false;
    }
}

void walkChart(const QString& chart, const WalkGrid& grid, ChartWalkHandler& handler) {
    Walk(chart, grid, handler).run();
}

}  // namespace chart
