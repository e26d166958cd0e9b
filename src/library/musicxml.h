#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

#include "foundation/result.h"
#include "model/song.h"

// The MusicXML export: a song's chart, in the key it is shown in, as a MusicXML 4.0
// partwise score of chord symbols over rhythm slashes, one measure per bar as written
// (repeats and jumps are not unfolded; a bar without a chord is a measure rest).
namespace library::musicxml {

// Divisions per quarter note.
inline constexpr int kDivisions = 768;

struct ExportOptions {
    QString softwareVersion;  // written as "Zorvi Pro VERSION"
    QDate encodingDate;       // today when null
};

// The score of `song` moved up by `keyDifference` semitones (0..11). Fails with
// "MUSICXML_EMPTY_CHART" for a chart without bars, the parse error's key when the chart
// does not parse, and "MUSICXML_NO_TEMPLATE" without the template resource.
foundation::Result<QByteArray> xmlDataFromSong(const model::Song& song, int keyDifference,
                                               const ExportOptions& options = {});

// Quarter notes per bar of a time-signature code ("44" 4, "78" 3.5, "12" 6); 0 for a
// code outside the fourteen.
double quartersForTimeSignature(const QString& code);
// Beats of a beat code of the bar check (4 -> 4, 15 -> 1.5, 152 -> 1.5).
double beatLengthOfCode(int code);

}  // namespace library::musicxml
