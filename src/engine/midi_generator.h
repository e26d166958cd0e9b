#pragma once

#include "chords/chord_codes.h"
#include "engine/generation_run.h"
#include "engine/performance.h"
#include "engine/settings_store.h"
#include "engine/style_registry.h"
#include "engine/zorvi_pro_style.h"
#include "foundation/notification_center.h"
#include "foundation/result.h"
#include "model/beats_table.h"
#include "model/chart_parser.h"
#include "model/error_sink.h"
#include "model/measure.h"
#include "model/song.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

namespace engine {

// The section bars the parser found.
SectionBars sectionBarsOf(const model::ParseResults& results);

// The four part tracks while they are written (events only, no chunk headers).
struct Tracks {
    QByteArray piano;
    QByteArray bass;
    QByteArray drums;
    QByteArray click;
};

// Turns a song and a style into a Standard MIDI File: format 1, five tracks
// (conductor, piano ch 1, bass ch 2, drums ch 10 with the Bluegrass layer on 8,
// click ch 7), 480 ticks per quarter note. Settings persist between generations;
// each generation leaves its results (bars, marks) readable until the next.
class MidiGenerator {
public:
    // `errors` receives the finished (localised) messages of refused generations;
    // it may be null. Styles are created from `styles` by class name. The bar list
    // is posted to `center` (null: the process's default centre).
    MidiGenerator(const StyleRegistry& styles, SettingsStore& settings,
                  model::ErrorSink* errors = nullptr,
                  foundation::NotificationCenter* center = nullptr);

    // The process-wide generator over the shared style registry and the standard
    // defaults store; created once, also under concurrent first calls.
    static MidiGenerator& sharedInstance();
    // The registry sharedInstance() creates styles from; the styles module fills it.
    static StyleRegistry& sharedStyleRegistry();

    // Stores the song, clears loop, starting bar and the chord-code caches.
    void setSong(const model::Song& song);
    const model::Song& song() const { return m_song; }
    void setStyle(const QString& displayName) { m_style = displayName; }
    const QString& style() const { return m_style; }
    void setTempo(int bpm) { m_tempo = bpm; }
    int tempo() const { return m_tempo; }
    void setChoruses(int n) { m_choruses = n; }
    int choruses() const { return m_choruses; }
    void setKeySignatureDiff(int semitones) { m_keySignatureDiff = semitones; }
    int keySignatureDiff() const { return m_keySignatureDiff; }
    void setStartingMeasureNumber(int bar) { m_startingMeasureNumber = bar; }
    int startingMeasureNumber() const { return m_startingMeasureNumber; }
    void setLoopStartMeasureNumber(int bar) { m_loopStartMeasureNumber = bar; }
    int loopStartMeasureNumber() const { return m_loopStartMeasureNumber; }
    void setLoopEndMeasureNumber(int bar) { m_loopEndMeasureNumber = bar; }
    int loopEndMeasureNumber() const { return m_loopEndMeasureNumber; }
    void setLoopTimes(int n) { m_loopTimes = n; }
    int loopTimes() const { return m_loopTimes; }
    void setPracticeTempo(int bpmPerChorus) { m_practiceTempo = bpmPerChorus; }
    void setPracticeKeys(int semitonesPerChorus) { m_practiceKeys = semitonesPerChorus; }
    int practiceKeys() const { return m_practiceKeys; }
    void setKeySignatureDifferenceForPractice(int s) { m_keySignatureDifferenceForPractice = s; }
    int keySignatureDifferenceForPractice() const { return m_keySignatureDifferenceForPractice; }
    // Seeds the pattern and voicing choices (tests, benchmarks); by default the
    // choices come from the system's random source.
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    // Results of the last generation.
    const QList<PerformanceBar>& wholeSongBarsArray() const { return m_wholeSongBars; }
    const QList<MeasureMark>& measureMarksArray() const { return m_measureMarks; }
    const QList<MeasureMark>& measureMarksForChordFontArray() const { return m_chordFontMarks; }
    const QStringList& countInMarksArray() const { return m_countInMarks; }
    // The chart as the last generation unfolded it: its section bars (an intro that
    // never ends counts as none; a loop has none) and the bars of one chorus. Read from
    // any thread: the strips ask while a generation for playback runs.
    struct Unfolding {
        SectionBars sections;
        qsizetype chorusBars = 0;
    };
    Unfolding lastUnfolding() const;
    // The reason the last generation made no file (key and finished message).
    const std::optional<foundation::Error>& lastError() const { return m_lastError; }

