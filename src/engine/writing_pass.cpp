// The writing pass: walks the performance bar by bar, keeps the musical state
// (chorus, section, two-bar parity), writes meters and practice tempos, and hands
// every chord to the bass lines and the harmony and every bar to the drums.
#include "engine/bass_lines.h"
#include "engine/harmony_pass.h"
#include "engine/midi_text.h"
#include "engine/practice_choruses.h"
#include "foundation/localization.h"
#include "model/chord_spelling.h"
#include "model/text_helpers.h"

namespace engine {

namespace {

bool containsAny(const QString& text, const char* letters) {
    for (const char* c = letters; *c; ++c) {
        if (text.contains(QLatin1Char(*c)))
            return true;
    }
    return false;
}

// A bar marked "+" starts a chorus: the practice tempo steps up (past the highest
// tempo it stays there, written once, so the file, the tempo label and the timer
// agree), and a two-set style may change sets.
void startChorus(GenerationRun& run, HarmonyState& state, Tracks& tracks, int tempo,
                 int practiceTempo, int& lastTempoWritten) {
    if (practiceTempo > 0) {
        const int chorusTempo = practiceChorusTempo(tempo, practiceTempo, run.chorusCounter);
        if (chorusTempo != lastTempoWritten || run.chorusCounter == 0) {
            tracks.drums += tempoEvent(chorusTempo);
            lastTempoWritten = chorusTempo;
        }
    }
    ++run.chorusCounter;
    if (run.choruses > 2 &&
        ((run.chorusCounter == 2 && !state.bSection) || run.chorusCounter == run.choruses)) {
        state.transition = true;
    }
}

// A rehearsal mark: "A", "i" or "v" leave a B section, "B", "C" or "D" enter one.
void enterSection(const GenerationRun& run, HarmonyState& state, const QString& mark, int index) {
    if (containsAny(mark, "Aiv")) {
        if (state.bSection && run.headChorus())
            state.transition = true;
        state.bSection = false;
    } else if (containsAny(mark, "BCD")) {
        if (state.bSection) {
            state.transition = false;
        } else {
            state.bSection = true;
            const bool middleChorus = run.chorusCounter > 1 && run.chorusCounter != run.choruses;
            if (index == 0 || middleChorus) {
                if (state.opening)
                    state.transition = true;
            } else {
                state.transition = true;
            }
        }
    }
}

// The parts that play a bar's chords.
struct ChordWriters {
    HarmonyPass& comping;
    BassLines& bassLines;
    HarmonyPass* layerComping;  // null without a layer
    ZorviProStyle* layer;
};

// Hands each chord of a bar to the harmony, the bass and the layer; fails with the
// reason a chord could not be written.
foundation::Status writeChords(GenerationRun& run, ChordWriters& writers, Tracks& tracks,
                               PerformanceBar& performanceBar, HarmonyState& state, int barNumber,
                               bool chordFont, const std::optional<foundation::Error>& lastError) {
    auto voicingError = [&] {
        return lastError.value_or(foundation::makeError(QStringLiteral("PLAYER_VOICING_ERROR")));
    };
    int halfBeats = 0;
    for (model::Chord& chord : performanceBar.bar.chords) {
        QString quality = chord.quality;
        quality.remove(QLatin1Char('*'));
        // A spelling the chart reads as one of its qualities ("Maj7", "mi7") plays as it.
        const QString generic =
            model::genericQualityFromQuality(model::chartQualityOf(quality).value_or(quality));
        if (chord.cells == 15)
            chord.cells = halfBeats++ % 2 == 0 ? 151 : 152;
        if (!writers.comping.append(tracks.piano, performanceBar, chord, generic, state, barNumber,
                                    chordFont))
            return voicingError();
        if (!chordFont) {
            const auto status = writers.bassLines.append(tracks.bass, chord, generic, state);
            if (!status.ok()) {
                run.report(status.error(), chordFont);
                return status;
            }
        }
        if (writers.layerComping) {
            HarmonyState layerState = state;
            layerState.previousTop = writers.layer->harmony()->voicingUpperLimit();
            layerState.previousBottom = writers.layer->harmony()->voicingLowerLimit();
            if (!writers.layerComping->append(tracks.drums, performanceBar, chord, generic,
                                              layerState, barNumber, chordFont))
                return voicingError();
            state.opening = layerState.opening;
        }
    }
    return foundation::Status::success();
}

}  // namespace

foundation::Status MidiGenerator::writeBars(GenerationRun& run, ZorviProStyle& style,
                                            int startingBar, float beats,
                                            QList<PerformanceBar>& bars, Tracks& tracks,
                                            ZorviProStyle* layer, bool chordFont) {
    InstrumentHarmony* harmony = style.harmony();
    if (harmony == nullptr)
        return foundation::makeError(QStringLiteral("PLAYER_STYLE_ERROR"));
    HarmonyState state;
    state.previousTop = harmony->voicingUpperLimit() - 6;
    state.previousBottom = harmony->voicingLowerLimit();
    run.chorusCounter = (startingBar >= 2 && startingBar > run.sections.introEnd + 1) ? 1 : 0;
    const int drumsInstrument = style.drums() ? style.drums()->currentInstrument() : 400;
    HarmonyPass comping(run, style);
    std::optional<HarmonyPass> layerComping;
    if (layer && layer->harmony())
        layerComping.emplace(run, *layer);
    BassLines bassLines(run, style);
    ChordWriters writers{comping, bassLines, layerComping ? &*layerComping : nullptr, layer};
    QString previousMeter;
    int lastTempoWritten = run.tempo;
    const int firstIdentity = bars.isEmpty() ? -1 : bars.first().identity;

    for (int index = 0; index < bars.size(); ++index) {
        PerformanceBar& performanceBar = bars[index];
        model::Measure& bar = performanceBar.bar;
        if (bar.timeSignature != previousMeter) {
            appendDataBytes(tracks.piano, midiCodeForTimeSignature(bar.timeSignature));
            previousMeter = bar.timeSignature;
        }
        // The highlight stays the bar's (a shared chart and an offset): its text is
        // built only where a screen shows it.
        const model::MarkedProgression& progression = bar.markedChordProgression;
        if (progression.chart().startsWith(QLatin1Char('+')))
            startChorus(run, state, tracks, run.tempo, run.request.practiceTempo, lastTempoWritten);
        if (!bar.rehearsalMark.isEmpty())
            enterSection(run, state, bar.rehearsalMark, index);
        if (bar.kind.isEmpty())
            bar.kind = QStringLiteral("middle");
        state.parity = bar.kind == u"first" ? true : !state.parity;
        run.currentBarIsFirst = bar.kind == u"first";

        const auto written = writeChords(run, writers, tracks, performanceBar, state, index + 1,
                                         chordFont, m_lastError);
        if (!written.ok())
            return written;
        if (!run.layered && !chordFont) {
            appendDrumBar(run, tracks.drums, bar, state.parity,
                          performanceBar.identity == firstIdentity, state.bSection, style,
                          drumsInstrument);
        }
        if (!progression.isEmpty()) {
            run.barMarks.append(MeasureMark(beats, progression));
        }
        beats += static_cast<float>(run.beats.beats(bar.timeSignature));
    }
    return foundation::Status::success();
}

}  // namespace engine
