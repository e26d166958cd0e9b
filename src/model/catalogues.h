#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace model {

// The 47 accompaniment style display names by family: "Jazz" (27), "Latin" (8),
// "Pop" (12), each list in its fixed order (the styles' "catalogueOrder" in
// src/styles/data/styles.json, from which the build writes them).
QMap<QString, QStringList> stylesCatalogue();

// The family keys of stylesCatalogue in their listed order: "Jazz", "Latin", "Pop".
QStringList styleFamilies();

// The 61 chord-quality texts of the chart grammar, in the editor's order.
const QStringList& chordQualitiesArray();

// Scale-degree names for number notation, indexed by semitones above the tonic.
const QStringList& majorNumberNotationArray();
const QStringList& minorNumberNotationArray();

// The click-sound instrument ids 900 to 907, in order.
QList<int> clickSounds();

// The localisation key naming a click sound ("CLICK_COWBELL" for 900), empty for
// other ids.
QString clickSoundKey(int id);

// Blanks, en dashes, hyphens and slashes become "_", colons go, then lower case:
// "Cuba: Son Montuno 2–3" gives "cuba_son_montuno_2_3".
QString underscoredStyleName(const QString& styleName);

}  // namespace model
