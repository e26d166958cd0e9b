// The performance bar list: intro, choruses with their practice keys, the way out
// through coda, outro or end mark, the closing bar, cut to a loop or starting bar.
#include "engine/midi_generator.h"
#include "foundation/localization.h"
#include "model/keys.h"

namespace engine {

namespace {

using model::Chord;
using model::Measure;

// Indexed by semitones above C, 0 to 11.
const char* const kMajorTonics[12] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                      "Gb", "G",  "Ab", "A",  "Bb", "B"};
// Starts at A, so that equal indexes in the two tables are relative keys: index 3 is Eb major and
// C minor.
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
    // A "first" bar passes its kind to the first half only. For other kinds the second half keeps
    // the original, so a kind that marks an ending stays at the end of the pair.
    if (b.kind == u"first") {
        h1.bar.kind = QStringLiteral("first");
        h2.bar.kind = QStringLiteral("middle");
    } else {
        h1.bar.kind = QStringLiteral("middle");
    }
    h2.bar.rehearsalMark.clear();
    const QString progression = h1.bar.markedChordProgression.text();
    // The leading plus belongs to the first half alone; the second half repeats the progression
    // without it.
    if (progression.startsWith(QLatin1Char('+'))) {
        h2.bar.markedChordProgression = model::MarkedProgression(progression.mid(1));
    }
    QList<int> codes;
    for (const Chord& c : b.chords)
        codes.append(c.cells);
    auto set = [](Measure& m, std::initializer_list<int> indexes, std::initializer_list<int> cs) {
        model::ChordList chords;
        auto code = cs.begin();
        // The chords are picked from the bar's full list, which is replaced only after the loop,
        // so the indexes refer to the undivided bar.
        for (int i : indexes) {
            Chord c = m.chords[i];
            c.cells = *code++;
            chords.append(c);
        }
        m.chords = chords;
    };
    // Each case doubles the cells and cuts at the new bar line. With {1, 3} the chords last 2 and
    // 6 cells: the first half holds 2 + 2, and the second chord fills the other half with 4. A bar
    // with one chord of 4 cells matches no case, and both halves keep it whole.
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
    // The closing bar yields only its second half, so the song still ends on a single bar.
    if (b.timeSignature != u"Stop")
        out.append(h1);
    out.append(h2);
}

}  // namespace

PerformanceBar MidiGenerator::transposedBar(GenerationRun& run, const PerformanceBar& bar,
                                            int semitones) {
    // A shift by whole octaves leaves the key alone, so the bar keeps its identity. Other shifts
    // change the chords and need a new identity, while `source` still points to the same song bar.
    if (semitones % 12 == 0)
        return bar;
    return {bar.bar.transposedMeasureBy(semitones, run.song.keySignature, run.numberNotation),
            run.newIdentity(), bar.source};
}

void MidiGenerator::cutToLoop(GenerationRun& run, int loopTimes, int loopStart, int loopEnd) {
    run.loopCut = false;
    if (loopTimes <= 0)
        return;
    // Trims the tail before the head, as the second loop counts on loopEnd being the last bar. For
    // a loop from 5 to 8 in a song of 32 bars, 8 bars remain, then the last 4 of them.
    while (run.songMeasures.size() > loopEnd && !run.songMeasures.isEmpty()) {
        run.songMeasures.removeLast();
    }
    while (run.songMeasures.size() > loopEnd - loopStart + 1 && !run.songMeasures.isEmpty()) {
        run.songMeasures.removeFirst();
    }
    run.choruses = loopTimes;
    // The section indexes referred to the uncut song and would point to the wrong bars now.
    run.sections = {};
    run.loopCut = true;
}

PerformanceBar MidiGenerator::closingBar(GenerationRun& run, int semitones) {
    const int n = static_cast<int>(run.songMeasures.size());
    // The source -1 says that no song bar stands behind this one. The caller must make sure that
    // the song has at least one bar, since the last one is read below.
    PerformanceBar closing{Measure{}, run.newIdentity(), -1};
    closing.bar.timeSignature = QStringLiteral("Stop");
    closing.bar.kind = QStringLiteral("Middle");
    // With a stop bar inside the song, the ending takes that bar's first chord as written, without
    // looking for a tonic.
    if (run.sections.stop > 0 && run.sections.stop < n) {
        Chord chord = run.songMeasures[run.sections.stop].chords.value(0);
        chord.cells = 0;
        closing.bar.chords = {chord};
        closing.bar.markedChordProgression =
            run.songMeasures[run.sections.stop].markedChordProgression;
    } else {
        const Measure& last = run.songMeasures[n - 1];
        Chord chord = last.chords.isEmpty() ? Chord{} : last.chords.last();
        const QString key = run.song.keySignature;
        const bool minor = model::isMinorKey(key);
        QString tonicKey = key;
        tonicKey.remove(QLatin1Char('-'));
        // Adding 12 before the second remainder keeps a negative sum within the tables: 0 with a
        // difference of -2 gives 10, which is Bb in the major one.
        const int k =
            ((model::integerValueOfNoteName(tonicKey, key) + run.request.keySignatureDiff) % 12 +
             12) %
            12;
        const int degree = model::integerValueOfNoteName(chord.root, key) - k;
        // A last chord a fifth above the tonic would leave the song hanging, so the tonic replaces
        // it. The distance is 7, or -5 when the root wraps past C: D over G is 2 - 7. Other last
        // chords stay, except those of quality "n".
        if (degree == 7 || degree == -5 || chord.quality == u"n") {
            chord.root = QString::fromLatin1(minor ? kMinorTonics[k] : kMajorTonics[k]);
            chord.quality = minor ? QStringLiteral("-") : QStringLiteral("add9");
            // The old bass note belonged to the chord just replaced.
            chord.inversion.clear();
        }
        chord.cells = 0;
        closing.bar.chords = {chord};
        if (!last.markedChordProgression.isEmpty()) {
            closing.bar.markedChordProgression = last.markedChordProgression;
        }
    }
    return transposedBar(run, closing, semitones);
}

