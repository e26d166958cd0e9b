#include "model/chart_parser.h"

#include "model/chart_lexer.h"
#include "model/detail/interned_text.h"
#include "model/error_sink.h"
#include "model/keys.h"
#include "model/platform_text.h"
#include "model/unfolding.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

namespace model {
namespace {

using detail::internedCharacter;
using detail::internedNote;
using detail::internedQuality;

// The shared text of a valid time signature, or null.
QString validTimeSignature(QStringView pair) {
    static const QString kTexts[] = {
        QStringLiteral("24"), QStringLiteral("34"), QStringLiteral("44"), QStringLiteral("54"),
        QStringLiteral("64"), QStringLiteral("74"), QStringLiteral("38"), QStringLiteral("68"),
        QStringLiteral("58"), QStringLiteral("78"), QStringLiteral("98"), QStringLiteral("12"),
        QStringLiteral("22"), QStringLiteral("32")};
    for (const QString& valid : kTexts) {
        if (pair == valid) {
            return valid;
        }
    }
    return {};
}

// Most bars see one bar-line character; its shared text saves an allocation.
void appendBarLine(Measure& bar, QChar c) {
    static const QString kSingles[] = {QStringLiteral("["), QStringLiteral("{"),
                                       QStringLiteral("]"), QStringLiteral("}"),
                                       QStringLiteral("Z")};
    if (bar.barLine.isEmpty()) {
        for (const QString& single : kSingles) {
            if (single.front() == c) {
                bar.barLine = single;
                return;
            }
        }
    }
    bar.barLine.append(c);
}

// One left-to-right pass over a chart; lives for one call.
class ChartParser {
public:
    ChartParser(const Song& song, const ParseOptions& options);
    foundation::Result<ChartParse> run();

private:
    // false ends the parse (the text ran out, or m_error was set). Each moves m_i on.
    bool token(const ChartToken& t);
    bool cellSymbol(QChar c);
    bool barLineToken(QChar c);
    void navigation(QChar c);
    void repeatCell();
    void noChord();
    void blank();
    bool barLine();
    bool sectionStart(QChar c);
    bool sectionEnd(QChar c);
    bool repeatEnd();
    bool rehearsalMark(const ChartToken& t);
    bool ending(const ChartToken& t);
    void coda();
    bool timeSignature(const ChartToken& t);
    // The index of the n-th last filed bar that has chords (n from 1), or -1.
    qsizetype chordBarBack(qsizetype n) const;
    void takePendingSymbol();
    void oneBarRepeat();
    // Whether the bar that the "|" at `line` opens holds no chord and no cell sign.
    bool secondBarWrittenBlank(qsizetype line) const;
    bool twoBarRepeat();
    bool staffText(const ChartToken& t);
    bool chordSymbol(const ChartToken& t);
    bool quality(const ChartToken& t);
    bool bass(const ChartToken& t, qsizetype& i);
    void chordEnd(qsizetype i);

    void finishChord();
    // A bar written without a chord that the parse keeps (keepingEmptyBars).
    bool isKeptEmptyBar() const;
    void fileEmptyBar();
    void file();
    void newBar(const QString& kind, qsizetype markAt);
    bool unfoldJump();
    bool fail(const char* key);
    QString transposed(const QString& note, bool isBass) const;

    const Song& m_song;
    const ParseOptions m_options;
    const QString m_text;
    const qsizetype m_size;
    ChartLexer m_lexer;
    qsizetype m_i = 0;
    const bool m_transposing;
    int m_songKeyValue = 0;
    QStringList m_rootRow;
    QStringList m_bassRow;
    QString m_error;

