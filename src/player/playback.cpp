/*
 * Takes a generated performance through sound, timer and display notifications. play() records
 * what a later stop() needs, makes the sound, starts the timer with a plan and schedules
 * playPause() for the delayed start. The generating flag ties these together: stop() returns at
 * once while it is set, so the failure paths clear it first, and the first playPause() clears it
 * on success. An export leaves startSound() before the timer and the delayed start.
 */
#include "player/playback.h"

#include "audio/recording_mix.h"
#include "foundation/settings_keys.h"
#include "player/player_notifications.h"

namespace player {
namespace {

constexpr qint64 kStartDelayMs = 500;

}  // namespace

// m_env is declared first because the player and the timer are built from its members.
Playback::Playback(Environment environment)
    : m_env(std::move(environment)),
      m_midi({m_env.kit, m_env.center, m_env.setting, m_env.temporaryFolder}),
      m_timer(m_env.center, m_env.clock) {}

// The delayed call and the timer's callbacks capture `this`, so both are ended before the members
// go.
Playback::~Playback() {
    m_deferredPlay.cancel();
    m_timer.stop();
}

void Playback::post(const QString& name, const QVariantMap& info) const {
    m_env.center.post(name, nullptr, info);
}

void Playback::willGenerate() {
    m_env.kit.setIsPlaying(true);
    m_chordError = false;
}

bool Playback::play(const engine::Performance& performance,
                    const engine::GenerationRequest& request) {
    m_showChorusMarks = true;
    m_lowCpuMode =
        m_env.setting && m_env.setting(foundation::settings::kLowCpuMode.name()).toBool();
    // Progression and count-in size are stored before the ok() test because stop() uses both on
    // the failure path too.
    m_chordProgression = request.song.chordProgression;
    m_countInMarks = int(performance.countInMarks.size());
    if (!performance.ok()) {
        m_isGenerating = false;
        m_chordError = true;
        stop();
        return false;
    }
    const int start = request.startingBar;
    // With an intro ending at bar 4, a start at bar 5 is still chorus 1, and a start at bar 6
    // counts as chorus 2.
    m_chorusCounter = start >= 2 && start > performance.introEndBar + 1 ? 2 : 1;
    post(player::kHidePlayerNotification);
    return startSound(performance, request);
}

bool Playback::startSound(const engine::Performance& performance,
                          const engine::GenerationRequest& request) {
    // A start still pending from an earlier play() would otherwise reach the new sound.
    m_deferredPlay.cancel();
    m_timer.stop();
    if (!m_midi.play(performance, request.style)) {
        m_isGenerating = false;
        stop();
        return false;
    }
    if (m_midi.isExporting()) {
        m_showChorusMarks = false;
        return true;  // the export polls updatePlaybackPosition; no timer runs
    }
    m_timer.start(
        timerPlan(performance, request), [this] { return m_midi.sound().position(); },
        [this] { stop(); });
    m_deferredPlay = m_env.clock.schedule(kStartDelayMs, [this] { playPause(); });
    return true;
}

PositionTimer::Plan Playback::timerPlan(const engine::Performance& performance,
                                        const engine::GenerationRequest& request) const {
    PositionTimer::Plan plan;
    plan.tempo = request.tempo;
    plan.barMarks.reserve(size_t(performance.barMarks.size()));
    for (const engine::MeasureMark& mark : performance.barMarks)
        plan.barMarks.emplace_back(double(mark.beat), mark.progression);
    plan.countInMarks = performance.countInMarks;
    plan.loopTimes = request.loop.times;
    // A loop plays its bars as often as it repeats: those are its choruses.
    plan.choruses = request.loop.times > 0 ? request.loop.times : request.choruses;
    plan.chordProgression = request.song.chordProgression;
    plan.practice = performance.choruses;
    plan.lowCpuMode = m_lowCpuMode;
    plan.showChorusMarks = m_showChorusMarks;
    plan.showPlaybackLocation = true;
    plan.chorusCounter = m_chorusCounter;
    // Read from the sound itself, so the plan can be built only after m_midi.play() has succeeded.
    plan.lengthMs = m_midi.sound().lengthMs();
    plan.airPlayOffsetMs = 0;  // no wireless output latency to make up for here
    return plan;
}

void Playback::playPause() {
    // Runs once per generation: from here stop() takes effect, and a requested recording begins
    // unless the kit is already recording. Later calls go straight to the player.
    if (m_isGenerating) {
        m_isGenerating = false;
        m_timer.setCountInTimeMs(0);
        if (!m_env.kit.recording().isRecording() && m_isRecording && m_env.startRecording)
            m_env.startRecording();
    }
    m_midi.playPause();
}

void Playback::stop() {
    if (m_isGenerating)
        return;
    // A stop before the count-in has finished posts one last mark and sets the counter to the full
    // number. Exports skip this.
    if (m_timer.countInCounter() < m_countInMarks && !m_midi.isExporting()) {
        post(player::kCountInMarkNotification, {{player::kCountInStringKey, QStringLiteral("*")}});
        m_timer.setCountInCounter(m_countInMarks);
    }
    m_deferredPlay.cancel();
    m_midi.stop();
    m_timer.stop();
    // Posted after the timer has stopped, with "-" put in front of the chart's progression as the
    // clearing form.
    post(player::kNewMeasureNotification,
         {{player::kMarkedChordProgressionKey, QLatin1Char('-') + m_chordProgression}});
    post(player::kNewMeasureForChordNotification);
    // Called last, when sound and timer are already stopped; the callback may be empty.
    if (m_env.stopped)
        m_env.stopped();
}

}  // namespace player
