// One chart, four readings: the bars the band plays (the unfolded parse), the bars the
// chart draws (the layout walk), the chord-diagram codes under the drawn chords and the
// MusicXML measures must agree bar for bar and chord for chord, over a generated corpus
// of charts as musicians write them.
//
// Where the readings legitimately differ, like is compared with like:
// - the chart draws a repeat once, the band unfolds it: the drawn bars are compared with
//   the parse before unfolding (which MusicXML writes), and each played bar's highlight
//   must stand on a drawn bar whose chords it plays, in the order the drawn bars give
//   when walked through the repeat and jump rules;
// - "x" and "r" are drawn as signs: a sign's bar plays the bars before it (the previous
//   drawn bars for the written reading, the previous played ones for the band's);
// - "r" stands for two bars: drawn with a blank bar after it ("|r   |   |") it is two
//   drawn bars, closed by another line ("|r   ]") one drawn bar that is two bars;
// - a bar written without a chord is drawn and written to MusicXML, the band leaves it
//   out.
#include "chart/chart_walk.h"
#include "chart/song_canvas.h"
#include "chart_readings_transcript.h"
#include "chords/chord_diagram_setup.h"
#include "gfx/recording_canvas.h"
#include "grammar_corpus.h"
#include "library/musicxml.h"
#include "library/musicxml_tables.h"
#include "model/chart_parser.h"
#include "model/chord_spelling.h"
#include "styles/code_pass.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace chart {
namespace {

constexpr unsigned kCorpusSeed = 67;
constexpr int kCorpusCharts = 300;

// A chord as a reader gives it: root, the chart's quality (a free one with its stars),
// bass.
struct ReadChord {
    QString root;
    QString quality;
    QString bass;
    bool operator==(const ReadChord&) const = default;
    QString text() const { return root + quality + (bass.isEmpty() ? QString() : u'/' + bass); }
};

QString chartQuality(const QString& written) {
    return model::chartQualityOf(written).value_or(written);
}

ReadChord readOf(const model::Chord& chord) {
    return {chord.root, chartQuality(chord.quality), chord.inversion};
}

QString textOf(const QList<ReadChord>& chords) {
    QStringList out;
    for (const ReadChord& chord : chords) {
        out.append(chord.text());
    }
    return out.join(u' ');
}

// What the chart draws in one stretch between two bar lines.
struct DrawnBar {
    // Main chords and cell signs in drawing order; a sign is a chord with root "x",
    // "r", "p" or "n".
    std::vector<ChordToken> items;
    QString rehearsal;
    QString ending;
    QString symbols;  // "S", "Q", "f" as drawn in it
    QStringList texts;
    bool repeatOpen = false;
    QChar closing;  // the line that closed it ("|" also for "[" and "{" closing it)
    bool hasItem(QChar sign) const {
        for (const ChordToken& item : items) {
            if (item.root == sign) {
                return true;
            }
        }
        return false;
    }
};

// Collects the drawn bars from the walk: a stretch is a bar when it draws a chord or a
// sign, or, without one, when a line that opens a bar opened it and it spans a cell, or
// when after a closing line a mark stands over a cell of it. Marks over no cell of a
// stretch that is no bar belong to the bar that follows. The marker "M" belongs to the
// next bar filed.
class DrawnBars final : public model::ChartLayoutHandler {
public:
    explicit DrawnBars(double rowLimit) : m_rowLimit(rowLimit) {}

    std::vector<DrawnBar> bars;
    std::optional<int> markedBar;

