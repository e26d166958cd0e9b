/*
 * Finds the dB trims of a style's parts for a sound bank and turns them into channel gains.
 * styleMixTrims() reduces the bank path to a base name, reads that bank's JSON from the Qt
 * resources on first use, and keeps the table in a map shared by all callers. applyStyleMix() is a
 * separate step that converts the trims and sets them on the audio system.
 */
#include "audio/style_mix.h"

#include "audio/audio_system.h"
#include "audio/gm_map.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <mutex>

namespace audio {
namespace {

// Channels count from 0 here, so 0 is MIDI channel 1 and 7 is channel 8.
constexpr int kHarmonyChannel = 0;
constexpr int kBassChannel = 1;
constexpr int kLayerChannel = 7;  // the Bluegrass harmony layer plays as the drum part

using StyleTrims = QHash<QString, PartTrims>;

constexpr float kMaxTrimDb = 18.0f;

// One bank's table, keyed by class name and by display name.
StyleTrims readTable(const QString& bankBaseName) {
    StyleTrims out;
    QFile file(QStringLiteral(":/audio/style_mix/%1.json").arg(bankBaseName));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject styles =
        QJsonDocument::fromJson(file.readAll()).object().value(u"styles").toObject();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        // A missing or non-numeric part reads as 0 dB, which is a gain of 1.
        const PartTrims trims{float(entry.value(u"harmony").toDouble()),
                              float(entry.value(u"bass").toDouble()),
                              float(entry.value(u"drums").toDouble())};
        out.insert(it.key(), trims);
        if (const QString name = entry.value(u"name").toString(); !name.isEmpty())
            out.insert(name, trims);
    }
    return out;
}

// 6 dB gives about 2; anything above 18 dB stops at about 7.94, while cuts have no limit.
float gainOfDb(float db) {
    // The table levels the styles against each other, raising the quiet ones; the
    // sound test holds every style's mix under clipping.
    return std::pow(10.0f, std::min(db, kMaxTrimDb) / 20.0f);
}

}  // namespace

PartTrims styleMixTrims(const QString& bankPath, const QString& style) {
    static std::mutex lock;
    static QHash<QString, StyleTrims> tables;
    const QFileInfo info(bankPath);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the path as given supplies
    // the name then.
    const QString bank = QFileInfo(canonical.isEmpty() ? bankPath : canonical).completeBaseName();
    std::lock_guard guard(lock);
    auto table = tables.find(bank);
    if (table == tables.end())
        table = tables.insert(bank, readTable(bank));
    return table->value(style);
}

void applyStyleMix(AudioSystem& system, const PartTrims& trims) {
    system.setChannelTrim(kHarmonyChannel, gainOfDb(trims.harmonyDb));
    system.setChannelTrim(kBassChannel, gainOfDb(trims.bassDb));
    system.setChannelTrim(kLayerChannel, gainOfDb(trims.drumsDb));
    system.setChannelTrim(kDrumChannel, gainOfDb(trims.drumsDb));
}

}  // namespace audio
