#include "ui/chords/strip_bars.h"

#include "ui/chords/strip_host.h"

namespace ui::chords {

QList<model::Measure> announcedBars(const foundation::Notification& notification) {
    const QVariant value =
        notification.userInfo.value(QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION"));
    return value.canConvert<QList<model::Measure>>() ? value.value<QList<model::Measure>>()
                                                     : QList<model::Measure>{};
}

QList<model::Chord> keptChords(const model::Measure& bar, BassNotes bass) {
    QList<model::Chord> kept;
    model::Chord previous;
    for (const model::Chord& chord : bar.chords) {
        const bool repeats = bass == BassNotes::Compared
                                 ? chord.isEqualToChord(previous)
                                 : chord.isEqualToChordIgnoreInversion(previous);
        if (!repeats) {
            kept.append(chord);
            previous = chord;
        }
    }
    return kept;
}

qint64 barOnTheWholeSongsOutro(qint64 bar, qsizetype barCount, const StripHost& host) {
    const int outro = host.outroStartMeasureNumber();
    if (outro == 0 || static_cast<quint64>(bar) < static_cast<quint64>(outro))
        return bar;
    const qint64 lastOne = host.stopMeasureNumber() == 0 ? 1 : 0;
    return bar - host.chorusBarCount() + barCount - lastOne;
}

std::optional<qint64> shownBarIndex(const QVariantMap& userInfo, qsizetype barCount, bool held,
                                    const StripHost& host) {
    bool ok = false;
    qint64 bar = userInfo.value(QStringLiteral("ZVB_BAR_NUMBER")).toLongLong(&ok);
    const auto inRange = [barCount](qint64 b) {
        return static_cast<quint64>(b) < static_cast<quint64>(barCount);
    };
    if (!ok || !inRange(bar))
        return std::nullopt;
    if (held) {
        bar = barOnTheWholeSongsOutro(bar, barCount, host);
        if (!inRange(bar))
            return std::nullopt;
    }
    return bar;
}

}  // namespace ui::chords