    void barLine(BarLineKind kind, double x, double y) override {
        const Point here{x, y};
        if (kind == BarLineKind::Single && m_lastSingleBeyond && m_wrapped) {
            // The row's last "|" is drawn again at the next row's start.
            m_lastSingleBeyond = false;
            m_start = here;
            return;
        }
        m_lastSingleBeyond = kind == BarLineKind::Single && x > m_rowLimit;
        m_wrapped = false;
        const bool opening = kind == BarLineKind::Single || kind == BarLineKind::DoubleOpen ||
                             kind == BarLineKind::RepeatOpen;
        QChar closing = u'|';
        if (kind == BarLineKind::DoubleClose) {
            closing = u']';
        } else if (kind == BarLineKind::RepeatClose) {
            closing = u'}';
        } else if (kind == BarLineKind::Final) {
            closing = u'Z';
        }
        fileStretch(here, closing);
        m_afterClosing = !opening;
        m_start = here;
        m_current.repeatOpen = kind == BarLineKind::RepeatOpen;
    }
    void chord(const ChordToken& chord, double /*x*/, double /*y*/) override {
        m_lastSingleBeyond = false;
        if (!chord.alternate && chord.complete) {
            m_current.items.push_back(chord);
        }
    }
    void cellSymbol(QChar token, double /*x*/, double /*y*/, bool /*small*/) override {
        m_lastSingleBeyond = false;
        ChordToken sign;
        sign.root = QString(token);
        m_current.items.push_back(sign);
    }
    void rehearsalMark(QChar letter, double x, double y) override {
        m_current.rehearsal = QString(letter);
        m_markAt = Point{x, y};
    }
    void ending(QChar digit, double x, double y) override {
        m_current.ending = QString(digit);
        m_markAt = Point{x, y};
    }
    void navigationSymbol(QChar token, double /*x*/, double /*y*/) override {
        m_current.symbols.append(token);
    }
    void staffText(const QString& text, int /*raise*/, double /*x*/, double /*y*/) override {
        m_current.texts.append(text);
    }
    void positionMarker(double /*x*/, double /*y*/) override { m_markerPending = true; }
    void rowWrapped(double /*y*/) override { m_wrapped = true; }

private:
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    void fileStretch(Point end, QChar closing) {
        const bool spansCells = !m_start || !(*m_start == end);
        const bool markOverCells = m_markAt && !(*m_markAt == end);
        const bool bar = !m_current.items.empty() ||
                         (!m_afterClosing && spansCells && m_start.has_value()) ||
                         (m_afterClosing && markOverCells);
        if (bar) {
            m_current.closing = closing;
            bars.push_back(m_current);
            if (m_markerPending) {
                markedBar = static_cast<int>(bars.size()) - 1;
                m_markerPending = false;
            }
            m_current = DrawnBar();
        } else {
            // What a stretch that is no bar holds belongs to the bar after it.
            DrawnBar carried;
            carried.rehearsal = m_current.rehearsal;
            carried.ending = m_current.ending;
            carried.symbols = m_current.symbols;
            carried.texts = m_current.texts;
            m_current = carried;
        }
        m_markAt.reset();
    }