    // One playback generation under the generator's lock: the request's settings
    // become the generator's, the pipeline runs, and the file comes back with its
    // marks, or the reason there is none (also told to the error sink).
    Performance perform(const GenerationRequest& request);
    // Generates for playback under the generator's lock, with the settings as they are.
    std::optional<QByteArray> generateMidiData();
    // The pipeline; with chordFont no message is shown and no drums or bass written.
    std::optional<QByteArray> generateMidiDataForChordFont(bool chordFont);

    // Chord-diagram displays. Both generations hold the generator's lock, run the
    // pipeline without a message and leave the playback settings as they were.
    // The bar list of the chord-diagram strips (two choruses), posted with
    // "SONG_BARS_ARRAY_NOTIFICATION" on the calling thread; false without bars.
    bool generateSongMeasuresArrayForChordDiagrams();
    // The same for `song` in the key `keySignatureDiff` semitones up, which become the
    // generator's under its lock (a bar held on the chart asks from a worker thread).
    bool generateSongMeasuresArrayForChordDiagrams(const model::Song& song, int keySignatureDiff);
    // Rebuilds chordCodesArray for display mode 2 (guitar), 3 (piano) or any other
    // (ukulele): one code per drawn chord in chart order, in the key of the chorus
    // playing in practice mode. Returns the new codes.
    QStringList generateChordCodesForFont(int font);
    QStringList chordCodesArray() const;
    // Empties the codes, except while a code generation runs.
    void resetChordCodesArray();
    bool isGeneratingChordCodes() const { return m_generatingChordCodes; }
    // The printed bar number of a bar counter from 0 (the first counter at the same
    // place of the chart), shifted by the loop start while a loop is set.
    int primitiveMeasureNumberForBarCounter(int barCounter) const;
    // The song's stored diagram choices (the library's per-song settings); unset, every
    // chord takes its default diagram.
    void setStoredDiagramChoice(chords::StoredDiagramChoice choice) {
        m_storedDiagramChoice = choice;
    }