QList<PerformanceBar> MidiGenerator::playedBars(GenerationRun& run) {
    const int n = static_cast<int>(run.songMeasures.size());
    const int p = run.request.practiceKeys;
    const int c = run.choruses;
    QList<PerformanceBar> list;
    // Room for the intro, every chorus, the outro and the closing bar: growing the list
    // would copy every bar into fresh memory, page by page.
    list.reserve(qsizetype(std::max(c, 1) + 2) * n + 1);
    // Identity and source are both the song index, so unshifted repeats of a bar count as the same
    // bar.
    auto source = [&](int i) { return PerformanceBar{run.songMeasures[i], i, i}; };

    if (n > run.sections.introEnd + 1 &&
        !run.songMeasures[run.sections.introEnd + 1].markedChordProgression.isEmpty() &&
        !run.songMeasures[run.sections.introEnd].markedChordProgression.isEmpty()) {
        Measure& first = run.songMeasures[run.sections.introEnd];
        // Changes the song's own bar, so every chorus built below carries the plus.
        first.markedChordProgression =
            model::MarkedProgression(QLatin1Char('+') + first.markedChordProgression.text());
    }
    if (run.sections.introEnd >= 1 && run.sections.introEnd <= 998) {
        for (int i = 0; i < run.sections.introEnd && i < n; ++i)
            list.append(source(i));
    }
    int endA = n;
    int endB = n;
    // Earlier choruses run up to the outro, while the last one leaves at the coda and jumps there.
    // With 40 bars, coda 24, outro 32 and no stop, repeats play indexes 0 to 31, and the last pass
    // plays 0 to 23, then 32 to 39.
    if (run.sections.coda > 0 && run.sections.outroStart > 0) {
        endA = run.sections.outroStart;
        endB = run.sections.coda;
    }
    if (run.sections.stop > n)
        run.sections.stop = n - 1;
    // A stop bar ahead of the outro, or without one, ends the last chorus just before it;
    // closingBar then supplies that bar's chord.
    if (run.sections.stop > 0 &&
        (run.sections.stop < run.sections.outroStart || run.sections.outroStart == 0))
        endB = run.sections.stop;
    for (int j = 1; j <= c - 1; ++j) {
        for (int i = run.sections.introEnd; i < std::min(endA, n); ++i) {
            // Each chorus moves on by the practice step: three choruses with a step of 2 are
            // shifted by 0, 2 and 4, and the outro and closing bar keep the last shift.
            list.append(transposedBar(run, source(i), p * (j - 1)));
        }
    }
    const int lastShift = p * std::max(c - 1, 0);
    for (int i = run.sections.introEnd; i < std::min(endB, n); ++i) {
        list.append(transposedBar(run, source(i), lastShift));
    }
    if (run.sections.outroStart > 0) {
        const int end = run.sections.stop == 0 ? n : std::min(run.sections.stop, n);
        for (int i = run.sections.outroStart; i < end; ++i)
            list.append(transposedBar(run, source(i), lastShift));
    }
    if (n > 0)
        list.append(closingBar(run, lastShift));
    return list;
}

foundation::Status MidiGenerator::cutToStartingBar(GenerationRun& run, QList<PerformanceBar>& list,
                                                   int& startingBar, bool chordFont) {
    const int n = static_cast<int>(run.songMeasures.size());
    int& s = startingBar;
    // These bars lie between the coda and the outro, which a single chorus skips, so there is
    // nowhere to start. With coda 24 and outro 32 they are bars 25 to 32, counted from 1.
    if (s >= 1 && s > run.sections.coda && s <= run.sections.outroStart && run.choruses == 1) {
        report(cannotStart(), chordFont);
        return cannotStart();
    }
    if (s > run.sections.outroStart && run.sections.outroStart > 0) {
        // A bar in the outro is counted from the end of the list, because repeats and the coda
        // jump move it. With 40 bars, one chorus, coda 24, outro 32 and no stop, the list has 33
        // bars, and bar 33 becomes 33 - 40 + 33 - 1 = 25, the first outro bar there.
        s = static_cast<int>(list.size()) - n + s - (run.sections.stop == 0 ? 1 : 0);
    }
    // The starting bar counts from 1, so one less is removed, and at most the whole list.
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
        // One bar in another metre fails the whole list, as appendDoubleTime can split only four
        // cells.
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
    GenerationRun& run, int loopTimes, int loopStart, int loopEnd, int& startingBar, bool chordFont,
    bool doubleTime) {
    // 999 stands for no intro here. Left as it is, it would start each chorus past the end of the
    // song.
    if (run.sections.introEnd == 999)
        run.sections.introEnd = 0;
    // The loop is cut first because it changes the bars and the chorus count that playedBars
    // reads. The starting bar is cut before doubling, since it counts undivided bars.
    cutToLoop(run, loopTimes, loopStart, loopEnd);
    QList<PerformanceBar> list = playedBars(run);
    if (const auto cut = cutToStartingBar(run, list, startingBar, chordFont); !cut.ok())
        return cut.error();
    if (doubleTime && !chordFont)
        return doubledBars(list, chordFont);
    return list;
}

}  // namespace engine