    const double m_rowLimit;
    DrawnBar m_current;
    std::optional<Point> m_start;
    std::optional<Point> m_markAt;
    bool m_afterClosing = false;
    bool m_lastSingleBeyond = false;
    bool m_wrapped = false;
    bool m_markerPending = false;
};

DrawnBars drawnBarsOf(const QString& chart) {
    const WalkGrid grid;
    DrawnBars drawn(model::ChartLayoutGrid::kRowFullX);
    walkChart(chart, grid, drawn);
    return drawn;
}

// One bar of the chart as written: a drawn bar, or one of the two bars of an "r".
struct WrittenBar {
    int drawn = 0;
    QList<ReadChord> chords;
    QString rehearsal;
    QString ending;
    // The sign the bar is drawn with: 'x', 'r' (either of its bars) or none.
    QChar sign;
};

// The drawn chord of a token, its invisible root or slash taken from `before`.
std::optional<ReadChord> chordOfToken(const ChordToken& token,
                                      const std::optional<ReadChord>& before) {
    const QString quality =
        token.custom ? u'*' + token.quality + u'*' : chartQuality(token.quality);
    if (token.root == u"W") {
        if (!before) {
            return std::nullopt;
        }
        return ReadChord{before->root, quality.isEmpty() ? before->quality : quality, token.bass};
    }
    return ReadChord{token.root, quality, token.bass};
}

// The chords a drawn bar plays when the bars before it played `previous` (for "x" and
// "p"), and `twoBack` (for "r").
QList<ReadChord> chordsOfDrawn(const DrawnBar& bar, const QList<ReadChord>& previous,
                               const QList<ReadChord>& twoBack) {
    if (bar.hasItem(u'x')) {
        return previous;
    }
    if (bar.hasItem(u'r')) {
        return twoBack;
    }
    QList<ReadChord> chords;
    for (const ChordToken& item : bar.items) {
        const std::optional<ReadChord> last = !chords.isEmpty()     ? std::optional(chords.last())
                                              : !previous.isEmpty() ? std::optional(previous.last())
                                                                    : std::nullopt;
        if (item.root == u"n") {
            chords.append({QStringLiteral("C"), QStringLiteral("n"), {}});
        } else if (item.root == u"p") {
            if (chords.isEmpty()) {
                chords.append(last ? *last
                                   : ReadChord{QStringLiteral("C"), QStringLiteral("n"), {}});
            }
        } else if (const std::optional<ReadChord> chord = chordOfToken(item, last)) {
            chords.append(*chord);
        }
    }
    return chords;
}

// The chords a drawn bar draws as chords (not "n" nor "p"), read as chordsOfDrawn reads
// them: the ones that take a diagram.
QList<ReadChord> drawnChordsOf(const DrawnBar& bar, const QList<ReadChord>& previous) {
    QList<ReadChord> read;
    QList<ReadChord> drawnOnes;
    for (const ChordToken& item : bar.items) {
        DrawnBar one;
        one.items.push_back(item);
        const QList<ReadChord> before = read.isEmpty() ? previous : read;
        const QList<ReadChord> chords = chordsOfDrawn(one, before, {});
        const bool sign = item.root.size() == 1 && QStringLiteral("xrpn").contains(item.root);
        if (!sign && !chords.isEmpty()) {
            drawnOnes.append(chords.last());
        }
        if (!(item.root == u"p" && !read.isEmpty())) {
            read += chords;
        }
    }
    return drawnOnes;
}

// The drawn bars as the chart's written bars, signs read in drawing order.
std::vector<WrittenBar> writtenBarsOf(const std::vector<DrawnBar>& drawn) {
    std::vector<WrittenBar> written;
    // The chords of the `back`-th last written bar that has any: a sign plays the bars
    // the band played before it, and a bar written without a chord plays none.
    const auto chordsBack = [&](std::size_t back) {
        for (auto bar = written.rbegin(); bar != written.rend(); ++bar) {
            if (!bar->chords.isEmpty() && --back == 0) {
                return bar->chords;
            }
        }
        return QList<ReadChord>();
    };
    for (std::size_t d = 0; d < drawn.size(); ++d) {
        const DrawnBar& bar = drawn[d];
        WrittenBar one{static_cast<int>(d), {}, bar.rehearsal, bar.ending, QChar()};
        if (bar.hasItem(u'r')) {
            const QList<ReadChord> first = chordsBack(2);
            const QList<ReadChord> second = chordsBack(1);
            one.chords = first;
            one.sign = u'r';
            written.push_back(one);
            WrittenBar other{static_cast<int>(d), second, {}, {}, u'r'};
            // Its second bar is drawn blank after it, opened by its own "|".
            if (bar.closing == u'|' && d + 1 < drawn.size() && drawn[d + 1].items.empty()) {
                other.drawn = static_cast<int>(++d);
            }
            written.push_back(other);
            continue;
        }
        one.sign = bar.hasItem(u'x') ? QChar(u'x') : QChar();
        one.chords = chordsOfDrawn(bar, chordsBack(1), chordsBack(2));
        written.push_back(one);
    }
    return written;
}

// The drawn bars walked through the repeat and jump rules: the drawn bar of each bar the
// band plays, in order. Bars without chords are not played. A repeat plays again from its
// "{" (with a first ending, once up to it); a jump written in a bar is taken at the next
// closing double bar, repeat or final bar line, and plays again from the start or the
// segno up to the first coda sign or the fine, which the band then follows with the bars
// written after the jump.
std::vector<int> playedDrawnBars(const std::vector<DrawnBar>& drawn,
                                 const std::vector<WrittenBar>& written) {
    std::vector<int> played;
    std::size_t repeatStart = 0;
    std::size_t firstEnding = 0;
    std::size_t segno = 0;
    std::size_t coda = 0;
    std::size_t fine = 0;
    int codas = 0;
    int times = 2;
    QString jump;
    static const QRegularExpression count(QStringLiteral("^(\\d+)x$"));
    for (const WrittenBar& bar : written) {
        if (bar.chords.isEmpty()) {
            continue;
        }
        const DrawnBar& at = drawn[static_cast<std::size_t>(bar.drawn)];
        const bool firstOfDrawn = played.empty() || played.back() != bar.drawn;
        if (firstOfDrawn) {
            if (at.repeatOpen) {
                repeatStart = played.size();
            }
            if (bar.ending == u"1") {
                firstEnding = played.size();
            }
            if (at.symbols.contains(u'S')) {
                segno = played.size();
            }
            if (at.symbols.contains(u'Q') && ++codas == 1) {
                coda = played.size() + 1;
            }
            for (const QString& text : at.texts) {
                const QString lower = text.toLower();
                if (lower.startsWith(QStringLiteral("d.c.")) ||
                    lower.startsWith(QStringLiteral("d.s."))) {
                    jump = lower;
                } else if (lower.contains(QStringLiteral("fine"))) {
                    fine = played.size() + 1;
                } else if (const auto m = count.match(lower); m.hasMatch()) {
                    times = m.captured(1).toInt();
                }
            }
        }
        played.push_back(bar.drawn);
        const bool closesDrawn = &bar == &written.back() || (&bar + 1)->drawn != bar.drawn;
        if (!closesDrawn || at.closing == u'|') {
            continue;
        }
        const auto replay = [&](std::size_t from, std::size_t to) {
            const std::vector<int> stretch(played.begin() + from, played.begin() + to);
            played.insert(played.end(), stretch.begin(), stretch.end());
        };
        if (at.closing == u'}') {
            if (firstEnding != 0 && repeatStart < firstEnding) {
                replay(repeatStart, firstEnding);
            } else {
                const std::size_t end = played.size();
                for (int t = 1; t < times; ++t) {
                    replay(repeatStart, end);
                }
                times = 2;
            }
        }
        if (jump.isEmpty()) {
            continue;
        }
        const std::size_t from = jump.startsWith(QStringLiteral("d.s.")) ? segno : 0;
        if (jump.endsWith(QStringLiteral("coda"))) {
            replay(from, std::max(from, coda));
            jump = QStringLiteral("done");
        } else if (jump.endsWith(QStringLiteral("fine"))) {
            replay(from, std::max(from, fine == 0 ? played.size() : fine));
            jump = QStringLiteral("done");
        } else {
            jump.clear();
        }
    }
    return played;
}

model::Song songOf(const QString& chart) {
    return chart_transcript::readingSong(chart);
}

std::optional<model::ChartParse> parsed(const QString& chart, bool unfold, bool emptyBars) {
    model::ParseOptions options;
    options.unfoldingRepeats = unfold;
    options.keepingEmptyBars = emptyBars;
    options.forChordDiagrams = true;
    auto parse = model::createChorusArray(songOf(chart), options);
    if (!parse.ok()) {
        return std::nullopt;
    }
    return *parse;
}

// One MusicXML measure as a reader of the score takes it.
struct ScoreMeasure {
    QList<ReadChord> chords;  // quality: the kind's value
    QString rehearsal;
    QString ending;
};

QString alterSign(const QString& alter) {
    return chart_transcript::alterSign(alter);
}

std::vector<ScoreMeasure> measuresOf(const QByteArray& score) {
    std::vector<ScoreMeasure> measures;
    QXmlStreamReader xml(score);
    ReadChord chord;
    QString kindText;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"measure") {
                measures.emplace_back();
            } else if (name == u"harmony") {
                chord = ReadChord();
            } else if (name == u"root-step") {
                chord.root = xml.readElementText();
            } else if (name == u"root-alter") {
                chord.root += alterSign(xml.readElementText());
            } else if (name == u"kind") {
                chord.quality = xml.readElementText();
            } else if (name == u"bass-step") {
                chord.bass = xml.readElementText();
            } else if (name == u"bass-alter") {
                chord.bass += alterSign(xml.readElementText());
            } else if (name == u"rehearsal") {
                measures.back().rehearsal = xml.readElementText();
            } else if (name == u"ending" &&
                       xml.attributes().value(QLatin1String("type")) == u"start") {
                measures.back().ending = xml.attributes().value(QLatin1String("number")).toString();
            }
        } else if (xml.isEndElement() && name == u"harmony") {
            measures.back().chords.append(chord);
        }
    }
    return measures;
}

