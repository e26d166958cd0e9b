/*
 * Reads the table of drum kits from the application's resources on the first lookup and keeps it
 * for the rest of the run. An entry starts from the standard kit, has its program, notes and
 * velocity scales laid over that, and is stored under its key and, when it has one, its name. If
 * the resource cannot be read the table stays empty, and a lookup then gives the standard kit.
 */
#include "audio/drum_kits.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace audio {
namespace {

constexpr uint8_t kWrittenRide = 60;
constexpr uint8_t kRideCymbal = 51;

QHash<QString, DrumKit> readTable() {
    QHash<QString, DrumKit> out;
    QFile file(QStringLiteral(":/audio/drum_kits.json"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject styles =
        QJsonDocument::fromJson(file.readAll()).object().value(u"styles").toObject();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        DrumKit kit = DrumKit::standard();
        // standard() has already moved this note to the ride; it goes back to itself here, so that
        // only the entry's own notes decide where it plays.
        kit.notes[kWrittenRide] = kWrittenRide;
        kit.program = uint8_t(std::clamp(entry.value(u"kit").toInt(), 0, 127));
        const QJsonObject notes = entry.value(u"notes").toObject();
        for (auto n = notes.begin(); n != notes.end(); ++n) {
            bool ok = false;
            const int written = n.key().toInt(&ok);
            // A value that is no integer becomes -1 and fails the range check, so the note keeps
            // its default.
            const int played = n.value().toInt(-1);
            if (ok && written >= 0 && written < 128 && played >= 0 && played < 128)
                kit.notes[size_t(written)] = uint8_t(played);
        }
        const QJsonObject velocity = entry.value(u"velocity").toObject();
        for (auto v = velocity.begin(); v != velocity.end(); ++v) {
            bool ok = false;
            const int written = v.key().toInt(&ok);
            const double scale = v.value().toDouble(1.0);
            // The upper limit of 2.0 becomes 200, which still fits the uint8_t.
            if (ok && written >= 0 && written < 128 && scale >= 0.0 && scale <= 2.0)
                kit.velocityPercent[size_t(written)] = uint8_t(std::lround(scale * 100.0));
        }
        out.insert(it.key(), kit);
        if (const QString name = entry.value(u"name").toString(); !name.isEmpty())
            out.insert(name, kit);
    }
    return out;
}

}  // namespace

DrumKit DrumKit::standard() {
    DrumKit kit;
    std::iota(kit.notes.begin(), kit.notes.end(), uint8_t(0));
    kit.velocityPercent.fill(100);
    kit.notes[kWrittenRide] = kRideCymbal;
    return kit;
}

uint8_t DrumKit::velocity(uint8_t written, uint8_t velocity) const {
    // Adding 50 rounds to the nearest: 101 at 85 percent is 8585, plus 50 and divided by 100 gives
    // 86. A velocity of 1 at 30 percent comes to 0 and is raised to 1, so a quiet note-on does not
    // turn into a note-off.
    const int scaled = (int(velocity) * velocityPercent[written & 0x7F] + 50) / 100;
    return velocity == 0 ? 0 : uint8_t(std::clamp(scaled, 1, 127));
}

DrumKit drumKitFor(const QString& style) {
    static const QHash<QString, DrumKit> table = readTable();
    return table.value(style, DrumKit::standard());
}

}  // namespace audio