    QList<Measure> m_bars;
    Measure m_bar;
    qsizetype m_blankCellsOfBar = 0;  // before its first chord
    // The bar's blank cells when its rehearsal mark or ending was read; -1 for none.
    qsizetype m_blanksAtRehearsalMark = -1;
    qsizetype m_blanksAtEnding = -1;
    bool m_afterClosingLine = false;  // the bar began at a "}" or "]", not an opening line
    Chord m_chord;
    QString m_timeSignature = QStringLiteral("44");
    QString m_pendingSymbol = QStringLiteral("");
    QString m_pendingRehearsalMark = QStringLiteral("");
    QString m_pendingStaffText;
    QString m_jumpText;
    bool m_alternate = false;
    qsizetype m_repeatStart = 0;
    int m_repeatCount = 2;
    JumpPositions m_positions;
    int m_codaCount = 0;
    qsizetype m_outroStart = 0;
    qsizetype m_introEnd = 0;
};

ChartParser::ChartParser(const Song& song, const ParseOptions& options)
    : m_song(song),
      m_options(options),
      m_text(song.chordProgression),
      m_size(m_text.size()),
      m_lexer(m_text),
      m_transposing(options.keySignatureDiff != 0) {
    if (m_transposing) {
        const QString targetKey = targetKeyName(song.keySignature, options.keySignatureDiff);
        m_songKeyValue = integerValueOfKeySignature(song.keySignature);
        m_rootRow = transpositionRow(targetKey);
        m_bassRow = transpositionRow(targetKey + u'i');
    }
    const QStringView text(m_text);
    const auto barLines = std::count_if(text.utf16(), text.utf16() + m_size, [](char16_t c) {
        return c == u'|' || c == u']' || c == u'}' || c == u'Z';
    });
    m_bars.reserve(options.unfoldingRepeats ? std::min<qsizetype>(barLines * 2, kMaxUnfoldedBars)
                                            : barLines);
}

foundation::Result<ChartParse> ChartParser::run() {
    if (m_text.isEmpty()) {
        return foundation::makeError(QLatin1String(kEmptyChartError));
    }
    while (m_i < m_size) {
        m_lexer.seek(m_i);
        if (!token(m_lexer.next())) {
            break;
        }
    }
    if (m_error.isEmpty() && m_options.unfoldingRepeats && m_bars.size() > kMaxUnfoldedBars) {
        fail(kTooManyRepeatsError);
    }
    if (!m_error.isEmpty()) {
        if (!m_options.forChordDiagrams && m_options.errorSink != nullptr) {
            m_options.errorSink->displayErrorMessage(m_error);
        }
        return foundation::makeError(m_error);
    }
    ChartParse parse;
    const bool singleCoda = m_codaCount == 1 && m_positions.coda != 0;
    parse.results.introEndMeasureNumber = m_introEnd;
    parse.results.outroStartMeasureNumber = singleCoda ? m_positions.coda - 1 : m_outroStart;
    parse.results.codaMeasureNumber = singleCoda ? m_positions.coda - 1 : m_positions.coda;
    parse.results.stopMeasureNumber = m_positions.stop;
    parse.bars = std::move(m_bars);
    return parse;
}

bool ChartParser::fail(const char* key) {
    m_error = QLatin1String(key);
    return false;
}

QString ChartParser::transposed(const QString& note, bool isBass) const {
    const int degree = integerValueOfNoteName(note, m_song.keySignature) - m_songKeyValue;
    const QStringList& row = isBass ? m_bassRow : m_rootRow;
    return row.size() == 12 ? row.at(((degree % 12) + 12) % 12) : note;
}

void ChartParser::finishChord() {
    if (!m_chord.root.isEmpty()) {
        m_bar.chords.append(std::move(m_chord));
        std::destroy_at(&m_chord);
        std::construct_at(&m_chord);
    }
}

// The current bar joins the list; the caller starts the next one (newBar, or a fresh
// Measure).
void ChartParser::file() {
    m_bars.append(std::move(m_bar));
}

bool ChartParser::isKeptEmptyBar() const {
    // After a closing line only a mark that stands on blank cells makes them a bar
    // ("}N2    |"); one written after them, right before an opening line ("]    *B["),
    // is the opened bar's.
    const bool marked =
        (!m_bar.endingMark.isEmpty() && m_blankCellsOfBar > m_blanksAtEnding) ||
        (!m_bar.rehearsalMark.isEmpty() && m_blankCellsOfBar > m_blanksAtRehearsalMark);
    return m_options.keepingEmptyBars && m_bar.chords.isEmpty() && m_blankCellsOfBar > 0 &&
           (!m_afterClosingLine || marked);
}

// A coda or segno read in a bar waits for the bar's first chord; a kept bar without
// one takes it itself.
void ChartParser::fileEmptyBar() {
    if (!m_pendingSymbol.isEmpty()) {
        m_bar.symbol = std::exchange(m_pendingSymbol, QStringLiteral(""));
    }
    file();
}

void ChartParser::newBar(const QString& kind, qsizetype markAt) {
    // Field by field: a bar just filed was moved from, so its unset fields are null
    // already and clearing them costs a test each.
    m_bar.timeSignature = m_timeSignature;
    m_bar.kind = kind;
    m_bar.chords.clear();
    m_bar.barLine = QStringLiteral("");
    m_bar.rehearsalMark.clear();
    m_bar.symbol.clear();
    m_bar.endingMark.clear();
    m_bar.text.clear();
    m_bar.markedChordProgression =
        markAt >= 0 ? MarkedProgression::atBarLine(m_text, markAt) : MarkedProgression();
    m_blankCellsOfBar = 0;
    m_blanksAtRehearsalMark = -1;
    m_blanksAtEnding = -1;
}

void ChartParser::blank() {
    if (!m_chord.root.isEmpty()) {
        ++m_chord.cells;
    } else if (m_bar.chords.isEmpty()) {
        ++m_blankCellsOfBar;
    }
    ++m_i;
}

bool ChartParser::token(const ChartToken& t) {
    // The token's first character tells the members of one kind apart.
    const QChar c = m_text.at(t.span.offset);
    if (m_alternate && ChartLexer::endsAlternate(t.kind)) {
        m_alternate = false;  // a "(" that no chord followed ends at its cell
    }
    switch (t.kind) {
        case ChartTokenKind::Blank:
            blank();
            return true;
        case ChartTokenKind::CellSymbol:
            return cellSymbol(c);
        case ChartTokenKind::BarLine:
            return barLineToken(c);
        case ChartTokenKind::RehearsalMark:
            return rehearsalMark(t);
        case ChartTokenKind::Ending:
            return ending(t);
        case ChartTokenKind::Navigation:
            navigation(c);
            ++m_i;
            return true;
        case ChartTokenKind::TimeSignature:
            return timeSignature(t);
        case ChartTokenKind::EndSymbol:
            m_positions.stop = m_bars.size();
            ++m_i;
            return true;
        case ChartTokenKind::StaffText:
            return staffText(t);
        case ChartTokenKind::VerticalSpace:
            m_i = t.span.end();
            return m_i < m_size;
        case ChartTokenKind::AlternateOpen:
            m_alternate = true;
            ++m_i;
            return true;
        case ChartTokenKind::Chord:
            return chordSymbol(t);
        case ChartTokenKind::Marker:
        case ChartTokenKind::SizeMark:
        case ChartTokenKind::AlternateClose:
        case ChartTokenKind::Comma:
        case ChartTokenKind::Other:
            break;  // layout marks, and ")", ",", "/", ">" outside a chord
    }
    ++m_i;
    return true;
}

bool ChartParser::cellSymbol(QChar c) {
    switch (c.unicode()) {
        case u'p':
            repeatCell();
            break;
        case u'x':
            oneBarRepeat();
            break;
        case u'r':
            return twoBarRepeat();
        default:  // "n"
            noChord();
            break;
    }
    ++m_i;
    return true;
}

bool ChartParser::barLineToken(QChar c) {
    switch (c.unicode()) {
        case u'|':
            return barLine();
        case u'[':
        case u'{':
            return sectionStart(c);
        case u'}':
            return repeatEnd();
        default:  // "]", "Z"
            return sectionEnd(c);
    }
}

void ChartParser::navigation(QChar c) {
    switch (c.unicode()) {
        case u'Q':
            coda();
            break;
        case u'S':
            if (!m_bar.chords.isEmpty()) {
                m_bar.symbol = QStringLiteral("S");
            } else {
                m_pendingSymbol = QStringLiteral("S");
            }
            m_positions.segno = m_bars.size();
            break;
        default:  // "f"
            m_bar.symbol = QStringLiteral("f");
            break;
    }
}

void ChartParser::repeatCell() {
    if (!m_chord.root.isEmpty()) {
        ++m_chord.cells;
    } else if (const qsizetype at = chordBarBack(1); at >= 0) {
        // The last chord played: a bar written without a chord plays none.
        const Chord& model = m_bars.at(at).chords.last();
        m_chord.root = model.root;
        m_chord.cells = 1;
        m_chord.quality = model.quality;
        m_chord.inversion = model.inversion;
    } else {
        m_chord.root = QStringLiteral("C");
        m_chord.quality = QStringLiteral("n");
        m_chord.cells = 1;
    }
}

void ChartParser::noChord() {
    if (!m_chord.root.isEmpty() && !m_alternate) {
        finishChord();
    }
    m_chord.root = QStringLiteral("C");
    m_chord.quality = QStringLiteral("n");
    m_chord.cells = 1;
}

bool ChartParser::barLine() {
    finishChord();
    if (!m_bar.chords.isEmpty()) {
        m_bar.timeSignature = m_timeSignature;
        file();
    } else if (isKeptEmptyBar()) {
        m_bar.timeSignature = m_timeSignature;
        fileEmptyBar();
    }
    QString symbol = std::exchange(m_pendingSymbol, QStringLiteral(""));
    newBar(QStringLiteral("middle"), m_i);
    m_afterClosingLine = false;
    m_bar.symbol = std::move(symbol);
    ++m_i;
    return true;
}

bool ChartParser::sectionStart(QChar c) {
    finishChord();
    if (!m_bar.chords.isEmpty()) {
        m_bar.timeSignature = m_timeSignature;
        m_bar.kind = QStringLiteral("last");
        file();
        m_bar = Measure();
    } else if (isKeptEmptyBar()) {
        m_bar.timeSignature = m_timeSignature;
        m_bar.kind = QStringLiteral("last");
        fileEmptyBar();
        m_bar = Measure();
    }
    m_blankCellsOfBar = 0;
    m_afterClosingLine = false;
    // A reused bar keeps a mark or symbol it already got ("]*B[" sets the "B" on the
    // bar after "]" at once); only a pending one replaces it.
    if (!m_pendingSymbol.isEmpty() || m_bar.symbol.isNull()) {
        m_bar.symbol = std::move(m_pendingSymbol);
    }
    m_pendingSymbol = QStringLiteral("");
    m_bar.kind = QStringLiteral("first");
    appendBarLine(m_bar, c);
    m_bar.timeSignature = m_timeSignature;
    m_bar.markedChordProgression = MarkedProgression::atBarLine(m_text, m_i);
    if (!m_pendingRehearsalMark.isEmpty() || m_bar.rehearsalMark.isNull()) {
        m_bar.rehearsalMark = std::move(m_pendingRehearsalMark);
    }
    m_pendingRehearsalMark = QStringLiteral("");
    if (c == u'{') {
        m_repeatStart = m_bars.size();
    }
    ++m_i;
    return true;
}

bool ChartParser::unfoldJump() {
    if (m_jumpText.isEmpty() || !m_options.unfoldingRepeats) {
        return true;
    }
    const UnfoldOutcome outcome = unfoldSongMeasures(m_bars, m_jumpText, m_positions);
    if (outcome.tooManyBars) {
        return fail(kTooManyRepeatsError);
    }
    m_jumpText = outcome.jumpText;
    return true;
}

bool ChartParser::sectionEnd(QChar c) {
    finishChord();
    const bool empty = m_bar.chords.isEmpty();
    const bool filing = !empty || isKeptEmptyBar();
    if (filing) {
        m_bar.timeSignature = m_timeSignature;
        m_bar.kind = QStringLiteral("last");
        appendBarLine(m_bar, c);
    }
    if (!m_pendingStaffText.isEmpty()) {
        m_bar.text = m_pendingStaffText;
        m_pendingStaffText.clear();
    }
    if (filing && empty) {
        fileEmptyBar();
    } else if (filing) {
        file();
    }
    if (!unfoldJump()) {
        return false;
    }
    newBar(QStringLiteral("first"), c == u'Z' ? -1 : m_i);
    m_afterClosingLine = true;
    ++m_i;
    return true;
}

bool ChartParser::repeatEnd() {
    finishChord();
    if (m_bar.chords.isEmpty() && !isKeptEmptyBar()) {
        return fail(kEmptyRepeatError);
    }
    m_bar.timeSignature = m_timeSignature;
    m_bar.kind = QStringLiteral("last");
    appendBarLine(m_bar, u'}');
    if (m_bar.chords.isEmpty()) {
        fileEmptyBar();
    } else {
        file();
    }
    if (m_options.unfoldingRepeats &&
        !unfoldRepeat(m_bars, m_repeatStart, m_positions.firstEnding, m_repeatCount)) {
        return fail(kTooManyRepeatsError);
    }
    if (!m_pendingStaffText.isEmpty()) {
        m_bars.last().text = m_pendingStaffText;
        m_pendingStaffText.clear();
    }
    if (!unfoldJump()) {
        return false;
    }
    newBar(QStringLiteral("first"), m_i);
    m_afterClosingLine = true;
    ++m_i;
    return true;
}

bool ChartParser::rehearsalMark(const ChartToken& t) {
    if (!t.complete) {
        return false;
    }
    const QString mark = internedCharacter(m_text.at(t.argument.offset));
    if (mark == u"i" || mark == u"v") {
        m_introEnd = 999;
    } else if (m_introEnd == 999) {
        m_introEnd = m_bars.size();
    }
    if (m_bar.kind == u"first") {
        m_bar.rehearsalMark = mark;
        m_blanksAtRehearsalMark = m_blankCellsOfBar;
    } else {
        m_pendingRehearsalMark = mark;
    }
    m_i = t.span.end();
    return true;
}

bool ChartParser::ending(const ChartToken& t) {
    if (!t.complete) {
        return false;
    }
    m_bar.endingMark = internedCharacter(m_text.at(t.argument.offset));
    m_blanksAtEnding = m_blankCellsOfBar;
    const qint64 number = integerValue(m_bar.endingMark);
    if (number == 1) {
        m_positions.firstEnding = m_bars.size();
    } else if (number == 2) {
        m_positions.secondEnding = m_bars.size();
    }
    m_i = t.span.end();
    return true;
}

void ChartParser::coda() {
    if (!m_bar.chords.isEmpty()) {
        m_bar.symbol = QStringLiteral("Q");
    } else {
        m_pendingSymbol = QStringLiteral("Q");
    }
    ++m_codaCount;
    if (m_codaCount == 1) {
        m_positions.coda = m_bars.size() + 1;
    } else if (m_jumpText != u"DoneToCoda") {
        m_outroStart = m_bars.size();
    }
}

bool ChartParser::timeSignature(const ChartToken& t) {
    if (!t.complete) {
        return false;
    }
    const QStringView pair = m_lexer.text(t.argument);
    const QString valid = validTimeSignature(pair);
    const QString value = valid.isNull() ? QStringLiteral("44") : valid;
    if (m_chord.root.isEmpty() && m_bar.chords.isEmpty()) {
        m_bar.timeSignature = value;
    }
    m_timeSignature = value;
    m_i = t.span.end();
    return true;
}

void ChartParser::takePendingSymbol() {
    // A coda or segno written before a repeat sign stands over the sign's bar, as it is
    // drawn, not over the next chord's.
    if (!m_pendingSymbol.isEmpty()) {
        m_bar.symbol = std::exchange(m_pendingSymbol, QStringLiteral(""));
    }
}

qsizetype ChartParser::chordBarBack(qsizetype n) const {
    for (qsizetype i = m_bars.size() - 1; i >= 0; --i) {
        if (!m_bars.at(i).chords.isEmpty() && --n == 0) {
            return i;
        }
    }
    return -1;
}

void ChartParser::oneBarRepeat() {
    // The sign plays the last bar that had chords: a bar written without one (kept for
    // the score) is no bar the band plays, nor one the drawing counts.
    const qsizetype at = chordBarBack(1);
    if (at < 0) {
        return;
    }
    const Measure& last = m_bars.at(at);
    m_bar.chords = last.chords;
    takePendingSymbol();
    if (m_bar.timeSignature.isNull()) {
        m_bar.timeSignature = last.timeSignature;
    }
    m_chord = Chord();
}

bool ChartParser::secondBarWrittenBlank(qsizetype line) const {
    ChartLexer ahead(m_text);
    ahead.seek(line + 1);
    while (!ahead.atEnd()) {
        const ChartToken t = ahead.next();
        switch (t.kind) {
            case ChartTokenKind::BarLine:
                return true;
            case ChartTokenKind::Chord:
            case ChartTokenKind::CellSymbol:
                return false;
            default:
                break;
        }
    }
    return true;
}

bool ChartParser::twoBarRepeat() {
    // The sign plays the last two bars that had chords, in their meters.
    const qsizetype firstAt = chordBarBack(2);
    const qsizetype secondAt = chordBarBack(1);
    if (firstAt < 0) {
        ++m_i;
        return true;
    }
    // Value copies: the generator rewrites the chords' cells in place later, so the
    // repeated bars must not share them with the bars they repeat.
    Measure second;
    second.kind = QStringLiteral("middle");
    second.timeSignature = m_bars.at(secondAt).timeSignature;
    second.chords = m_bars.at(secondAt).chords;
    const Measure& first = m_bars.at(firstAt);
    m_bar.timeSignature = first.timeSignature.isNull() ? m_timeSignature : first.timeSignature;
    m_bar.chords = first.chords;
    takePendingSymbol();
    file();
    m_chord = Chord();
    // The second bar is the bar written after the sign when that one is blank
    // ("|r   |   |"): it is marked at its "|", which closes nothing. Otherwise it stands
    // in the sign's own bar ("|r   |C   |", "|r   ][C"): it is marked after the sign,
    // and the line after it is read as usual, so the bars written after it keep their
    // chords and the next section its bars.
    const qsizetype sign = m_i;
    m_lexer.seek(sign + 1);
    while (!m_lexer.atEnd()) {
        const ChartToken t = m_lexer.next();
        if (t.kind != ChartTokenKind::BarLine) {
            continue;
        }
        const qsizetype bar = t.span.offset;
        if (m_text.at(bar) != u'|' || !secondBarWrittenBlank(bar)) {
            second.markedChordProgression = MarkedProgression::atBarLine(m_text, sign);
            m_bar = std::move(second);
            m_i = bar;
            return true;
        }
        if (bar >= m_size - 1) {
            return false;
        }
        second.markedChordProgression = MarkedProgression::atBarLine(m_text, bar);
        m_bar = std::move(second);
        m_i = bar + 1;
        return true;
    }
    return false;
}

bool ChartParser::staffText(const ChartToken& t) {
    if (m_i + 1 >= m_size) {
        return false;  // a "<" that ends the chart
    }
    QString text = m_lexer.text(t.argument).toString();
    m_i = t.span.end();
    if (text.startsWith(u'*') && text.size() >= 4) {
        text = text.mid(3);
    }
    const QString lower = text.toLower();
    static const QStringList kLowerJumps = jumpInstructions().join(u'\n').toLower().split(u'\n');
    for (qsizetype j = 0; j < kLowerJumps.size(); ++j) {
        const QString& jump = jumpInstructions().at(j);
        if (lower.contains(kLowerJumps.at(j))) {
            m_pendingStaffText = jump;
            m_jumpText = jump;
            return true;
        }
    }
    if (lower.contains(QLatin1String("fine"))) {
        m_positions.fine = m_bars.size() + 1;
    } else {
        for (const QString& word : lower.split(u' ')) {
            if (word.size() > 1 && (word.startsWith(u'x') || word.endsWith(u'x'))) {
                const qint64 count = integerValue(QString(word).remove(u'x'));
                if (count >= 3) {
                    m_repeatCount = static_cast<int>(std::min<qint64>(count, 100));
                }
            }
        }
    }
    m_bar.text = lower.isNull() ? QStringLiteral("") : lower;
    return true;
}

bool ChartParser::chordSymbol(const ChartToken& t) {
    if (!m_chord.root.isEmpty() && !m_alternate) {
        finishChord();
    }
    if (!m_pendingSymbol.isEmpty()) {
        m_bar.symbol = std::exchange(m_pendingSymbol, QStringLiteral(""));
    }
    if (m_lexer.text(t.root) == u"W") {
        if (!m_alternate) {
            const Chord* model = nullptr;
            if (!m_bar.chords.isEmpty()) {
                model = &m_bar.chords.last();
            } else if (!m_bars.isEmpty() && !m_bars.last().chords.isEmpty()) {
                model = &m_bars.last().chords.last();
            }
            if (model == nullptr) {
                return fail(kInvisibleError);
            }
            m_chord.root = model->root;
            if (!model->quality.isEmpty()) {
                m_chord.quality = model->quality;
            }
            m_chord.cells = 1;
        }
    } else {
        if (m_i + 1 >= m_size) {
            return false;
        }
        QString root = internedNote(m_lexer.text(t.root));
        if (!m_alternate) {
            m_chord.root = m_transposing ? transposed(root, false) : std::move(root);
            m_chord.cells = 1;
        }
    }
    qsizetype i = t.afterQuality;
    if (!quality(t) || !bass(t, i)) {
        return false;
    }
    chordEnd(i);
    return true;
}

bool ChartParser::quality(const ChartToken& t) {
    if (t.root.end() >= m_size) {
        return false;  // the chart ends with the root
    }
    QString read;
    if (t.customQuality) {
        // The stars stay in the quality, an unclosed one gets its closing star.
        read.reserve(t.quality.length + 2);
        read.append(u'*').append(m_lexer.text(t.quality)).append(u'*');
    } else {
        read = t.quality.present() ? internedQuality(m_lexer.text(t.quality)) : QStringLiteral("");
    }
    if (!m_alternate && (m_chord.quality.isEmpty() || !read.isEmpty())) {
        m_chord.quality = std::move(read);
    }
    return true;
}

bool ChartParser::bass(const ChartToken& t, qsizetype& i) {
    if (!t.slash) {
        return true;
    }
    i = t.afterQuality + 1;
    if (i >= m_size) {
        return false;
    }
    // Only a letter makes a bass note: "C7/|" keeps its bar line.
    if (!t.bass.present()) {
        return true;
    }
    i = t.bass.end();
    if (!m_alternate) {
        QString note = internedNote(m_lexer.text(t.bass));
        m_chord.inversion = m_transposing ? transposed(note, true) : std::move(note);
    }
    return true;
}

void ChartParser::chordEnd(qsizetype i) {
    // An alternate chord stands in its main chord's cell: whatever ends it ends the
    // alternate, so that a ")" left out never hides the chords after it.
    const bool opening =
        i < m_size && ChartLexer::kindOf(m_text.at(i)) == ChartTokenKind::AlternateOpen;
    if (i < m_size) {
        switch (ChartLexer::kindOf(m_text.at(i))) {
            case ChartTokenKind::Comma:
            case ChartTokenKind::AlternateOpen:
            case ChartTokenKind::AlternateClose:
                ++i;
                break;
            default:
                break;  // read again as a token of its own
        }
    }
    m_alternate = opening;
    m_i = i;
}

}  // namespace

foundation::Result<ChartParse> createChorusArray(const Song& song, const ParseOptions& options) {
    ParseOptions checked = options;
    if (checked.keySignatureDiff < 0 || checked.keySignatureDiff > 12) {
        checked.keySignatureDiff = ((checked.keySignatureDiff % 12) + 12) % 12;
    }
    return ChartParser(song, checked).run();
}

}  // namespace model
