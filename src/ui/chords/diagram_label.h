#pragma once

#include <QString>

namespace ui::chords {

// The label a diagram panel shows for a chord name: "N.C." for a no-chord ("n", "Cn/E";
// a first part ending in "min" is a minor chord, not a no-chord), "-" as "m" when
// `useMForMinor`, and "69" as "6/9 " (with its trailing blank). A null name gives a
// null label (nothing drawn).
QString diagramLabel(const QString& chordName, bool useMForMinor);

}  // namespace ui::chords