// The chord as MusicXML should write it: its root and bass, the kind of its quality.
ReadChord scoreChordOf(const ReadChord& chord) {
    if (chord.quality == u"n") {
        return {QStringLiteral("C"), QStringLiteral("none"), chord.bass};
    }
    const library::musicxml::HarmonyKind* kind =
        chord.quality.isEmpty() ? nullptr : library::musicxml::harmonyKindOfQuality(chord.quality);
    return {chord.root,
            chord.quality.isEmpty() ? QStringLiteral("major")
            : kind                  ? kind->value
                                    : QStringLiteral("other"),
            chord.bass};
}

// The guitar code of one chord, as the code pass gives it for the chord alone.
QString guitarCodeOf(const ReadChord& read) {
    model::Chord chord;
    chord.root = read.root;
    chord.quality = read.quality;
    chord.inversion = read.bass;
    chords::GuitarChord record = chords::GuitarChord::guitarChord();
    chords::DiagramContext context;
    context.spelling = chords::DiagramSpelling::chart();
    chords::setupGuitarChord(record, chord, context);
    return record.chartEntry();
}

// Charts as musicians write them, at random from a fixed seed: sections of bars of one
// to four chords in rows of sixteen cells, every quality spelling the editor and `zorvi
// help add` take, slash chords, alternates, blank bars, "x" and "r", "n" and "p",
// endings, rehearsal marks, segno, coda, fermata, staff texts, jumps and meter changes,
// sections that end at a row's end and in mid-row.
class ChartMaker {
public:
    explicit ChartMaker(unsigned seed) : m_random(seed) {}

