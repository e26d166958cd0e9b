// One bar of drums: grooves by meter, section position, chorus and the two-bar
// alternation, the click drummers, and the stop fragment of the closing bar.
#include "engine/midi_generator.h"
#include "engine/midi_text.h"
#include "model/beats_table.h"

namespace engine {

namespace {

// A drum note at velocity 0 that holds for the given ticks: 1440 is written as 8B 20.
QString silentBar(int ticks) {
    const QByteArray delta = variableLengthQuantity(static_cast<quint32>(ticks)).toHex(' ');
    return QStringLiteral("00 99 24 00 %1 89 24 00").arg(QString::fromLatin1(delta));
}

// A key into the drums' groove table. The length is used just when the table has no pattern for
// that key.
struct Groove {
    QString key;
    int lengthTicks;
};

// Reads one digit as the count: "38" gives 720 and "34" gives 1440. A meter such as "12" would be
// misread, so appendDrumBar passes its halves instead.
int meterTicks(const QString& meter) {
    const int count = meter.left(1).toInt();
    return meter.endsWith(QLatin1Char('8')) ? count * 240 : count * 480;
}

}  // namespace

void MidiGenerator::appendClickBar(const GenerationRun& run, QByteArray& track,
                                   const model::Measure& bar, int instrument) {
    static const QHash<QString, QString> eighthPatterns = {
        {"38", "122"},     {"58", "12212"},     {"68", "122122"},
        {"78", "1212122"}, {"98", "122122122"}, {"12", "122122122122"}};
    const QString& meter = bar.timeSignature;
    // In the eighth meters, 401 puts click1 on the accents, while the other click drummer gets
    // note 00 there.
    const QString accent = instrument == 401 ? run.click1 : QStringLiteral("00");
    const auto it = eighthPatterns.constFind(meter);
    if (it != eighthPatterns.constEnd()) {
        for (const QChar c : *it) {
            const QString& note = c == u'1' ? accent : run.click2;
            appendDataBytes(track, QStringLiteral("00 99 %1 60 81 70 89 %1 00").arg(note));
        }
        return;
    }
    const int beats = run.beats.wholeBeats(meter);
    for (int i = 0; i < beats; ++i) {
        if (instrument == 401) {
            const QString& note = i == 0 ? run.click1 : run.click2;
            appendDataBytes(track, QStringLiteral("00 99 %1 60 83 60 89 %1 00").arg(note));
        } else if (i % 2 == 1) {
            // The other click drummer plays the second and fourth beats of a "44" bar.
            appendDataBytes(track, QStringLiteral("00 99 %1 60 83 60 89 %1 00").arg(run.click2));
        } else {
            // The beats between get a note at velocity 0, so that their 480 ticks still pass.
            appendDataBytes(track, u"00 99 25 00 83 60 89 25 00");
        }
    }
}

// Appends one bar from the style's grooves, or from the click drummers when 401 or 402 is chosen.
// A style without drums adds nothing, not even clicks. Long meters are put together from shorter
// grooves, each with its own draw.
void MidiGenerator::appendDrumBar(GenerationRun& run, QByteArray& track, const model::Measure& bar,
                                  bool parity, bool firstBarObject, bool bSection,
                                  ZorviProStyle& style, int drumsInstrument) {
    InstrumentDrums* drums = style.drums();
    if (drums == nullptr)
        return;
    const bool twoBar = drums->isTwoBarGroove();
    const QString& kind = bar.kind;
    // Just the middle bars follow the two-bar alternation; the other kinds have keys without a
    // letter.
    QString suffix = twoBar && kind == u"middle" ? (parity ? "A" : "B") : "";
    if (drumsInstrument == 401 || drumsInstrument == 402) {
        appendClickBar(run, track, bar, drumsInstrument);
        return;
    }
    QString prefix;
    if (drums->hasPreStyle()) {
        prefix = playsPreStyle(run.preStyleSections, run.headChorus(), bSection) ? "p" : "";
    }
    const QString meter = bar.timeSignature;
    if (meter == u"Stop") {
        appendDataBytes(track, drums->stop());
        return;
    }
    const QString last = kind == u"last" ? "last" : "middle";
    QList<Groove> grooves;
    bool fixedFirst = false;
    // Splits the bar into "34" plus "24" or "34". A last bar keeps its ending for the second part:
    // "64" in a two-bar style without prefix plays "34middleA" and then "34last".
    if (meter == u"54" || meter == u"64" || meter == u"12") {
        const QString position = kind == u"last" ? QStringLiteral("middle") : kind;
        const QString s1 = twoBar && (kind == u"middle" || kind == u"last") ? "A" : "";
        const QString second = meter == u"54" ? "24" : "34";
        grooves = {
            {prefix + "34" + position + s1, 1440},
            {prefix + second + last + (twoBar && kind != u"last" ? "B" : ""), meterTicks(second)}};
    } else if (meter == u"74") {
        // Four beats plus three: 1920 and 1440 ticks.
        grooves = {{prefix + "44middle" + (twoBar ? "A" : ""), 1920},
                   {prefix + "34" + last + (twoBar && kind != u"last" ? "B" : ""), 1440}};
    } else if (meter == u"98") {
        // Three groups of 720 ticks, lettered A, B, A in a two-bar style; in a last bar the third
        // is "38last".
        grooves = {{prefix + "38middle" + (twoBar ? "A" : ""), 720},
                   {prefix + "38middle" + (twoBar ? "B" : ""), 720},
                   {prefix + "38" + last + (twoBar && kind != u"last" ? "A" : ""), 720}};
    } else {
        const QString simple = model::simplifiedTimeSignature(meter);
        QString position = kind;
        if (meter == u"44" && style.isSwing() && firstBarObject) {
            // The tune opens on the ride pattern, not on a "first" groove.
            position = QStringLiteral("middle");
            // The letter was chosen for the bar's own kind, so it is set again to match the
            // "middle" key.
            suffix = twoBar ? "A" : "";
            fixedFirst = true;
        }
        grooves = {{prefix + simple + position + suffix, meterTicks(simple)}};
    }
    const PatternTable& table = drums->grooves();
    for (const Groove& groove : grooves) {
        const auto it = table.constFind(groove.key);
        if (it == table.constEnd() || it->isEmpty()) {
            // A groove the table lacks still lets the bar's time pass, so the drums
            // stay in step with the other tracks.
            appendDataBytes(track, silentBar(groove.lengthTicks));
            // No draw is made for a missing groove.
            continue;
        }
        // The fixed opening takes the first pattern without using up a draw.
        const qsizetype index = fixedFirst ? 0 : run.draw() % it->size();
        appendDataBytes(track, it->at(index));
    }
}

}  // namespace engine