    // The passes, public so that each can be exercised on its own.
    // Bar list of the performance; rewrites `startingBar` (from 1) when it lies in
    // the outro. Fails with the key of the reason.
    // `doubleTime`: the style plays double time (only 4/4 bars, each doubled).
    foundation::Result<QList<PerformanceBar>> createWholeSongMeasuresArray(
        GenerationRun& run, int loopTimes, int loopStart, int loopEnd, int& startingBar,
        bool chordFont, bool doubleTime = false);
    // Count-in clicks and marks; returns where the first bar starts, in quarters. Sets
    // the run's click notes.
    float addCountIn(GenerationRun& run, Tracks& tracks, ZorviProStyle& style, int startingBar);
    // Writes every bar; fails when a chord cannot be written.
    foundation::Status writeBars(GenerationRun& run, ZorviProStyle& style, int startingBar,
                                 float beats, QList<PerformanceBar>& bars, Tracks& tracks,
                                 ZorviProStyle* layer, bool chordFont);
    Tracks initializeMidiTracks(ZorviProStyle& style) const;
    QByteArray finalizeMidiTracks(const GenerationRun& run, Tracks tracks, int tempo,
                                  int startingBar) const;

private:
    static QMutex& generationLock();
    // The strips' bar list of the generator's song, with the generation lock held.
    bool diagramBarsUnderLock();
    // The chord-code pass's bars of a chart the band refuses: the chart unfolded as the
    // strips unfold it, each bar at its place on the chart, without the band's beats.
    // False when the chart has no bars.
    bool chartBarsForDiagrams(GenerationRun& run, chords::ChordCodesInput& input,
                              chords::PrintedBarNumbers& numbers);
    // The pipeline's steps: the style (null, with the error told, when it is
    // unknown); the parsed and unfolded chart with its section bars; the tracks from
    // the count-in to the assembled file.
    // The generator's settings as one request (no seed: the random source is as it is;
    // the count-in from the settings store).
    GenerationRequest settingsRequest() const;
    // A fresh run of `request` over the generator's random source and memory.
    GenerationRun newRun(GenerationRequest request);
    // What a playback generation leaves in the settings: the tempo as played, the
    // starting bar as moved past an outro, a loop's count as the choruses.
    void keepPlayedSettings(const GenerationRun& run);
    // The pipeline over `run`, which keeps the unfolded chart and its sections after.
    std::optional<QByteArray> generate(GenerationRun& run, bool chordFont);
    std::optional<QByteArray> runPipeline(GenerationRun& run, bool chordFont);
    std::unique_ptr<ZorviProStyle> createStyle(const QString& name, bool chordFont);
    bool unfoldSong(GenerationRun& run, bool chordFont);
    std::optional<QByteArray> writePerformance(GenerationRun& run, ZorviProStyle& style,
                                               ZorviProStyle* layer, bool chordFont);
    void report(const foundation::Error& error, bool chordFont);
    void calculatePrimitiveMeasureNumbers(qsizetype songBarCount);
    static QString meterOfBar(const GenerationRun& run, int startingBar);
    // The click drummers' notes from the mixer settings (stored on first use).
    void chooseClicks(GenerationRun& run);
    // The bar list's steps: the chart cut to a loop's bars; every played bar with the
    // practice keys and the closing bar; the list from the starting bar (rewritten
    // past an outro); double time's halves.
    void cutToLoop(GenerationRun& run, int loopTimes, int loopStart, int loopEnd);
    QList<PerformanceBar> playedBars(GenerationRun& run);
    PerformanceBar closingBar(GenerationRun& run, int semitones);
    foundation::Status cutToStartingBar(GenerationRun& run, QList<PerformanceBar>& list,
                                        int& startingBar, bool chordFont);
    foundation::Result<QList<PerformanceBar>> doubledBars(const QList<PerformanceBar>& list,
                                                          bool chordFont);
    PerformanceBar transposedBar(GenerationRun& run, const PerformanceBar& bar, int semitones);
    void appendDrumBar(GenerationRun& run, QByteArray& track, const model::Measure& bar,
                       bool parity, bool firstBarObject, bool bSection, ZorviProStyle& style,
                       int drumsInstrument);
    void appendClickBar(const GenerationRun& run, QByteArray& track, const model::Measure& bar,
                        int drumsInstrument);

    const StyleRegistry& m_styles;
    SettingsStore& m_settings;
    model::ErrorSink* m_errors;
    foundation::NotificationCenter& m_center;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};

    model::Song m_song;
    QString m_style;
    int m_tempo = 0;
    int m_choruses = 0;
    int m_keySignatureDiff = 0;
    int m_startingMeasureNumber = 0;
    int m_loopStartMeasureNumber = 0;
    int m_loopEndMeasureNumber = 0;
    int m_loopTimes = 0;
    int m_practiceTempo = 0;
    int m_practiceKeys = 0;
    int m_keySignatureDifferenceForPractice = 0;

    HarmonyMemory m_harmonyMemory;
    QList<PerformanceBar> m_wholeSongBars;
    QList<MeasureMark> m_measureMarks;
    QList<MeasureMark> m_chordFontMarks;
    QStringList m_countInMarks;
    std::optional<foundation::Error> m_lastError;

    // Chord-diagram codes and printed bar numbers: read from other threads while a
    // code generation runs, so guarded by their own lock.
    mutable QMutex m_diagramLock;
    QStringList m_chordCodes;
    Unfolding m_unfolding;
    chords::PrintedBarNumbers m_printedBarNumbers;
    std::atomic<bool> m_generatingChordCodes{false};
    chords::StoredDiagramChoice m_storedDiagramChoice;
};

}  // namespace engine