    QString next() {
        m_chart.clear();
        m_cell = 0;
        m_chordBars = 0;
        m_meterCells = 4;
        const int form = below(5);  // plain, D.C. al Fine, D.C. al Coda, D.S. al Coda, D.S. al Fine
        const int sections = 1 + below(3);
        const int jumpSection = sections - 1;
        for (int s = 0; s < sections; ++s) {
            section(s, s == jumpSection ? form : -1, s == sections - 1, form);
        }
        if (form == 2 || form == 3) {
            coda();
        }
        return m_chart;
    }

private:
    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    template <typename T>
    const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    QString chordName() {
        static const std::vector<QString> roots = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                   "F#", "G",  "Ab", "A",  "Bb", "B"};
        static const std::vector<QString> qualities = [] {
            std::vector<QString> all;
            for (const QString& q :
                 QStringLiteral(
                     "5 2 add9 + o h sus ^ - ^7 -7 7 7sus h7 o7 ^9 ^13 6 69 ^7#11 ^9#11 ^7#5 -6 "
                     "-69 -^7 -^9 -9 -11 -7b5 h9 -b6 -#5 9 7b9 7#9 7#11 7b5 7#5 9#11 9b5 9#5 "
                     "7b13 7#9#5 7#9b5 7#9#11 7b9#11 7b9b5 7b9#5 7b9#9 7b9b13 7alt 13 13#11 13b9 "
                     "13#9 7b9sus 7susadd3 9sus 13sus 7b13sus 11")
                     .split(u' ')) {
                all.push_back(q);
            }
            // As musicians type them.
            for (const char* q :
                 {"",        "",        "",      "m7b5", "m6",     "m7",     "m",       "min7",
                  "m9",      "maj7",    "maj9",  "dim",  "dim7",   "aug",    "7+",      "sus4",
                  "7sus4",   "add2",    "Maj7",  "M7",   "ma7",    "mi7",    "m69",     "maj7#11",
                  "m(maj7)", "7(b9)",   "-(^7)", "mM7",  "7(#11)", "\u0394", "\u03947", "\u00f87",
                  "\u00b07", "\u22127", "sus2",  "*lyd*"}) {
                all.push_back(QString::fromUtf8(q));
            }
            return all;
        }();
        QString name = pick(roots) + pick(qualities);
        if (below(6) == 0) {
            name += u'/' + pick(roots);
        }
        if (below(8) == 0) {
            name += u'(' + pick(roots) + pick(qualities) + u')';
        }
        return name;
    }

    // The cells of one bar: 1 to 4 chords (at most as many as the bar has cells).
    QString barCells(int cells) {
        const int chords = 1 + below(std::min(cells, 4));
        std::vector<int> widths(static_cast<std::size_t>(chords), 1);
        for (int left = cells - chords; left > 0; --left) {
            ++widths[static_cast<std::size_t>(below(chords))];
        }
        QString text;
        for (int i = 0; i < chords; ++i) {
            QString chord = chordName();
            if (i > 0 && below(8) == 0) {
                chord = QStringLiteral("W/") + pick(std::vector<QString>{"E", "G", "Bb"});
            }
            text += chord;
            const int width = widths[static_cast<std::size_t>(i)];
            // A chord of one cell is separated by "," from the next; a wider one by blanks
            // (or slash cells).
            if (width == 1) {
                text += i + 1 < chords ? QStringLiteral(",") : QString();
            } else {
                for (int b = 1; b < width; ++b) {
                    text += below(10) == 0 ? QStringLiteral("p") : QStringLiteral(" ");
                }
            }
        }
        return text;
    }

    void bar(const QString& opening, const QString& marks, const QString& cells) {
        m_chart += opening + marks + cells;
        m_cell += m_meterCells;
    }

    // A bar of chords, or now and then a sign or a blank bar.
    void someBar(const QString& opening, QString marks, bool closingNext) {
        // A sign plays the bars before it in their own meter: none where the meter changes.
        int kind = below(14);
        if (marks.contains(u'T') && kind < 3) {
            kind = 5;
        }
        if (kind == 0 && m_chordBars >= 1) {
            bar(opening, marks, u'x' + QString(m_meterCells - 1, u' '));
        } else if (kind == 1 && m_chordBars >= 2 && !closingNext) {
            // The usual form: the sign and its second bar drawn blank.
            bar(opening, marks, u'r' + QString(m_meterCells - 1, u' '));
            bar(QStringLiteral("|"), {}, QString(m_meterCells, u' '));
        } else if (kind == 2 && m_chordBars >= 2 && closingNext) {
            bar(opening, marks, u'r' + QString(m_meterCells - 1, u' '));  // closed by the section
        } else if (kind == 3 && opening == u"|" && marks.isEmpty() && !closingNext) {
            // A blank bar; the band leaves it out, so no sign repeats it.
            bar(opening, marks, QString(m_meterCells, u' '));
            m_chordBars = 0;
        } else if (kind == 4) {
            bar(opening, marks, u'n' + QString(m_meterCells - 1, u' '));
            ++m_chordBars;
        } else {
            if (kind == 5) {
                marks += u'f';
            }
            if (kind == 6) {
                marks += QStringLiteral("<Solo>");
            }
            bar(opening, marks, barCells(m_meterCells));
            ++m_chordBars;
        }
    }

    void section(int index, int form, bool last, int chartForm) {
        const bool repeat = below(3) == 0;
        const QString mark = QStringLiteral("*") + QChar(u'A' + index % 4);
        // The mark after the section's opening line, or before it ("]    *B[").
        const bool markBefore = below(2) == 0;
        QString marks = markBefore ? QString() : mark;
        if (index == 1 && (chartForm == 3 || chartForm == 4)) {
            marks += u'S';
        }
        if (index == 0 || below(5) == 0) {
            static const std::vector<std::pair<QString, int>> meters = {
                {"T44", 4}, {"T44", 4}, {"T34", 3}, {"T24", 2}, {"T64", 6}};
            const auto& [meter, cells] = pick(meters);
            marks += meter;
            m_meterCells = cells;
        }
        const int bars = 2 + below(7);
        const bool endings = repeat && bars >= 3 && below(2) == 0;
        const QString opening = repeat ? QStringLiteral("{") : QStringLiteral("[");
        if (repeat && below(4) == 0) {
            marks += QStringLiteral("<3x>");
        }
        for (int b = 0; b < bars; ++b) {
            const bool lastBar = b + 1 == bars;
            QString barMarks = b == 0 ? marks : QString();
            if (endings && lastBar) {
                barMarks += QStringLiteral("N1");
            }
            if (b == bars / 2 && (chartForm == 1 || chartForm == 4) && index == 0) {
                barMarks += QStringLiteral("<Fine>");
            }
            if (b == bars - 1 && (chartForm == 2 || chartForm == 3) && index == 0) {
                barMarks += u'Q';
            }
            if (lastBar && form > 0) {
                static const QStringList jumps = {"", "D.C. al Fine", "D.C. al Coda",
                                                  "D.S. al Coda", "D.S. al Fine"};
                barMarks += u'<' + jumps.at(form) + u'>';
            }
            if (b > 0 && below(10) == 0 && !endings) {
                static const std::vector<std::pair<QString, int>> meters = {
                    {"T34", 3}, {"T44", 4}, {"T24", 2}};
                const auto& [meter, cells] = pick(meters);
                barMarks += meter;
                m_meterCells = cells;
            }
            someBar(b == 0 ? (markBefore ? mark + opening : opening) : QStringLiteral("|"),
                    barMarks, lastBar);
        }
        if (repeat) {
            m_chart += u'}';
            if (endings) {
                // The second ending under the first on the next row, or straight after it.
                if (below(2) == 0) {
                    const int filler = (16 - m_cell % 16) % 16;
                    m_chart += QString(filler, u' ') + QStringLiteral("|");
                    m_cell += filler;
                }
                bar(QString(), QStringLiteral("N2"), barCells(m_meterCells));
                ++m_chordBars;
                m_chart += last && m_chart.size() > 0 ? QStringLiteral("Z") : QStringLiteral("]");
            } else if (last) {
                m_chart += QStringLiteral("[") + barCells(m_meterCells) + QStringLiteral("Z");
                m_cell += m_meterCells;
                ++m_chordBars;
            }
        } else {
            m_chart += last ? QStringLiteral("Z") : QStringLiteral("]");
        }
        // The next section on the next row now and then; a mark may stand after the filler.
        if (!last && below(2) == 0) {
            const int filler = (16 - m_cell % 16) % 16;
            m_chart += QString(filler, u' ');
            m_cell += filler;
        }
    }

    // The coda after the final bar line, as the editor writes it.
    void coda() {
        const int filler = (16 - m_cell % 16) % 16;
        m_chart += QString(filler, u' ') + QStringLiteral("[Q");
        m_cell += filler;
        const int bars = 1 + below(3);
        for (int b = 0; b < bars; ++b) {
            bar(b == 0 ? QString() : QStringLiteral("|"), {}, barCells(m_meterCells));
        }
        m_chart += u'Z';
    }

    std::mt19937 m_random;
    QString m_chart;
    int m_cell = 0;
    int m_chordBars = 0;  // bars with chords since the last blank bar
    int m_meterCells = 4;
};

