#pragma once

#include "audio/midi_sound.h"
#include "engine/performance.h"
#include "foundation/clock.h"
#include "foundation/main_loop_timer.h"
#include "foundation/notification_center.h"
#include "model/marked_progression.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace player {

// The playback position timer: while a sound plays on the device it compares the
// play position with the marks the generator left and posts the bar, chorus and
// count-in notifications, and it ends the playback at the end of the sound.
// 5 ms ticks during the count-in (and throughout when there is none), 0.1 s after.
// Main thread only.
class PositionTimer {
public:
    static constexpr int kCountInOver = 999;
    static constexpr int kFastIntervalMs = 5;
    static constexpr int kSlowIntervalMs = 100;

    // A bar as the generator marked it: its beat from the start of the file, and its
    // highlight ("+" in front at a chorus start), kept as the generator keeps it (the
    // shared chart and its bar line's place) and made into the marked text only as
    // the bar is announced.
    struct BarMark {
        double beat = 0;
        model::MarkedProgression highlight;

        BarMark(double at, model::MarkedProgression marked)
            : beat(at), highlight(std::move(marked)) {}
        BarMark(double at, QString text) : beat(at), highlight(std::move(text)) {}
        QString text() const { return highlight.text(); }
        bool startsChorus() const { return highlight.chart().startsWith(QLatin1Char('+')); }
    };

    // What one start hands the timer (the generator's and the settings' values).
    struct Plan {
        int tempo = 120;                // beats per minute
        std::vector<BarMark> barMarks;  // in order
        QStringList countInMarks;       // "beat=label"
        int loopTimes = 0;
        int choruses = 1;
        QString chordProgression;  // the song's chart text, for the "-" clearing form
        // Each chorus's practice tempo and key, as the generator played them.
        QList<engine::PracticeChorus> practice;
        bool lowCpuMode = false;
        bool showChorusMarks = true;
        bool showPlaybackLocation = true;
        int chorusCounter = 1;
        uint32_t lengthMs = 0;
        int airPlayOffsetMs = 0;
    };

    // What the sound's channel says at a tick.
    using Position = audio::SoundPosition;

    PositionTimer(foundation::NotificationCenter& center, foundation::Clock& clock);

    // Starts ticking every 5 ms. `onEnd` is called once the sound is over (the player
    // stops; it may stop or destroy this timer from there).
    void start(Plan plan, std::function<Position()> position, std::function<void()> onEnd);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int intervalMs() const { return m_timer.interval(); }

    // One tick (the timer calls it; tests may too).
    void tick();

    // Time of a beat under the practice tempo, integrated from mark to mark (ms).
    int adjustedTimeAtBeats(int beats);

    int barMarksCounter() const { return m_barMarksCounter; }
    int countInCounter() const { return m_countInCounter; }
    void setCountInCounter(int value) { m_countInCounter = value; }
    int chorusCounter() const { return m_chorusCounter; }
    int countInTimeMs() const { return m_countInTimeMs; }
    void setCountInTimeMs(int ms) { m_countInTimeMs = ms; }
    const Plan& plan() const { return m_plan; }

    // Milliseconds of beat b at tempo t: b * 60000 / t, truncated.
    static int timeOfBeat(double beat, int tempo);

private:
    void handleBarMark(uint32_t p);
    void announceChorus();
    void handleCountIn(uint32_t p);
    void post(const QString& name, const QVariantMap& info = {}) const;
    // Chorus `index` (0 the first) of the plan; none past its last.
    engine::PracticeChorus practiceChorus(int index) const;

    foundation::NotificationCenter& m_center;
    foundation::MainLoopTimer m_timer;
    Plan m_plan;
    std::function<Position()> m_position;
    std::function<void()> m_onEnd;
    int m_barMarksCounter = 0;
    int m_countInCounter = 0;
    int m_chorusCounter = 1;
    int m_speedCurrentBeats = 0;
    int m_speedCurrentTime = 0;
    bool m_chordDiagramShown = false;
    int m_countInTimeMs = 0;
};

}  // namespace player
