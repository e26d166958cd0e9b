#pragma once

#include "engine/harmony_pass.h"

namespace engine {

// Chooses, transposes and appends the bass line of one chord.
class BassLines {
public:
    BassLines(GenerationRun& run, ZorviProStyle& style) : m_run(run), m_style(style) {}

    // Fails ("PLAYER_MISSING_BASS_LINE_ERROR") when the table holds no line for
    // the chord under its key, the "root" key of its code or their two-bar forms.
    foundation::Status append(QByteArray& track, const model::Chord& chord,
                              const QString& genericQuality, const HarmonyState& state);

    // The group whose list holds the quality; the quality itself when none does.
    static QString genericBassQuality(const QString& quality, const PatternTable& groups);
    // Appends the bytes of a line written for C, moved to `root` within the bass
    // register; false (nothing appended) when either text is empty or no octave fits.
    bool appendTransposed(QByteArray& track, QStringView line, const QString& root) const;

private:
    QStringList linesFor(const QString& prefix, const QString& code, const QString& group,
                         const QString& suffix, QString& keyTried) const;

    GenerationRun& m_run;
    ZorviProStyle& m_style;
    // Semitones (-5..6) from C to a root, in the song's key; the last answer is kept.
    int shiftFor(const QString& root) const;

    QHash<QString, QString> m_groupOfQuality;  // filled on first use
    mutable QString m_cachedRoot;
    mutable int m_cachedShift = 0;
};

}  // namespace engine
