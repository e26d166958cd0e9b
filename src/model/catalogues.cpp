/*
 * Serves fixed lists and name conversions for styles, chord qualities, scale degrees and click
 * sounds. Style data comes from one table of rows, read afresh on each call, while the text arrays
 * are split once and then shared by reference.
 */
#include "model/catalogues.h"

#include "model/detail/style_catalogue_rows.h"

namespace model {

QMap<QString, QStringList> stylesCatalogue() {
    QMap<QString, QStringList> catalogue;
    for (const detail::StyleFamilyRow& row : detail::kStyleFamilyRows) {
        // Creates the family's list on first use; names are appended in row order.
        QStringList& names = catalogue[QString::fromUtf16(row.family)];
        for (const char16_t* name : row.names) {
            names << QString::fromUtf16(name);
        }
    }
    return catalogue;
}

// Read from the rows because the map above iterates its keys in sorted order, not in listed order.
QStringList styleFamilies() {
    QStringList families;
    for (const detail::StyleFamilyRow& row : detail::kStyleFamilyRows) {
        families << QString::fromUtf16(row.family);
    }
    return families;
}

const QStringList& chordQualitiesArray() {
    static const QStringList kQualities =
        QStringLiteral(
            "5 2 add9 + o h sus ^ - ^7 -7 7 7sus h7 o7 ^9 ^13 6 69 ^7#11 ^9#11 ^7#5 -6 -69 -^7 "
            "-^9 -9 -11 -7b5 h9 -b6 -#5 9 7b9 7#9 7#11 7b5 7#5 9#11 9b5 9#5 7b13 7#9#5 7#9b5 "
            "7#9#11 7b9#11 7b9b5 7b9#5 7b9#9 7b9b13 7alt 13 13#11 13b9 13#9 7b9sus 7susadd3 9sus "
            "13sus 7b13sus 11")
            .split(u' ');
    return kQualities;
}

const QStringList& majorNumberNotationArray() {
    static const QStringList kDegrees = QStringLiteral("1 b2 2 b3 3 4 #4 5 b6 6 b7 7").split(u' ');
    return kDegrees;
}

// Differs from the major list only at index 6, "b5" instead of "#4".
const QStringList& minorNumberNotationArray() {
    static const QStringList kDegrees = QStringLiteral("1 b2 2 b3 3 4 b5 5 b6 6 b7 7").split(u' ');
    return kDegrees;
}

QList<int> clickSounds() {
    return {900, 901, 902, 903, 904, 905, 906, 907};
}

QString clickSoundKey(int id) {
    static const char* const kKeys[] = {
        "CLICK_COWBELL", "CLICK_RIM",       "CLICK_HI_HAT",    "CLICK_CLAVE",
        "CLICK_ANALOG",  "CLICK_DIGITAL_1", "CLICK_DIGITAL_2", "CLICK_DRUMSTICKS",
    };
    // Guards the index below: 900 maps to 0 and 907 to 7, the last key. A new id needs this range,
    // the keys and clickSounds changed together.
    if (id < 900 || id > 907) {
        return {};
    }
    return QLatin1String(kKeys[id - 900]);
}

QString underscoredStyleName(const QString& styleName) {
    QString name = styleName;
    for (const QChar c : {QChar(u' '), QChar(u'\u2013'), QChar(u'-'), QChar(u'/')}) {
        // Replaces character by character without merging, so "A - B" ends as "a___b".
        name.replace(c, u'_');
    }
    name.remove(u':');
    return name.toLower();
}

}  // namespace model
