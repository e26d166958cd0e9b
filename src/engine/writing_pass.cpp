// The writing pass: walks the performance bar by bar, keeps the musical state
// (chorus, section, two-bar parity), writes meters and practice tempos, and hands
// every chord to the bass lines and the harmony and every bar to the drums.
#include "engine/bass_lines.h"
#include "engine/harmony_pass.h"
#include "engine/midi_text.h"
#include "foundation/localization.h"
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

}  // namespace

foundation::Status MidiGenerator::writeBars(ZorviProStyle& style, int startingBar, float beats,
                                            QList<PerformanceBar>& bars, Tracks& tracks,
                                            ZorviProStyle* layer, bool chordFont) {
    InstrumentHarmony* harmony = style.harmony();
    if (harmony == nullptr)
        return foundation::makeError(QStringLiteral("PLAYER_STYLE_ERROR"));
    HarmonyState state;
    state.previousTop = harmony->voicingUpperLimit() - 6;
    state.previousBottom = harmony->voicingLowerLimit();
    m_chorusCounter = (startingBar >= 2 && startingBar > m_introEnd + 1) ? 1 : 0;
    const int drumsInstrument = style.drums() ? style.drums()->currentInstrument() : 400;
    HarmonyPass comping(*this, style, m_preStyleSections);
    std::optional<HarmonyPass> layerComping;
    if (layer && layer->harmony())
        layerComping.emplace(*this, *layer, m_preStyleSections);
    BassLines bassLines(*this, style);
    QString previousMeter;
    int lastTempoWritten = m_tempo;
    const int firstIdentity = bars.isEmpty() ? -1 : bars.first().identity;

    for (int index = 0; index < bars.size(); ++index) {
        PerformanceBar& performanceBar = bars[index];
        model::Measure& bar = performanceBar.bar;
        if (bar.timeSignature != previousMeter) {
            appendDataBytes(tracks.piano, midiCodeForTimeSignature(bar.timeSignature));
            previousMeter = bar.timeSignature;
        }
        const QString progression = bar.markedChordProgression.text();
        if (progression.startsWith(QLatin1Char('+'))) {
            if (m_practiceTempo > 0) {
                // Past 360 the tempo stays at 360, written once, so the file, the
                // tempo label and the timer agree.
                const int chorusTempo = std::min(m_tempo + m_chorusCounter * m_practiceTempo, 360);
                if (chorusTempo != lastTempoWritten || m_chorusCounter == 0) {
                    tracks.drums += tempoEvent(chorusTempo);
                    lastTempoWritten = chorusTempo;
                }
            }
            ++m_chorusCounter;
            if (m_choruses > 2 &&
                ((m_chorusCounter == 2 && !state.bSection) || m_chorusCounter == m_choruses)) {
                state.transition = true;
            }
        }
        const QString& mark = bar.rehearsalMark;
        if (!mark.isEmpty()) {
            if (containsAny(mark, "Aiv")) {
                if (state.bSection && (m_chorusCounter < 2 || m_chorusCounter == m_choruses)) {
                    state.transition = true;
                }
                state.bSection = false;
            } else if (containsAny(mark, "BCD")) {
                if (state.bSection) {
                    state.transition = false;
                } else {
                    state.bSection = true;
                    const bool middleChorus = m_chorusCounter > 1 && m_chorusCounter != m_choruses;
                    if (index == 0 || middleChorus) {
                        if (state.opening)
                            state.transition = true;
                    } else {
                        state.transition = true;
                    }
                }
            }
        }
        if (bar.kind.isEmpty())
            bar.kind = QStringLiteral("middle");
        state.parity = bar.kind == u"first" ? true : !state.parity;
        m_currentBarIsFirst = bar.kind == u"first";

        int halfBeats = 0;
        for (model::Chord& chord : bar.chords) {
            QString quality = chord.quality;
            quality.remove(QLatin1Char('*'));
            const QString generic = model::genericQualityFromQuality(quality);
            if (chord.cells == 15)
                chord.cells = halfBeats++ % 2 == 0 ? 151 : 152;
            if (!comping.append(tracks.piano, performanceBar, chord, generic, state, index + 1,
                                chordFont)) {
                return m_lastError.value_or(
                    foundation::makeError(QStringLiteral("PLAYER_VOICING_ERROR")));
            }
            if (!chordFont) {
                const auto status = bassLines.append(tracks.bass, chord, generic, state);
                if (!status.ok()) {
                    report(status.error(), chordFont);
                    return status;
                }
            }
            if (layerComping) {
                HarmonyState layerState = state;
                layerState.previousTop = layer->harmony()->voicingUpperLimit();
                layerState.previousBottom = layer->harmony()->voicingLowerLimit();
                if (!layerComping->append(tracks.drums, performanceBar, chord, generic, layerState,
                                          index + 1, chordFont)) {
                    return m_lastError.value_or(
                        foundation::makeError(QStringLiteral("PLAYER_VOICING_ERROR")));
                }
                state.opening = layerState.opening;
            }
        }
        if (!m_layered && !chordFont) {
            appendDrumBar(tracks.drums, bar, state.parity, performanceBar.identity == firstIdentity,
                          state.bSection, style, drumsInstrument);
        }
        if (!progression.isEmpty()) {
            (chordFont ? m_chordFontMarks : m_measureMarks).append({beats, progression});
        }
        beats += static_cast<float>(m_beats.beats(bar.timeSignature));
    }
    return foundation::Status::success();
}

}  // namespace engine
