#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <array>

namespace engine {

// One voicing: its notes as numbers (semitone above C + 12 x octave digit: "CC4" = 48),
// lowest first, for a C root. The tables hold thousands, so the text is spelled on
// demand rather than kept.
struct Voicing {
    std::array<int, 5> notes{};
    int noteCount = 0;

    int bottom() const { return notes[0]; }
    int top() const { return notes[static_cast<size_t>(noteCount - 1)]; }
    // As the tables write it ("EE3-Bb3-CC4-EE4-GG4"); "???" for a note that is no
    // voicing note.
    QString text() const;
};

// Generic chord quality -> voicings, already spread over the octaves.
using VoicingTable = QHash<QString, QVector<Voicing>>;

// The four voicing tables, parsed once from the embedded data and spread over
// the octaves (piano: two down to two up; guitar: one down to two up).
class Voicings {
public:
    static const VoicingTable& pianoVoicings();
    static const VoicingTable& embellishedPianoVoicings();
    static const VoicingTable& guitarVoicings();
    static const VoicingTable& embellishedGuitarVoicings();

    // The base voicing texts of a table as written ("piano", "embellishedPiano",
    // "guitar", "embellishedGuitar"), for the table checker.
    static QHash<QString, QStringList> baseTable(const QString& name);

    static QHash<QString, QStringList> extrapolatePianoVoicingsToAllOctaves(
        const QHash<QString, QStringList>& table);
    static QHash<QString, QStringList> extrapolateGuitarVoicingsToAllOctaves(
        const QHash<QString, QStringList>& table);

    // Parses "CC4" -> 48, "Bb3" -> 46; -1 when the name is not a voicing note.
    static int noteNumber(QStringView name);
    static Voicing parse(const QString& text);
};

}  // namespace engine