// Every reading of one chart against the drawn bars; the failures, each naming where.
QStringList disagreements(const QString& chart) {
    QStringList failures;
    const DrawnBars drawn = drawnBarsOf(chart);
    const std::vector<WrittenBar> written = writtenBarsOf(drawn.bars);

    // The written bars and the parse before unfolding (the bars MusicXML writes).
    const std::optional<model::ChartParse> folded = parsed(chart, false, true);
    if (!folded) {
        return {QStringLiteral("the chart does not parse")};
    }
    if (folded->bars.size() != static_cast<qsizetype>(written.size())) {
        failures.append(
            QStringLiteral("%1 bars drawn, %2 read").arg(written.size()).arg(folded->bars.size()));
    }
    for (std::size_t i = 0; i < written.size() && i < static_cast<std::size_t>(folded->bars.size());
         ++i) {
        const model::Measure& bar = folded->bars[static_cast<qsizetype>(i)];
        QList<ReadChord> read;
        for (const model::Chord& chord : bar.chords) {
            read.append(readOf(chord));
        }
        if (read != written[i].chords || bar.rehearsalMark != written[i].rehearsal ||
            bar.endingMark != written[i].ending) {
            failures.append(QStringLiteral("bar %1: drawn %2 *%3 N%4, read %5 *%6 N%7")
                                .arg(i + 1)
                                .arg(textOf(written[i].chords), written[i].rehearsal,
                                     written[i].ending, textOf(read), bar.rehearsalMark,
                                     bar.endingMark));
        }
    }

    // The MusicXML measures.
    const auto score = library::musicxml::xmlDataFromSong(songOf(chart), 0);
    if (!score.ok()) {
        failures.append(QStringLiteral("no MusicXML: ") + score.error().key);
    } else {
        const std::vector<ScoreMeasure> measures = measuresOf(*score);
        if (measures.size() != written.size()) {
            failures.append(QStringLiteral("%1 bars drawn, %2 measures")
                                .arg(written.size())
                                .arg(measures.size()));
        }
        for (std::size_t i = 0; i < written.size() && i < measures.size(); ++i) {
            QList<ReadChord> expected;
            for (const ReadChord& chord : written[i].chords) {
                expected.append(scoreChordOf(chord));
            }
            const ScoreMeasure& m = measures[i];
            if (m.chords != expected || m.rehearsal != written[i].rehearsal ||
                m.ending != written[i].ending) {
                failures.append(QStringLiteral("measure %1: drawn %2 *%3 N%4, written %5 *%6 N%7")
                                    .arg(i + 1)
                                    .arg(textOf(expected), written[i].rehearsal, written[i].ending,
                                         textOf(m.chords), m.rehearsal, m.ending));
            }
        }
    }

    // What the band plays: each bar's highlight on a drawn bar whose chords it plays, in
    // the order of the repeat and jump rules.
    const std::optional<model::ChartParse> unfolded = parsed(chart, true, false);
    if (!unfolded) {
        failures.append(QStringLiteral("the band cannot play it"));
        return failures;
    }
    const std::vector<int> expectedOrder = playedDrawnBars(drawn.bars, written);
    std::vector<int> order;
    std::vector<QList<ReadChord>> played;
    // A bar played again plays what it played the first time (its signs then read the
    // bars before it as they were played); the two bars of one drawn "r" apart.
    std::map<std::pair<int, bool>, QList<ReadChord>> firstPlays;
    for (const model::Measure& bar : unfolded->bars) {
        const DrawnBars marked = drawnBarsOf(bar.markedChordProgression.text());
        const int d = marked.markedBar.value_or(-1);
        QList<ReadChord> chords;
        for (const model::Chord& chord : bar.chords) {
            chords.append(readOf(chord));
        }
        QList<ReadChord> expected;
        const auto back = [&](std::size_t n) {
            return played.size() >= n ? played[played.size() - n] : QList<ReadChord>();
        };
        if (d < 0 || d >= static_cast<int>(drawn.bars.size())) {
            failures.append(QStringLiteral("played bar %1 (%2) is highlighted on no drawn bar")
                                .arg(played.size() + 1)
                                .arg(textOf(chords)));
        } else {
            const DrawnBar& at = drawn.bars[static_cast<std::size_t>(d)];
            const bool secondOfR = at.items.empty() && d > 0 &&
                                   drawn.bars[static_cast<std::size_t>(d - 1)].hasItem(u'r');
            const std::pair<int, bool> key{d, !order.empty() && order.back() == d};
            const auto first = firstPlays.find(key);
            expected = first != firstPlays.end() ? first->second
                       : secondOfR               ? back(2)
                                                 : chordsOfDrawn(at, back(1), back(2));
            firstPlays.try_emplace(key, chords);
            if (expected != chords) {
                failures.append(QStringLiteral("played bar %1 plays %2 under drawn bar %3 (%4)")
                                    .arg(played.size() + 1)
                                    .arg(textOf(chords))
                                    .arg(d + 1)
                                    .arg(textOf(expected)));
            }
        }
        played.push_back(chords);
        order.push_back(d);
    }
    if (order != expectedOrder) {
        QStringList got;
        QStringList want;
        for (const int d : order) {
            got.append(QString::number(d + 1));
        }
        for (const int d : expectedOrder) {
            want.append(QString::number(d + 1));
        }
        failures.append(QStringLiteral("the band plays drawn bars %1, the repeat rules give %2")
                            .arg(got.join(u' '), want.join(u' ')));
    }

    // The diagram under each drawn chord is that chord's.
    const QStringList codes = styles::chartChordCodes(ChordCodeKey::of(songOf(chart), 2, false, 0));
    const std::vector<int> taken = chart_transcript::drawnCodeIndexes(
        chart, QStringList(codes.size(), QStringLiteral("=x1xxxx")));
    std::vector<ReadChord> drawnChords;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const WrittenBar& bar = written[i];
        if (!bar.sign.isNull() || (i > 0 && written[i - 1].drawn == bar.drawn)) {
            continue;
        }
        for (const ReadChord& chord :
             drawnChordsOf(drawn.bars[static_cast<std::size_t>(bar.drawn)],
                           i > 0 ? written[i - 1].chords : QList<ReadChord>())) {
            drawnChords.push_back(chord);
        }
    }
    if (taken.size() != drawnChords.size()) {
        failures.append(QStringLiteral("%1 chords drawn, %2 diagrams (of %3 codes)")
                            .arg(drawnChords.size())
                            .arg(taken.size())
                            .arg(codes.size()));
    }
    for (std::size_t i = 0; i < taken.size() && i < drawnChords.size(); ++i) {
        const QString own = guitarCodeOf(drawnChords[i]);
        const QString shown = codes.value(taken[i]);
        if (own != shown) {
            failures.append(QStringLiteral("diagram %1 under %2 is %3, its own %4")
                                .arg(i + 1)
                                .arg(drawnChords[i].text(), shown, own));
        }
    }
    return failures;
}

