#pragma once

#include <QString>
#include <QStringView>

namespace model::detail {

// The shared text of a note name ("C", "F#", "Bb"); other texts are copied.
QString internedNote(QStringView note);
// The shared one-character text of a printable ASCII character; others are new texts.
QString internedCharacter(QChar c);
// The shared text of a chord quality of the chart grammar or "n"; others are copied.
QString internedQuality(QStringView quality);

}  // namespace model::detail
