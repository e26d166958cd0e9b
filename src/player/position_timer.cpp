/*
 * Turns the polled play position into notifications. Each tick subtracts the AirPlay offset, tests
 * for the end, then checks the next bar mark and after it the next count-in mark, announcing at
 * most one of each. Bars wait until the count-in is over. The chorus counter, advanced as a chorus
 * is announced, selects the practice tempo that times the following bars. A start comes before the
 * ticks, as it installs the plan and resets the counters.
 */
#include "player/position_timer.h"

#include "player/player_notifications.h"

#include <QVariantList>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace player {
namespace {

// Subtracted from a bar's time. With 100 ms ticks a bar is then normally noticed between its beat
// and 100 ms before it.
constexpr int kBarLeadMs = 100;
// Added to a beat's time, not subtracted: a count-in label goes out once the position is more than
// 50 ms past its beat.
constexpr int kCountInLeadMs = 50;

// The position of the previous tick, shared by every player of the process.
std::atomic<uint32_t> g_lastPosition{0};

}  // namespace

PositionTimer::PositionTimer(foundation::NotificationCenter& center, foundation::Clock& clock)
    : m_center(center), m_timer(clock) {}

// Beat 8 at 120 gives 4000 ms; beat 1 at 130 gives 461. The tempo divides, so it must not be 0.
int PositionTimer::timeOfBeat(double beat, int tempo) {
    return int(beat * 60000.0 / double(float(tempo)));
}

void PositionTimer::start(Plan plan, std::function<Position()> position,
                          std::function<void()> onEnd) {
    m_plan = std::move(plan);
    m_position = std::move(position);
    m_onEnd = std::move(onEnd);
    m_barMarksCounter = 0;
    m_countInCounter = 0;
    // Read from m_plan, because the argument has been moved from by now.
    m_chorusCounter = m_plan.chorusCounter;
    m_speedCurrentBeats = 0;
    m_speedCurrentTime = 0;
    m_chordDiagramShown = false;
    m_countInTimeMs = 0;
    m_timer.setInterval(kFastIntervalMs);
    m_timer.start(kFastIntervalMs, [this] { tick(); });
}

void PositionTimer::stop() {
    m_timer.stop();
}

void PositionTimer::post(const QString& name, const QVariantMap& info) const {
    m_center.post(name, nullptr, info);
}

void PositionTimer::tick() {
    const Position position = m_position ? m_position() : Position{};
    const int offset = m_plan.airPlayOffsetMs;
    uint32_t p = position.channelExists ? position.ms : 0;
    // Compared as signed 64-bit, so a position still inside the offset becomes 0 instead of
    // wrapping to a huge value.
    p = int64_t(p) > offset ? uint32_t(int64_t(p) - offset) : 0;
    // A position that moved backwards means the sound started over, so the bars are matched from
    // the first mark again.
    if (p < g_lastPosition.load())
        m_barMarksCounter = 0;
    g_lastPosition = p;

    // A channel that vanished or played out is the end too; the length minus the
    // offset is signed, so a short sound with a long offset still ends.
    if (!position.channelExists || position.finished ||
        int64_t(p) >= int64_t(m_plan.lengthMs) - offset) {
        m_timer.stop();
        if (m_onEnd)
            m_onEnd();
        // Return at once: the callback may have destroyed this object, so no member can be touched
        // after it.
        return;
    }
    if (m_plan.loopTimes == 0)
        post(player::kMidiPlayerNotification,
             {{player::kElapsedKey, QVariant::fromValue(qulonglong(p))},
              {player::kTotalKey, QVariant::fromValue(qulonglong(m_plan.lengthMs))}});
    if (m_barMarksCounter < int(m_plan.barMarks.size()))
        handleBarMark(p);
    if (m_countInCounter != kCountInOver)
        handleCountIn(p);
}

