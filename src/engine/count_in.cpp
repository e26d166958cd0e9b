// The count-in: one or two bars of clicks on the click track while the parts stay
// silent and end with their pickups, and the marks the count-in display shows.
#include "engine/midi_generator.h"
#include "engine/midi_text.h"
#include "foundation/settings_keys.h"
#include "model/platform_text.h"

namespace engine {

namespace {

// The count-in of one meter counted in eighths. An eighth is 240 ticks and 0.5 of a position, so
// six eighths make 1440 ticks and a length of 3.0. The last bar's silence and advance are one
// quarter shorter (960 and 2.0), which leaves room for the pickups.
struct EighthBar {
    const char* pattern;  // 1 accent, 2 plain
    const char* firstMarks;
    int silentTicks;
    float length;
    // The positions go on from the first bar: for "68" that bar takes 3.0 from position 1, so
    // these marks start at 4. The asterisk stands before the label of the last mark.
    const char* lastMarksTwo;
    const char* lastMarksOne;
    int lastSilentTicks;
    float advance;
};

// Marks are "position=label" texts separated by blanks.
const EighthBar* eighthBar(const QString& meter) {
    static const EighthBar bars[] = {
        {"122", "1=1", 720, 1.5f, "2.5=*2", "1=*1", 240, 0.5f},
        {"12212", "1=1-1 2.5=1-2", 1200, 2.5f, "3.5=2-1 5=*2-2", "1=1 2.5=*2", 720, 1.5f},
        {"122122", "1=1-1 2.5=1-2", 1440, 3.0f, "4=2-1 5.5=*2-2", "1=1 2.5=*2", 960, 2.0f},
        {"1212122", "1=1-1 2=1-2 3=1-3", 1680, 3.5f, "4.5=2-1 5.5=2-2 6.5=*2-3", "1=1 2=2 3=*3",
         1200, 2.5f},
        {"122122122", "1.0=1-1 2.5=1-2 4.0=1-3", 2160, 4.5f, "5.5=2-1 7.0=2-2 8.5=*2-3",
         "1=1 2.5=2 4=*3", 1680, 3.5f},
        {"122122122122", "1=1-1 2.5=1-2 4=1-3 5.5=1-4", 2880, 6.0f,
         "7.0=2-1 8.5=2-2 10=2-3 11.5=*2-4", "1=1 2.5=2 4=3 5.5=*4", 2400, 5.0f},
    };
    // Entry i names the meter of row i above, so both arrays must keep the same order, and the
    // loop's 6 is their length.
    static const char* const meters[] = {"38", "58", "68", "78", "98", "12"};
    for (int i = 0; i < 6; ++i) {
        if (meter == QLatin1String(meters[i]))
            return &bars[i];
    }
    // Any other meter is counted in whole beats by addCountIn.
    return nullptr;
}

// A note at velocity 0 that just lets time pass. Status "90", note "3C", 480 ticks and "80" give
// "00 90 3C 00 83 60 80 3C 00".
QString silent(const char* status, const char* note, int ticks, const char* off) {
    const QByteArray delta = variableLengthQuantity(static_cast<quint32>(ticks)).toHex(' ');
    return QStringLiteral("00 %1 %2 00 %3 %4 %2 00")
        .arg(QLatin1String(status), QLatin1String(note), QString::fromLatin1(delta),
             QLatin1String(off));
}

}  // namespace

// Bars count from 1. A starting bar of 0 or 1, or one past the end, gives the first bar's meter,
// and an empty chart gives "44".
QString MidiGenerator::meterOfBar(const GenerationRun& run, int startingBar) {
    if (run.songMeasures.isEmpty())
        return QStringLiteral("44");
    if (startingBar > 1 && startingBar <= run.songMeasures.size()) {
        return run.songMeasures[startingBar - 1].timeSignature;
    }
    return run.songMeasures.first().timeSignature;
}

void MidiGenerator::chooseClicks(GenerationRun& run) {
    QVariant click1 = m_settings.value(foundation::settings::kMixerClick1Persistence.name());
    QVariant click2 = m_settings.value(foundation::settings::kMixerClick2Persistence.name());
    if (!click1.isValid() || !click2.isValid()) {
        // The assignment inside the call also sets the local variable, so the patch lookups below
        // see the default just stored.
        if (!click1.isValid())
            m_settings.setValue(foundation::settings::kMixerClick1Persistence.name(), click1 = 900);
        if (!click2.isValid())
            m_settings.setValue(foundation::settings::kMixerClick2Persistence.name(), click2 = 901);
        m_settings.synchronize();
    }
    run.click1 = Instrument::patchForInstrument(click1.toInt());
    run.click2 = Instrument::patchForInstrument(click2.toInt());
}

// Returns the position, in quarters from 1, at which the pickups start. One bar of "44" returns 4:
// three silent beats, then the pickups on the fourth. Two bars return 8.
float MidiGenerator::addCountIn(GenerationRun& run, Tracks& tracks, ZorviProStyle& style,
                                int startingBar) {
    run.marked = true;
    // Has to run before the click texts below are built from run.click1 and run.click2.
    chooseClicks(run);
    const QString harmonyPickup = style.harmony() ? style.harmony()->pickupBeat() : QString();
    const QString bassPickup = style.bass() ? style.bass()->pickupBeat() : QString();
    // A count-in given with the request goes before the stored setting.
    const int setting = run.request.countInBars
                            ? *run.request.countInBars
                            : m_settings.value(foundation::settings::kCountInBars.name()).toInt();
    // No count-in: the pickups play at once, and the drums and click get a silent quarter of 480
    // ticks (83 60) beside them.
    if (setting == 3) {
        appendDataBytes(tracks.piano, harmonyPickup);
        appendDataBytes(tracks.bass, bassPickup);
        appendDataBytes(tracks.drums, u"00 99 38 00 83 60 89 38 00");
        appendDataBytes(tracks.click, u"00 96 38 00 83 60 86 38 00");
        return 1.0f;
    }
    const QString meter = meterOfBar(run, startingBar);
    const int beats = run.beats.wholeBeats(meter);
    // Setting 2 decides by tempo: 140 gets one bar, 141 gets two.
    const bool twoBars = setting == 1 || (setting == 2 && run.tempo >= 141);
    const QString quarter1 = QStringLiteral("00 96 %1 7F 83 60 86 %1 00").arg(run.click1);
    const QString quarter2 = QStringLiteral("00 96 %1 7F 83 60 86 %1 00").arg(run.click2);
    // At velocity 0 just the elapsed time matters, so the drums can take the bass's text.
    auto silentParts = [&](int ticks) {
        appendDataBytes(tracks.piano, silent("90", "3C", ticks, "80"));
        const QString bass = silent("91", "24", ticks, "81");
        appendDataBytes(tracks.bass, bass);
        appendDataBytes(tracks.drums, bass);
    };
    auto eighthClicks = [&](const char* pattern) {
        for (const char* p = pattern; *p; ++p) {
            const QString& note = *p == '1' ? run.click1 : run.click2;
            // 81 70 is 240 ticks, one eighth for each character of the pattern.
            appendDataBytes(tracks.click, QStringLiteral("00 96 %1 7F 81 70 86 %1 00").arg(note));
        }
    };
    auto marks = [&](const char* list) {
        run.countInMarks += QString::fromLatin1(list).split(QLatin1Char(' '));
    };
    float position = 1.0f;
    const EighthBar* eighth = eighthBar(meter);
    if (twoBars) {
        if (eighth) {
            marks(eighth->firstMarks);
            silentParts(eighth->silentTicks);
            eighthClicks(eighth->pattern);
            position += eighth->length;
        } else {
            for (int i = 1; i <= beats; ++i) {
                run.countInMarks.append(
                    QStringLiteral("%1=1-%2").arg(model::formatFloat(position)).arg(i));
                silentParts(480);
                appendDataBytes(tracks.click, i == 1 ? quarter1 : quarter2);
                position += 1.0f;
            }
        }
    }
    if (eighth) {
        marks(twoBars ? eighth->lastMarksTwo : eighth->lastMarksOne);
        // The clicks fill the whole bar but the silence stops 480 ticks early: in "68" the clicks
        // take 1440 ticks and the parts wait 960.
        silentParts(eighth->lastSilentTicks);
        eighthClicks(eighth->pattern);
        position += eighth->advance;
    } else {
        const QString prefix = twoBars ? QStringLiteral("2-") : QString();
        // Stops one beat short, because the last beat is clicked below without silence in the
        // parts.
        for (int i = 1; i <= beats - 1; ++i) {
            run.countInMarks.append(
                QStringLiteral("%1=%2%3").arg(model::formatFloat(position), prefix).arg(i));
            silentParts(480);
            appendDataBytes(tracks.click, i == 1 ? quarter1 : quarter2);
            position += 1.0f;
        }
        appendDataBytes(tracks.click, quarter2);
        // The position is not advanced after this mark, so the returned value is that of the last
        // beat.
        run.countInMarks.append(
            QStringLiteral("%1=*%2%3").arg(model::formatFloat(position), prefix).arg(beats));
    }
    // These follow the silence directly and so sound under the last quarter of the clicks.
    appendDataBytes(tracks.piano, harmonyPickup);
    appendDataBytes(tracks.bass, bassPickup);
    appendDataBytes(tracks.drums, u"00 99 38 00 83 60 89 38 00");
    return position;
}

}  // namespace engine
