// The performance bar list: intro, choruses with their practice keys, the way out
// through coda, outro or end mark, the closing bar, cut to a loop or starting bar.
#include "engine/midi_generator.h"
#include "foundation/localization.h"
#include "model/keys.h"

namespace engine {

namespace {

using model::Chord;
using model::Measure;

const char* const kMajorTonics[12] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                      "Gb", "G",  "Ab", "A",  "Bb", "B"};
const char* const kMinorTonics[12] = {"A",  "Bb", "B", "C",  "C#", "D",
                                      "Eb", "E",  "F", "F#", "G",  "G#"};

foundation::Error cannotStart() {
    return foundation::makeError(
        QStringLiteral("PLAYER_CANNOT_START_FROM_THIS_BAR"),
        foundation::tr(QStringLiteral("PLAYER_CANNOT_START_FROM_THIS_BAR")));
}

// Splits one 4/4 bar (or the closing bar) into two bars of doubled values.
void appendDoubleTime(const PerformanceBar& source, QList<PerformanceBar>& out, int id1, int id2) {
    const Measure& b = source.bar;
    PerformanceBar h1{b, id1, source.source};
    PerformanceBar h2{b, id2, source.source};
    if (b.kind == u"first") {
        h1.bar.kind = QStringLiteral("first");
        h2.bar.kind = QStringLiteral("middle");
    } else {
        h1.bar.kind = QStringLiteral("middle");
    }
    h2.bar.rehearsalMark.clear();
    const QString progression = h1.bar.markedChordProgression.text();
    if (progression.startsWith(QLatin1Char('+'))) {
        h2.bar.markedChordProgression = model::MarkedProgression(progression.mid(1));
    }
    QList<int> codes;
    for (const Chord& c : b.chords)
        codes.append(c.cells);
    auto set = [](Measure& m, std::initializer_list<int> indexes, std::initializer_list<int> cs) {
        model::ChordList chords;
        auto code = cs.begin();
        for (int i : indexes) {
            Chord c = m.chords[i];
            c.cells = *code++;
            chords.append(c);
        }
        m.chords = chords;
    };
    if (codes == QList<int>{2, 2}) {
        set(h1.bar, {0}, {4});
        set(h2.bar, {1}, {4});
    } else if (codes == QList<int>{1, 3}) {
        set(h1.bar, {0, 1}, {2, 2});
        set(h2.bar, {1}, {4});
    } else if (codes == QList<int>{3, 1}) {
        set(h1.bar, {0}, {4});
        set(h2.bar, {0, 1}, {2, 2});
    } else if (codes == QList<int>{1, 1, 2}) {
        set(h1.bar, {0, 1}, {2, 2});
        set(h2.bar, {2}, {4});
    } else if (codes == QList<int>{1, 2, 1}) {
        set(h1.bar, {0, 1}, {2, 2});
        set(h2.bar, {1, 2}, {2, 2});
    } else if (codes == QList<int>{2, 1, 1}) {
        set(h1.bar, {0}, {4});
        set(h2.bar, {1, 2}, {2, 2});
    } else if (codes == QList<int>{1, 1, 1, 1}) {
        set(h1.bar, {0, 1}, {2, 2});
        set(h2.bar, {2, 3}, {2, 2});
    }
    if (b.timeSignature != u"Stop")
        out.append(h1);
    out.append(h2);
}

}  // namespace

PerformanceBar MidiGenerator::transposedBar(const PerformanceBar& bar, int semitones) {
    if (semitones % 12 == 0)
        return bar;
    return {bar.bar.transposedMeasureBy(semitones, m_song.keySignature, m_isNumberNotation),
            newIdentity(), bar.source};
}

void MidiGenerator::cutToLoop(int loopTimes, int loopStart, int loopEnd) {
    m_loopCut = false;
    if (loopTimes <= 0)
        return;
    while (m_songMeasures.size() > loopEnd && !m_songMeasures.isEmpty()) {
        m_songMeasures.removeLast();
    }
    while (m_songMeasures.size() > loopEnd - loopStart + 1 && !m_songMeasures.isEmpty()) {
        m_songMeasures.removeFirst();
    }
    m_choruses = loopTimes;
    m_introEnd = m_coda = m_outroStart = m_stop = 0;
    m_loopCut = true;
}

PerformanceBar MidiGenerator::closingBar(int semitones) {
    const int n = static_cast<int>(m_songMeasures.size());
    PerformanceBar closing{Measure{}, newIdentity(), -1};
    closing.bar.timeSignature = QStringLiteral("Stop");
    closing.bar.kind = QStringLiteral("Middle");
    if (m_stop > 0 && m_stop < n) {
        Chord chord = m_songMeasures[m_stop].chords.value(0);
        chord.cells = 0;
        closing.bar.chords = {chord};
        closing.bar.markedChordProgression = m_songMeasures[m_stop].markedChordProgression;
    } else {
        const Measure& last = m_songMeasures[n - 1];
        Chord chord = last.chords.isEmpty() ? Chord{} : last.chords.last();
        const QString key = m_song.keySignature;
        const bool minor = model::isMinorKey(key);
        QString tonicKey = key;
        tonicKey.remove(QLatin1Char('-'));
        const int k =
            ((model::integerValueOfNoteName(tonicKey, key) + m_keySignatureDiff) % 12 + 12) % 12;
        const int degree = model::integerValueOfNoteName(chord.root, key) - k;
        if (degree == 7 || degree == -5 || chord.quality == u"n") {
            chord.root = QString::fromLatin1(minor ? kMinorTonics[k] : kMajorTonics[k]);
            chord.quality = minor ? QStringLiteral("-") : QStringLiteral("add9");
            chord.inversion.clear();
        }
        chord.cells = 0;
        closing.bar.chords = {chord};
        if (!last.markedChordProgression.isEmpty()) {
            closing.bar.markedChordProgression = last.markedChordProgression;
        }
    }
    return transposedBar(closing, semitones);
}

