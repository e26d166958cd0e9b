/*
 * Answers which scales go with a chart chord, and spells chord and scales as lists of grades.
 * fromPlists turns three property lists into three maps, and after that the lookups only read
 * them. A lookup goes from the chord to its quality key, from the key to the scale names and the
 * chord's structure, and from each name to that scale's structure. Structures stay joined texts in
 * the maps and are split into grades when scalesForChord builds its result.
 */
#include "chords/chord_scale_tables.h"

#include "chords/chord_diagram_tables.h"
#include "model/chord_spelling.h"
#include "model/platform_text.h"
#include "model/text_helpers.h"

namespace chords {

namespace {

// An invalid value converts to an empty map, which is how an unreadable resource ends as an empty
// table. The type is tested instead of relying on toString(), because QVariant would also turn a
// number into text and file it.
QMap<QString, QString> textTable(const QVariant& plist) {
    QMap<QString, QString> table;
    const QVariantMap map = plist.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString) {
            table.insert(it.key(), it.value().toString());
        }
    }
    return table;
}

// Items that are not strings are dropped one by one, but the key is kept even when no name
// remains. Such a key still shows in offeredQualityKeys(), while scalesForChord() gives nothing
// for it.
QMap<QString, QStringList> listTable(const QVariant& plist) {
    QMap<QString, QStringList> table;
    const QVariantMap map = plist.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantList) {
            continue;
        }
        QStringList names;
        for (const QVariant& item : it.value().toList()) {
            if (item.typeId() == QMetaType::QString) {
                names.append(item.toString());
            }
        }
        table.insert(it.key(), names);
    }
    return table;
}

// Splits "1-2-b3" into "1", "2", "b3"; a doubled or trailing "-" adds no empty grade.
QStringList gradesOf(const QString& structure) {
    return structure.isEmpty() ? QStringList() : structure.split(u'-', Qt::SkipEmptyParts);
}

}  // namespace

int indexOfGrade(const QString& grade) {
    QString number = grade;
    number.remove(u'b').remove(u'#');
    return static_cast<int>(model::integerValue(number));
}

int accidentalsForGrade(const QString& grade) {
    // The double signs must be tested before the single ones: "bb7" also starts with "b" and would
    // otherwise count as -1.
    if (grade.startsWith(QLatin1String("bb"))) {
        return -2;
    }
    if (grade.startsWith(u'b')) {
        return -1;
    }
    if (grade.startsWith(QLatin1String("##"))) {
        return 2;
    }
    return grade.startsWith(u'#') ? 1 : 0;
}

const ChordScaleTables& ChordScaleTables::shared() {
    // A function-local static is initialised once, and threads arriving meanwhile wait for it. All
    // three resources are read in that first call.
    static const ChordScaleTables tables =
        fromPlists(chordTableResource(QStringLiteral("ChordStructures")),
                   chordTableResource(QStringLiteral("ScaleStructures")),
                   chordTableResource(QStringLiteral("ScalesForChord")));
    return tables;
}

ChordScaleTables ChordScaleTables::fromPlists(const QVariant& chordStructures,
                                              const QVariant& scaleStructures,
                                              const QVariant& scalesForChord) {
    ChordScaleTables tables;
    tables.m_chordStructures = textTable(chordStructures);
    tables.m_scaleStructures = textTable(scaleStructures);
    tables.m_scalesForChord = listTable(scalesForChord);
    return tables;
}

QString ChordScaleTables::qualityKey(const model::Chord& chord) {
    // Either field can mark a no-chord, so both are tested before the quality is normalised.
    if (chord.quality == QLatin1String("n") || chord.root == QLatin1String("n")) {
        return {};
    }
    // A quality as musicians spell it ("m7", "maj7") is looked up as the chart's own.
    const QString key = model::chordScalesNormalizedQuality(
        model::chartQualityOf(chord.quality).value_or(chord.quality));
    // A quality that normalises to nothing becomes "maj", which leaves the empty key to mean a
    // no-chord and nothing else.
    return key.isEmpty() ? QStringLiteral("maj") : key;
}

std::optional<ChordScales> ChordScaleTables::scalesForChord(const model::Chord& chord) const {
    const QString key = qualityKey(chord);
    const QStringList names = scaleNamesForChord(key);
    // The key is tested as well as the names, so a no-chord gets no scales even if a table held an
    // entry under the empty key.
    if (key.isEmpty() || names.isEmpty()) {
        return std::nullopt;
    }
    ChordScales result;
    result.qualityKey = key;
    // A key missing from the chord structures leaves the chord's grades empty; its scales are
    // still offered.
    result.chordGrades = gradesOf(chordStructure(key));
    result.scales.reserve(names.size());
    for (const QString& name : names) {
        result.scales.append(OfferedScale{name, gradesOf(scaleStructure(name))});
    }
    return result;
}

QString ChordScaleTables::chordStructure(const QString& qualityKey) const {
    return m_chordStructures.value(qualityKey);
}

QString ChordScaleTables::scaleStructure(const QString& scaleName) const {
    return m_scaleStructures.value(scaleName);
}

QStringList ChordScaleTables::scaleNamesForChord(const QString& qualityKey) const {
    return m_scalesForChord.value(qualityKey);
}

// QMap returns its keys sorted, so this list and the two below are in key order, not in the order
// of the property list.
QStringList ChordScaleTables::scaleNames() const {
    return m_scaleStructures.keys();
}

QStringList ChordScaleTables::chordQualityKeys() const {
    return m_chordStructures.keys();
}

QStringList ChordScaleTables::offeredQualityKeys() const {
    return m_scalesForChord.keys();
}

int scaleChoiceIndex(qsizetype count, std::optional<qint64> stored) {
    // The range is tested in 64 bits before narrowing, so a huge stored number cannot wrap into a
    // valid index. With three scales, 2 stays 2, while 3 and -1 give 0. A count of 0 also gives 0,
    // so the caller must know there is a scale before indexing with it.
    if (stored && *stored >= 0 && *stored < count) {
        return static_cast<int>(*stored);
    }
    return 0;
}

}  // namespace chords
