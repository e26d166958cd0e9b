// The generation pipeline: unfold, validate, set up the tracks, count in, build
// the performance, write the bars and assemble the file.
#include "engine/midi_generator.h"

#include "engine/defaults_settings_store.h"
#include "engine/engine_notifications.h"
#include "engine/practice_choruses.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/settings_keys.h"
#include "model/bar_check.h"
#include "model/chart_parser.h"
#include "model/text_helpers.h"
#include "model/unfolding.h"

namespace engine {

namespace {

// Hands parser errors (keys) on as finished messages.
class ParserErrors final : public model::ErrorSink {
public:
    explicit ParserErrors(std::optional<foundation::Error>& last) : m_last(last) {}
    void displayErrorMessage(const QString& key) override {
        m_last = foundation::makeError(key, foundation::tr(key));
    }

private:
    std::optional<foundation::Error>& m_last;
};

}  // namespace

SectionBars sectionBarsOf(const model::ParseResults& results) {
    return {static_cast<int>(results.introEndMeasureNumber),
            static_cast<int>(results.outroStartMeasureNumber),
            static_cast<int>(results.codaMeasureNumber),
            static_cast<int>(results.stopMeasureNumber)};
}

// One mutex serves every generator in the process, so generations through perform() or
// generateMidiData() run one at a time even on different instances. It is not recursive: code that
// holds it must not call either of them.
QMutex& MidiGenerator::generationLock() {
    static QMutex mutex;
    return mutex;
}

MidiGenerator::MidiGenerator(const StyleRegistry& styles, SettingsStore& settings,
                             model::ErrorSink* errors, foundation::NotificationCenter* center)
    : m_styles(styles),
      m_settings(settings),
      m_errors(errors),
      m_center(center ? *center : foundation::NotificationCenter::defaultCenter()) {}

StyleRegistry& MidiGenerator::sharedStyleRegistry() {
    static StyleRegistry registry;
    return registry;
}

MidiGenerator& MidiGenerator::sharedInstance() {
    // The store and the registry must outlive the generator that refers to them. The store is
    // constructed first and the registry while the generator's arguments are evaluated, and
    // statics are destroyed in reverse order.
    static DefaultsSettingsStore store(foundation::Defaults::standardDefaults());
    static MidiGenerator generator(sharedStyleRegistry(), store);
    return generator;
}

void MidiGenerator::setSong(const model::Song& song) {
    m_song = song;
    m_loopStartMeasureNumber = 0;
    m_loopEndMeasureNumber = 0;
    m_startingMeasureNumber = 0;
    QMutexLocker lock(&m_diagramLock);
    m_chordCodes.clear();
    m_printedBarNumbers.clear();
}

// The error is kept in either mode, so lastError() can explain a chord-font run that showed
// nothing. An error without a detail text is shown by its key.
void MidiGenerator::report(const foundation::Error& error, bool chordFont) {
    m_lastError = error;
    if (!chordFont && m_errors != nullptr) {
        m_errors->displayErrorMessage(error.detail.isEmpty() ? error.key : error.detail);
    }
}

Performance MidiGenerator::perform(const GenerationRequest& request) {
    QMutexLocker lock(&generationLock());
    m_song = request.song;
    m_style = request.style;
    m_tempo = request.tempo;
    m_choruses = request.choruses;
    m_keySignatureDiff = request.keySignatureDiff;
    m_startingMeasureNumber = request.startingBar;
    m_loopStartMeasureNumber = request.loop.startBar;
    m_loopEndMeasureNumber = request.loop.endBar;
    m_loopTimes = request.loop.times;
    m_practiceKeys = request.practiceKeys;
    m_practiceTempo = request.practiceTempo;
    if (request.seed)
        m_random.seed(*request.seed);
    GenerationRun run = newRun(request);
    const std::optional<QByteArray> file = generate(run, false);
    keepPlayedSettings(run);

    Performance performance;
    if (file)
        performance.midi = *file;
    else
        performance.error = m_lastError;
    // After a refusal these lists may still be the previous generation's, so a caller has to look
    // at ok() or error before using them.
    performance.barMarks = m_measureMarks;
    performance.countInMarks = m_countInMarks;
    performance.bars = m_wholeSongBars;
    performance.introEndBar = run.sections.introEnd;
    performance.choruses = practiceChoruses(request, run.tempo, run.choruses);
    return performance;
}

std::optional<QByteArray> MidiGenerator::generateMidiData() {
    QMutexLocker lock(&generationLock());
    return generateMidiDataForChordFont(false);
}

// Takes no lock itself, because generateMidiData() calls it with the generation mutex held and
// locking again would deadlock.
std::optional<QByteArray> MidiGenerator::generateMidiDataForChordFont(bool chordFont) {
    GenerationRun run = newRun(settingsRequest());
    std::optional<QByteArray> file = generate(run, chordFont);
    keepPlayedSettings(run);
    return file;
}

MidiGenerator::Unfolding MidiGenerator::lastUnfolding() const {
    QMutexLocker lock(&m_diagramLock);
    return m_unfolding;
}

GenerationRequest MidiGenerator::settingsRequest() const {
    GenerationRequest request;
    request.song = m_song;
    request.style = m_style;
    request.tempo = m_tempo;
    request.choruses = m_choruses;
    request.keySignatureDiff = m_keySignatureDiff;
    request.loop = {m_loopStartMeasureNumber, m_loopEndMeasureNumber, m_loopTimes};
    request.practiceKeys = m_practiceKeys;
    request.practiceTempo = m_practiceTempo;
    request.startingBar = m_startingMeasureNumber;
    return request;
}

GenerationRun MidiGenerator::newRun(GenerationRequest request) {
    return GenerationRun{std::move(request), m_random, m_harmonyMemory,
                         [this](const foundation::Error& error, bool font) { report(error, font); },
                         m_settings.value(foundation::settings::kSongViewFont.name()).toInt() == 4};
}

void MidiGenerator::keepPlayedSettings(const GenerationRun& run) {
    m_tempo = run.tempo;
    m_startingMeasureNumber = run.startingBar;
    if (run.loopCut)
        m_choruses = run.choruses;
}

std::optional<QByteArray> MidiGenerator::generate(GenerationRun& run, bool chordFont) {
    std::optional<QByteArray> file = runPipeline(run, chordFont);
    // A generation refused before its count-in leaves the marks of the one before.
    if (run.marked) {
        (chordFont ? m_chordFontMarks : m_measureMarks) = std::move(run.barMarks);
        // The marks are moved out, so from here on they are read from the members, not from the
        // run. Bar marks have one list per mode, which keeps the playback marks intact during a
        // chord-font run; the count-in marks share one list.
        m_countInMarks = std::move(run.countInMarks);
    }
    return file;
}

std::optional<QByteArray> MidiGenerator::runPipeline(GenerationRun& run, bool chordFont) {
    // Cleared first, so that an error found after the run belongs to this run; unfoldSong() also
    // relies on it to tell whether the parser has left a message.
    m_lastError.reset();
    std::unique_ptr<ZorviProStyle> style = createStyle(run.style, chordFont);
    if (!style)
        return std::nullopt;
    const QString layerName = style->layerClassName();
    std::unique_ptr<ZorviProStyle> layer;
    if (!layerName.isEmpty())
        layer = m_styles.create(layerName, m_settings);
    run.beats = model::BeatsTable(style->isSwing());
    if (!unfoldSong(run, chordFont))
        return std::nullopt;
    // The check works on the unfolded bars and on a beats table built with the same swing flag, so
    // it comes after both; a failure ends the run before any track is started.
    const auto checked =
        model::checkBarsAndSetBeatCodes(run.songMeasures, style->isSwing(), run.style, run.beats);
    if (!checked.ok()) {
        report(checked.error(), chordFont);
        return std::nullopt;
    }

    run.preStyleSections = style->preStyleSections();
    run.drawsBassLines = style->drawsBassLines();
    run.layered = !layerName.isEmpty();
    run.bassLowerLimit = style->bass() ? style->bass()->lowerLimit() : 28;
    return writePerformance(run, *style, layer.get(), chordFont);
}

// A style that has no harmony is refused like an unknown name, so a non-null result has a harmony.
// The message carries the display name, not the class name derived from it.
std::unique_ptr<ZorviProStyle> MidiGenerator::createStyle(const QString& name, bool chordFont) {
    std::unique_ptr<ZorviProStyle> style =
        m_styles.create(model::styleAsClassName(name), m_settings);
    if (!style || !style->harmony()) {
        report(foundation::makeError(QStringLiteral("PLAYER_UNKNOWN_STYLE_ERROR"),
                                     foundation::trFormat("PLAYER_UNKNOWN_STYLE_ERROR", name)),
               chordFont);
        return nullptr;
    }
    return style;
}

bool MidiGenerator::unfoldSong(GenerationRun& run, bool chordFont) {
    ParserErrors parserErrors(m_lastError);
    model::ParseOptions options;
    options.keySignatureDiff = run.request.keySignatureDiff;
    options.unfoldingRepeats = true;
    options.forChordDiagrams = chordFont;
    options.errorSink = &parserErrors;
    auto parse = model::createChorusArray(run.song, options);
    if (!parse.ok()) {
        // An empty chart is not reported as a parser error: the bars are cleared and the check
        // below gives the player's own message for it.
        if (parse.error().key == QLatin1String(model::kEmptyChartError)) {
            run.songMeasures.clear();
        } else {
            // If the parser sent a message through the sink, it is already here; otherwise one is
            // made from the returned key. ParserErrors only stores, so report() is what passes the
            // message on, and not for chord fonts.
            if (!m_lastError)
                m_lastError =
                    foundation::makeError(parse.error().key, foundation::tr(parse.error().key));
            report(*m_lastError, chordFont);
            return false;
        }
    } else {
        run.songMeasures = parse->bars;
    }
    if (run.songMeasures.isEmpty()) {
        report(foundation::makeError(QStringLiteral("PLAYER_EMPTY_ERROR"),
                                     foundation::tr(QStringLiteral("PLAYER_EMPTY_ERROR"))),
               chordFont);
        return false;
    }
    // Checked on the unfolded length, since repeats can turn a short chart into a very long one;
    // exactly kMaxUnfoldedBars still passes.
    if (run.songMeasures.size() > model::kMaxUnfoldedBars) {
        report(
            foundation::makeError(QStringLiteral("PLAYER_TOO_MANY_REPEATS_ERROR"),
                                  foundation::tr(QStringLiteral("PLAYER_TOO_MANY_REPEATS_ERROR"))),
            chordFont);
        return false;
    }
    const model::ParseResults& results = parse.ok() ? parse->results : model::ParseResults{};
    run.sections = sectionBarsOf(results);
    return true;
}

std::optional<QByteArray> MidiGenerator::writePerformance(GenerationRun& run, ZorviProStyle& style,
                                                          ZorviProStyle* layer, bool chordFont) {
    Tracks tracks = initializeMidiTracks(style);
    // A loop takes precedence over the starting bar: with a loop from bar 9 and a starting bar of
    // 3, the count-in is for bar 9.
    const int countInBar =
        run.request.loop.startBar > 0 ? run.request.loop.startBar : run.request.startingBar;
    const float beats = addCountIn(run, tracks, style, countInBar);
    // Delta 0 and a program change on channel 8 (status C7), so the layer has its own instrument
    // inside the drum track. It goes after the count-in because the events of a track follow each
    // other in time.
    if (run.layered)
        tracks.drums += QByteArray::fromHex("00C76B");

    auto bars = createWholeSongMeasuresArray(run, run.request.loop.times, run.request.loop.startBar,
                                             run.request.loop.endBar, run.startingBar, chordFont,
                                             style.playsDoubleTime());
    if (!bars.ok())
        return std::nullopt;
    {
        // The lock ends with this block, before the notification goes out: an observer that calls
        // lastUnfolding() from it would otherwise wait on a mutex its own thread holds.
        QMutexLocker lock(&m_diagramLock);
        m_unfolding = {run.sections, run.songMeasures.size()};
    }
    m_wholeSongBars = *bars;
    if (!chordFont) {
        m_center.post(kSongBarsArrayNotification, nullptr,
                      {{kSongBarsArrayKey, QVariant::fromValue(m_wholeSongBars)}});
    }
    // writeBars() gets the member list by non-const reference, so a change it makes shows in what
    // perform() returns.
    const auto written =
        writeBars(run, style, run.startingBar, beats, m_wholeSongBars, tracks, layer, chordFont);
    if (!written.ok())
        return std::nullopt;
    // Same choice as for the count-in, but from the run: createWholeSongMeasuresArray() may have
    // moved run.startingBar out of the outro, while the request keeps the bar that was asked for.
    const int finalBar =
        run.request.loop.startBar > 0 ? run.request.loop.startBar : run.startingBar;
    return finalizeMidiTracks(run, std::move(tracks), run.tempo, finalBar);
}

}  // namespace engine