TEST(ChartReadings, TheBandTheDrawingTheDiagramsAndMusicXmlReadAChartAlike) {
    ChartMaker maker(kCorpusSeed);
    int failing = 0;
    for (int n = 0; n < kCorpusCharts; ++n) {
        const QString chart = maker.next();
        const QStringList failures = disagreements(chart);
        if (!failures.isEmpty() && ++failing <= 8) {
            ADD_FAILURE() << "chart " << n << ": " << chart.toStdString() << "\n  "
                          << failures.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    EXPECT_EQ(failing, 0) << "of " << kCorpusCharts << " charts (seed " << kCorpusSeed << ")";
}

// Every chart of the grammar corpus: each kind of token in each place.
TEST(ChartReadings, TheGrammarCorpusReadsAlike) {
    int failing = 0;
    const QStringList charts = chart_transcript::grammarCharts();
    for (const QString& chart : charts) {
        // Read apart on purpose: the marker "M" is how this test finds a played bar's
        // place on the chart; a rehearsal mark in mid-section is drawn where the parse
        // keeps it for the next section; what stands after the last closing bar line is
        // drawn, and the band and the score drop it; a bar that opens two endings is
        // read by its last.
        static const QRegularExpression midSectionMark(
            QStringLiteral("(?<![\\[{])\\*[A-Z](?![\\[{])"));
        static const QRegularExpression closed(QStringLiteral("[|\\]}Z]$"));
        if (chart.contains(u'M') || chart.contains(midSectionMark) || !chart.contains(closed) ||
            chart.contains(QStringLiteral("N1N"))) {
            continue;
        }
        const QStringList failures = disagreements(chart);
        if (!failures.isEmpty() && ++failing <= 40) {
            ADD_FAILURE() << chart.toStdString() << "\n  "
                          << failures.join(QStringLiteral("\n  ")).toStdString();
        }
    }
    EXPECT_EQ(failing, 0) << "of " << charts.size() << " charts";
}

// Tensions in a parenthesis, with or without commas or blanks between them and in any
// order, are the chart's own quality for every reader: the parse, the drawing, the band
// in both feels, the guitar and piano diagrams and MusicXML read the chart as they read
// it spelled plain. Regression: at the comma the quality ended at "7", the bass after
// the part became an alternate, the band played a natural nine, MusicXML wrote a
// dominant without degrees and the drawn bar lost a cell.
TEST(ChartReadings, ParenthesisedTensionsReadAsTheChartsQuality) {
    struct Case {
        const char* spelled;
        const char* plain;
    };
    const Case cases[] = {
        {"C7(b9,#11)", "C7b9#11"}, {"C7(b9, #11)", "C7b9#11"}, {"C7(b9 #11)", "C7b9#11"},
        {"C7(#11,b9)", "C7b9#11"}, {"C13(#11)", "C13#11"},     {"C7(b9,b13)", "C7b9b13"},
        {"C7(#9, #5)", "C7#9#5"},  {"Cm(maj7)", "C-^7"},
    };
    for (const Case& c : cases) {
        for (const char* form : {"[T44%1   |%1/E   |%1 F  |F   Z", "{T44F   |N1%1   }|N2%1/E Z"}) {
            const QString spelled = QString::fromLatin1(form).arg(QString::fromUtf8(c.spelled));
            const QString plain = QString::fromLatin1(form).arg(QString::fromUtf8(c.plain));
            SCOPED_TRACE(spelled.toStdString());
            EXPECT_EQ(chart_transcript::chartReadingsTranscript(spelled).toStdString(),
                      chart_transcript::chartReadingsTranscript(plain).toStdString());
        }
    }
}

// The issue's charts, each a reading that used to differ.
TEST(ChartReadings, ChartsThatReadApart) {
    for (const char* chart : {
             "[T44Cm(maj7)   |C7(b9)   |C-(^7)   |G7   Z",
             "[T44C   |G7   |x   |r   ][C   |x   |G   |A   Z",
             "*A[T44C   |D-7   |G7   |r   |C   ]*B[F   |r   |Bb   |Eb   |Ab   |Db   |r   |Gb   Z",
             "[T44C |D |E |F |G |A ]    *B[C |D Z",
             "{T44C |D |E |F |G |N1A }    *B[N2C |D Z",
             "[T44C   |D   |E   |QF   |G   |A   |B   |<D.C. al Coda>C   Z[,Q,G-7   |C7   |F6Z ",
         }) {
        SCOPED_TRACE(chart);
        EXPECT_EQ(disagreements(QString::fromUtf8(chart)).join(u'\n').toStdString(), "");
    }
}

}  // namespace
}  // namespace chart
