/*
 * Turns a chord name into label text, giving null for null and "N.C." for a name or slash-chord
 * front ending in "n" but not "min".
 */
#include "ui/chords/diagram_label.h"

namespace ui::chords {

QString diagramLabel(const QString& chordName, bool useMForMinor) {
    if (chordName.isNull()) {
        return {};
    }
    const qsizetype slash = chordName.indexOf(u'/');
    const QString first = slash < 0 ? chordName : chordName.left(slash);
    const bool firstIsMinor = first.endsWith(QStringLiteral("min"));
    QString label = chordName;
    if (slash >= 0 && first.endsWith(u'n') && !firstIsMinor) {
        label = QStringLiteral("N.C.");
    } else if (chordName.endsWith(u'n') && !firstIsMinor) {
        label = QStringLiteral("N.C.");
    }
    if (useMForMinor && label.contains(u'-')) {
        label.replace(u'-', u'm');
    }
    // Done after the slash search, so the slash added here is never taken for a bass note: "C69"
    // becomes "C6/9 ".
    label.replace(QStringLiteral("69"), QStringLiteral("6/9 "));
    return label;
}

}  // namespace ui::chords
