#pragma once

#include "engine/harmony_pass.h"

namespace engine {

// Chooses, transposes and appends the bass line of one chord.
class BassLines {
public:
    BassLines(MidiGenerator& generator, ZorviProStyle& style) : m_gen(generator), m_style(style) {}

    // Fails ("PLAYER_MISSING_BASS_LINE_ERROR") when the table holds no line for
    // the chord under its key, the "root" key of its code or their two-bar forms.
    foundation::Status append(QByteArray& track, const model::Chord& chord,
                              const QString& genericQuality, const HarmonyState& state);

    // The group whose list holds the quality; the quality itself when none does.
    static QString genericBassQuality(const QString& quality, const PatternTable& groups);
    // A line written for C moved to `root` within the bass register; empty when
    // either text is empty.
    QString transposeBassBytes(const QString& line, const QString& root) const;

private:
    QStringList linesFor(const QString& prefix, const QString& code, const QString& group,
                         const QString& suffix, QString& keyTried) const;

    MidiGenerator& m_gen;
    ZorviProStyle& m_style;
    QHash<QString, QString> m_groupOfQuality;  // filled on first use
};

}  // namespace engine