QList<PerformanceBar> MidiGenerator::playedBars() {
    const int n = static_cast<int>(m_songMeasures.size());
    const int p = m_practiceKeys;
    const int c = m_choruses;
    QList<PerformanceBar> list;
    // Room for the intro, every chorus, the outro and the closing bar: growing the list
    // would copy every bar into fresh memory, page by page.
    list.reserve(qsizetype(std::max(c, 1) + 2) * n + 1);
    auto source = [&](int i) { return PerformanceBar{m_songMeasures[i], i, i}; };

    if (n > m_introEnd + 1 && !m_songMeasures[m_introEnd + 1].markedChordProgression.isEmpty() &&
        !m_songMeasures[m_introEnd].markedChordProgression.isEmpty()) {
        Measure& first = m_songMeasures[m_introEnd];
        first.markedChordProgression =
            model::MarkedProgression(QLatin1Char('+') + first.markedChordProgression.text());
    }
    if (m_introEnd >= 1 && m_introEnd <= 998) {
        for (int i = 0; i < m_introEnd && i < n; ++i)
            list.append(source(i));
    }
    int endA = n;
    int endB = n;
    if (m_coda > 0 && m_outroStart > 0) {
        endA = m_outroStart;
        endB = m_coda;
    }
    if (m_stop > n)
        m_stop = n - 1;
    if (m_stop > 0 && (m_stop < m_outroStart || m_outroStart == 0))
        endB = m_stop;
    for (int j = 1; j <= c - 1; ++j) {
        for (int i = m_introEnd; i < std::min(endA, n); ++i) {
            list.append(transposedBar(source(i), p * (j - 1)));
        }
    }
    const int lastShift = p * std::max(c - 1, 0);
    for (int i = m_introEnd; i < std::min(endB, n); ++i) {
        list.append(transposedBar(source(i), lastShift));
    }
    if (m_outroStart > 0) {
        const int end = m_stop == 0 ? n : std::min(m_stop, n);
        for (int i = m_outroStart; i < end; ++i)
            list.append(transposedBar(source(i), lastShift));
    }
    if (n > 0)
        list.append(closingBar(lastShift));
    return list;
}

foundation::Status MidiGenerator::cutToStartingBar(QList<PerformanceBar>& list, int& startingBar,
                                                   bool chordFont) {
    const int n = static_cast<int>(m_songMeasures.size());
    int& s = startingBar;
    if (s >= 1 && s > m_coda && s <= m_outroStart && m_choruses == 1) {
        report(cannotStart(), chordFont);
        return cannotStart();
    }
    if (s > m_outroStart && m_outroStart > 0) {
        s = static_cast<int>(list.size()) - n + s - (m_stop == 0 ? 1 : 0);
    }
    if (s > 1)
        list.erase(list.begin(), list.begin() + std::min<qsizetype>(s - 1, list.size()));
    if (list.isEmpty()) {
        report(cannotStart(), chordFont);
        return cannotStart();
    }
    return foundation::Status::success();
}

foundation::Result<QList<PerformanceBar>> MidiGenerator::doubledBars(
    const QList<PerformanceBar>& list, bool chordFont) {
    QList<PerformanceBar> doubled;
    for (const PerformanceBar& bar : list) {
        if (bar.bar.timeSignature != u"44" && bar.bar.timeSignature != u"Stop") {
            const auto error =
                foundation::makeError(QStringLiteral("PLAYER_DOUBLE_TIME_ERROR"),
                                      foundation::tr(QStringLiteral("PLAYER_DOUBLE_TIME_ERROR")));
            report(error, chordFont);
            return error;
        }
        // The halves keep the bar's identity pairwise, so recurring bars stay "the same".
        appendDoubleTime(bar, doubled, bar.identity * 2, bar.identity * 2 + 1);
    }
    return doubled;
}

foundation::Result<QList<PerformanceBar>> MidiGenerator::createWholeSongMeasuresArray(
    int loopTimes, int loopStart, int loopEnd, int& startingBar, bool chordFont, bool doubleTime) {
    if (m_introEnd == 999)
        m_introEnd = 0;
    cutToLoop(loopTimes, loopStart, loopEnd);
    QList<PerformanceBar> list = playedBars();
    if (const auto cut = cutToStartingBar(list, startingBar, chordFont); !cut.ok())
        return cut.error();
    if (doubleTime && !chordFont)
        return doubledBars(list, chordFont);
    return list;
}

}  // namespace engine
