/*
 * Turns the bars of an unfolded song into the list of diagram codes that a chart display draws.
 * PrintedBarNumbers::calculate has to run first, since without it no bar counts as a repeat of an
 * earlier place. chordCodes then walks the bars in order, drops those that barContributes rejects
 * and passes the remaining chords to the guitar, ukulele or piano set-up. The returned list is
 * never empty, because a pass without entries gets the placeholder.
 */
#include "chords/chord_codes.h"

#include <algorithm>

namespace chords {

namespace {

// The outro window [outroStart, end) of bar counters that draw no diagrams; end 0
// when there is no window.
int outroWindowEnd(const ChordCodesInput& input) {
    const int outroStart = input.outroStartMeasure;
    if (outroStart <= 0) {
        return 0;
    }
    // The bars that draw again after the window are as many as the chorus has from the outro on,
    // plus one without a stop bar. With 32 chorus bars, outro start 25, no stop bar and 96 bars in
    // all, the length is 8 and the end 88, so counters 25 to 87 are skipped.
    qsizetype length = input.songBarCount - outroStart;
    if (input.stopMeasure == 0) {
        length += 1;
    }
    if (length == 0) {
        return 0;
    }
    return static_cast<int>(input.wholeSongBars.size() - length);
}

bool barContributes(int counter, int windowEnd, const ChordCodesInput& input,
                    const PrintedBarNumbers& numbers) {
    const int outroStart = input.outroStartMeasure;
    if (outroStart > 0 && outroStart <= counter && counter < windowEnd) {
        return false;
    }
    if (outroStart == 0 && counter > input.chordFontMarkCount) {
        return false;
    }
    // A first visit maps to itself and passes; a repeat maps to a smaller counter, so counter 2
    // mapped to 0 fails.
    return numbers.primitiveMeasureNumberForBarCounter(counter) >= counter;
}

QString codeOfChord(DiagramDisplay display, const model::Chord& chart, int index, bool twoHands,
                    const DiagramContext& context) {
    // Works on a copy because setupGuitarChord takes the chord by reference and may clear its
    // quality.
    model::Chord chord = chart;
    if (display == DiagramDisplay::Piano) {
        PianoChord record;
        record.chordPositionInBar = index;
        setupPianoChord(record, chord, twoHands, context);
        return record.chordCode;
    }
    GuitarChord record = display == DiagramDisplay::Guitar ? GuitarChord::guitarChord()
                                                           : GuitarChord::ukuleleChord();
    record.chordPositionInBar = static_cast<quint32>(index);
    // The result can be ignored: on false the record keeps its blank code, and the entry reads
    // "=xxxxxx" or "=xxxx".
    setupGuitarChord(record, chord, context);
    return record.chartEntry();
}

}  // namespace

DiagramDisplay diagramDisplayForFont(int font) {
    if (font == static_cast<int>(DiagramDisplay::Guitar)) {
        return DiagramDisplay::Guitar;
    }
    if (font == static_cast<int>(DiagramDisplay::Piano)) {
        return DiagramDisplay::Piano;
    }
    return DiagramDisplay::Ukulele;
}

QString placeholderChordCode(DiagramDisplay display) {
    switch (display) {
        case DiagramDisplay::Guitar:
            return QLatin1Char('=') + kBlankGuitarCode;
        case DiagramDisplay::Ukulele:
            return QLatin1Char('=') + kBlankUkuleleCode;
        case DiagramDisplay::Piano:
            break;
    }
    return QStringLiteral("");
}

bool isBlankChordCode(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    // Piano entries have no "=", so the whole text is the code; "3=x13331" is tested as "x13331".
    const QStringView code = equals < 0 ? QStringView(entry) : QStringView(entry).mid(equals + 1);
    return code.isEmpty() || code == kBlankGuitarCode || code == kBlankUkuleleCode;
}

void PrintedBarNumbers::clear() {
    m_markPoints.clear();
    m_primitive.clear();
}

void PrintedBarNumbers::calculate(const QStringList& chartPositions, qsizetype songBarCount) {
    clear();
    const qsizetype count = std::min(chartPositions.size(), songBarCount);
    for (qsizetype counter = 0; counter < count; ++counter) {
        const QString& position = chartPositions[counter];
        if (position.isEmpty()) {
            continue;
        }
        // Positions "p", "q", "p" give mark points p to 0 and q to 1, and one repeat entry, 2 to
        // 0. Counters without a position get no entry and so keep their own number.
        const auto first = m_markPoints.constFind(position);
        if (first != m_markPoints.cend()) {
            m_primitive.insert(QString::number(counter), *first);
        } else {
            m_markPoints.insert(position, QString::number(counter));
        }
    }
}

int PrintedBarNumbers::primitiveMeasureNumberForBarCounter(int barCounter,
                                                           int loopStartMeasure) const {
    const int counter = loopStartMeasure > 0 ? barCounter + loopStartMeasure - 1 : barCounter;
    const auto entry = m_primitive.constFind(QString::number(counter));
    return entry == m_primitive.cend() ? counter : entry->toInt();
}

QStringList chordCodes(DiagramDisplay display, const ChordCodesInput& input,
                       const PrintedBarNumbers& numbers, const DiagramContext& context) {
    QStringList entries;
    const int windowEnd = outroWindowEnd(input);
    for (int counter = 0; counter < input.wholeSongBars.size(); ++counter) {
        if (!barContributes(counter, windowEnd, input, numbers)) {
            continue;
        }
        const model::ChordList& chords = input.wholeSongBars[counter].chords;
        // Starts anew in each bar, so a chord held over the bar line is entered again.
        model::Chord previous;
        for (int index = 0; index < chords.size(); ++index) {
            model::Chord chord = chords[index];
            // The fretted set-up reads "**" as a major triad before the comparison.
            if (display != DiagramDisplay::Piano && chord.quality == QLatin1String("**")) {
                chord.quality.clear();
            }
            if (chord.isEqualToChord(previous)) {
                continue;
            }
            entries.append(codeOfChord(display, chord, index, input.pianoTwoHands, context));
            previous = chord;
        }
    }
    if (entries.isEmpty()) {
        entries.append(placeholderChordCode(display));
    }
    return entries;
}

}  // namespace chords