void PositionTimer::handleBarMark(uint32_t p) {
    const BarMark& mark = m_plan.barMarks[size_t(m_barMarksCounter)];
    int t = timeOfBeat(mark.beat, m_plan.tempo);
    // The first mark seeds the running time that adjustedTimeAtBeats extends; 0 stands for not
    // seeded yet.
    if (m_speedCurrentTime == 0) {
        m_speedCurrentTime = t;
        m_speedCurrentBeats = int(mark.beat);
    }
    // The counter already points past the chorus being played, hence minus 2: after the first
    // chorus is announced it is 2, and index 0 is that first chorus.
    if (m_chorusCounter >= 2 && practiceChorus(m_chorusCounter - 2).tempo)
        t = adjustedTimeAtBeats(int(mark.beat));
    // A bar at 2000 ms passes once the position exceeds 1900. A bar at 0 gets a lead of 100, so it
    // passes just after 100 ms.
    const int64_t lead = std::abs(t - kBarLeadMs);
    const bool passed = int64_t(p) > lead && m_countInCounter == kCountInOver;
    const bool chorusStart = mark.startsChorus();
    if (passed && !m_plan.lowCpuMode && !m_chordDiagramShown) {
        if (chorusStart)
            post(player::kChorusMarkForChordNotification);
        m_chordDiagramShown = true;
        post(player::kNewMeasureForChordNotification, {{player::kBarNumberKey, m_barMarksCounter}});
    }
    // Keeps the position at which the first bar passed; it is above 0 by then, so later bars leave
    // it alone.
    if (passed && m_countInTimeMs == 0)
        m_countInTimeMs = int(p);
    if (!passed)
        return;
    m_chordDiagramShown = false;
    if (chorusStart && m_plan.showChorusMarks)
        announceChorus();
    if (!m_plan.lowCpuMode)
        post(player::kNewMeasureNotification, {{player::kMarkedChordProgressionKey, mark.text()}});
    ++m_barMarksCounter;
}

void PositionTimer::announceChorus() {
    QString text;
    if (m_plan.loopTimes != 0)
        text = QString(QChar(0x21BA));
    else if (m_chorusCounter == m_plan.choruses)
        text = QStringLiteral("Final");
    else
        text = QStringLiteral("%1/%2").arg(m_chorusCounter).arg(m_plan.choruses);
    // Minus 1 here, as the counter still numbers the chorus that is starting; it moves on only at
    // the end of this method.
    const engine::PracticeChorus practice = practiceChorus(m_chorusCounter - 1);
    if (practice.tempo)
        text = QStringLiteral("%1bpm %2").arg(*practice.tempo).arg(text);
    // The key goes in front of the tempo: chorus 2 of 3 in F at 140 reads "F 140bpm 2/3".
    if (practice.key)
        text = *practice.key + QLatin1Char(' ') + text;
    if (!m_plan.lowCpuMode && !text.isEmpty())
        post(player::kChorusMarkNotification,
             {{player::kChorusTextKey, text},
              {player::kPracticeKeyDifferenceKey, practice.keyDifference}});
    // Advances even when nothing was posted, because the practice tempo lookup depends on it.
    ++m_chorusCounter;
}

void PositionTimer::handleCountIn(uint32_t p) {
    if (m_countInCounter == 0 && !m_plan.showPlaybackLocation)
        post(player::kNewMeasureNotification,
             {{player::kMarkedChordProgressionKey, QLatin1Char('-') + m_plan.chordProgression}});
    if (m_plan.countInMarks.isEmpty()) {
        m_countInCounter = kCountInOver;  // the 5 ms interval stays for the whole song
        return;
    }
    const QString& mark = m_plan.countInMarks[m_countInCounter];
    // "3=x" gives beat 3 and label "x". Without an equals sign the whole text is read as the beat
    // and the label is empty.
    const qsizetype equals = mark.indexOf(QLatin1Char('='));
    const double beat = mark.left(equals).toDouble();
    const QString label = equals >= 0 ? mark.mid(equals + 1) : QString();
    const double tempo = double(float(m_plan.tempo));
    // Count-in beats are numbered from 1, so one beat is taken off: beat 3 at 120 is 1500 - 500 =
    // 1000 ms, and its label is posted after 1050.
    const int u = int(beat * 60000.0 / tempo - 60000.0 / tempo);
    if (int64_t(p) <= int64_t(u) + kCountInLeadMs)
        return;
    post(player::kCountInMarkNotification, {{player::kCountInStringKey, label},
                                            {player::kCountInMarksArrayKey, m_plan.countInMarks}});
    if (++m_countInCounter >= m_plan.countInMarks.size()) {
        m_countInCounter = kCountInOver;
        m_timer.setInterval(kSlowIntervalMs);
    }
}

int PositionTimer::adjustedTimeAtBeats(int beats) {
    // A mark is polled on many ticks, so its beats are added only the first time. Four beats at
    // 100 add 2400 ms.
    if (m_speedCurrentBeats < beats) {
        // The bars since the last mark played at the previous chorus's tempo.
        const int tempo = practiceChorus(m_chorusCounter - 2).tempo.value_or(m_plan.tempo);
        m_speedCurrentTime +=
            int(double(float(beats - m_speedCurrentBeats)) * 60000.0 / double(float(tempo)));
        m_speedCurrentBeats = beats;
    }
    return m_speedCurrentTime;
}

engine::PracticeChorus PositionTimer::practiceChorus(int index) const {
    // An index outside the list yields an empty entry, which callers read as no practice tempo or
    // key.
    if (index < 0 || index >= m_plan.practice.size())
        return {};
    return m_plan.practice[index];
}

}  // namespace player
