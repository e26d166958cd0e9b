/*
 * Builds the chord tables from property lists in the application's resources and keeps one shared
 * copy of each. Fretted lists are taken over as they stand, while piano lists hold start keys and
 * step forms that are expanded into full key codes here. Each shared table is built on the first
 * call of its accessor and lives until the program ends. A resource that cannot be read leaves its
 * table empty, so lookups find no chord instead of failing.
 */
#include "chords/chord_diagram_tables.h"

#include <QFile>

#include "chords/chord_diagram.h"
#include "foundation/log.h"
#include "foundation/property_list.h"
#include "model/platform_text.h"

namespace chords {

QVariant chordTableResource(const QString& name) {
    QFile file(QStringLiteral(":/chords/%1.plist").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        foundation::log("chord table %@ is missing", name);
        return {};
    }
    auto plist = foundation::PropertyList::read(file.readAll());
    if (!plist) {
        foundation::log("chord table %@ is unreadable", name);
        return {};
    }
    return *plist;
}

namespace {

// Items that are not strings are dropped, so indexes into the result count the kept texts only.
QStringList textsOf(const QVariant& value) {
    QStringList texts;
    if (value.typeId() != QMetaType::QVariantList) {
        return texts;
    }
    for (const QVariant& item : value.toList()) {
        if (item.typeId() == QMetaType::QString) {
            texts.append(item.toString());
        }
    }
    return texts;
}

QString twoHandsKey(const QString& root, const QString& quality, const QStringList& starts) {
    QString key = quality;
    const qsizetype slash = quality.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        // The bass is named after the first key of the last start text. For root "C", quality
        // "maj/3" and last start "4-18", position 4 is "E", the key becomes "maj/E", and removing
        // "maj" leaves "C/E".
        const QString firstStart =
            starts.isEmpty() ? QString() : starts.last().split(QLatin1Char('-')).first();
        const int position = static_cast<int>(model::integerValue(firstStart));
        key = quality.left(slash) + QLatin1Char('/') + nameOfNoteInPosition(position);
    }
    if (key.startsWith(QLatin1String("maj"))) {
        key.remove(QStringLiteral("maj"));
    }
    return root + key;
}

void addPianoQuality(PianoChordTable& table, const QString& quality, const QVariantMap& entry,
                     bool twoHands) {
    const QStringList forms = textsOf(entry.value(QStringLiteral("forms")));
    // Every key of the entry besides "forms" is a root, and its value lists the start keys for
    // that root.
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        if (it.key() == QLatin1String("forms")) {
            continue;
        }
        const QStringList starts = textsOf(it.value());
        QStringList codes;
        // Start n belongs to form n, and the shorter list sets the limit. Start "0" with form
        // "4-3" gives "0-4-8", since the step up from 4 goes to 6.
        for (qsizetype n = 0; n < starts.size() && n < forms.size(); ++n) {
            if (!twoHands) {
                codes.append(expandPianoForm(starts[n], forms[n]));
                continue;
            }
            // A two-hands start text may hold several start keys that share one form: "0-14" with
            // "4-3" gives the two codes "0-4-8" and "14-18-22".
            for (const QString& start : starts[n].split(QLatin1Char('-'))) {
                codes.append(expandPianoForm(start, forms[n]));
            }
        }
        const QString key =
            twoHands ? twoHandsKey(it.key(), quality, starts)
                     : it.key() + (quality == QLatin1String("maj") ? QString() : quality);
        table.insert(key, codes);
    }
}

}  // namespace

FrettedChordTable ChordDiagramTables::frettedTableFromPlist(const QVariant& plist) {
    FrettedChordTable table;
    const QVariantMap qualities = plist.toMap();
    for (auto quality = qualities.cbegin(); quality != qualities.cend(); ++quality) {
        if (quality.value().typeId() != QMetaType::QVariantMap) {
            continue;
        }
        // Creates the inner table even when the quality lists no chords, so frettedChoices then
        // answers with an empty list rather than nothing.
        QMap<QString, QStringList>& inner = table[quality.key()];
        const QVariantMap chords = quality.value().toMap();
        for (auto chord = chords.cbegin(); chord != chords.cend(); ++chord) {
            inner.insert(chord.key(), textsOf(chord.value()));
        }
    }
    return table;
}

PianoChordTable ChordDiagramTables::pianoTableFromPlist(const QVariant& plist, bool twoHands) {
    PianoChordTable table;
    const QVariantMap qualities = plist.toMap();
    for (auto quality = qualities.cbegin(); quality != qualities.cend(); ++quality) {
        const QVariantMap entry = quality.value().toMap();
        // A value that is not a map converts to an empty one, so it is passed over here as well.
        if (entry.contains(QStringLiteral("forms"))) {
            addPianoQuality(table, quality.key(), entry, twoHands);
        }
    }
    return table;
}

const FrettedChordTable& ChordDiagramTables::guitarChords() {
    // Initialising a local static is thread-safe and happens once, so a failed load is not tried
    // again.
    static const FrettedChordTable table =
        frettedTableFromPlist(chordTableResource(QStringLiteral("GuitarChords")));
    return table;
}

const FrettedChordTable& ChordDiagramTables::ukuleleChords() {
    static const FrettedChordTable table =
        frettedTableFromPlist(chordTableResource(QStringLiteral("UkuleleChords")));
    return table;
}

const PianoChordTable& ChordDiagramTables::pianoOneHandChords() {
    static const PianoChordTable table =
        pianoTableFromPlist(chordTableResource(QStringLiteral("PianoChordsOneHand")), false);
    return table;
}

const PianoChordTable& ChordDiagramTables::pianoTwoHandsChords() {
    static const PianoChordTable table =
        pianoTableFromPlist(chordTableResource(QStringLiteral("PianoChordsTwoHands")), true);
    return table;
}

}  // namespace chords
