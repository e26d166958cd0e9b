/*
 * Maps the rows picked in the chord browsers to table keys, and the table entries to the choices
 * shown. Row numbers are indexes into the root and quality lists here, so reordering a list
 * changes what a row means. Quality row 0 is plain major: it is "maj" as a quality key but adds
 * nothing to a chord key. The fretted and piano lookups both build their keys this way and gather
 * matches through chordAlternatives().
 */
#include "ui/chords/chord_browser_choices.h"

#include "chords/chord_diagram.h"
#include "model/catalogues.h"
#include "model/platform_text.h"
#include "model/text_helpers.h"

namespace ui::chords {
namespace {

const QString kMajor = QStringLiteral("maj");

}  // namespace

const QStringList& diagramBrowserRoots() {
    // Sharp and flat spellings have rows of their own, so C# is row 1 and Db row 2.
    static const QStringList roots = {"C",  "C#", "Db", "D",  "D#", "Eb", "E",  "F", "F#",
                                      "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B"};
    return roots;
}

const QStringList& chordScaleBrowserRoots() {
    // Added at the end so that rows 0 to 16 mean the same root in both lists.
    static const QStringList roots = diagramBrowserRoots() + QStringList{QStringLiteral("Cb")};
    return roots;
}

const QStringList& browserQualities() {
    // The leading "maj" shifts the rest: row n is entry n - 1 of the model's array.
    static const QStringList qualities = QStringList{kMajor} + model::chordQualitiesArray();
    return qualities;
}

// For display only, as the result no longer matches table keys: "h7" becomes "ø7" and "69" becomes
// "6/9".
QString qualityRowTitle(const QString& quality) {
    QString title = quality;
    title.replace(QLatin1Char('h'), QChar(0x00F8));
    title.replace(QLatin1Char('^'), QChar(0x2206));
    title.replace(QStringLiteral("69"), QStringLiteral("6/9"));
    return title;
}

QString browserQualityKey(int qualityRow) {
    // A negative row, such as no selection, counts as major too.
    if (qualityRow <= 0)
        return kMajor;
    return model::chordDiagramNormalizedQuality(browserQualities().value(qualityRow));
}

QString browserChordKey(int rootRow, int qualityRow) {
    QString key = model::chordDiagramNormalizedRoot(diagramBrowserRoots().value(rootRow));
    if (qualityRow > 0)
        key += browserQualityKey(qualityRow);
    return key;
}

QStringList chordAlternatives(const QMap<QString, QStringList>& source, const QString& chordKey) {
    QStringList plain;
    QStringList slashForms;
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        const QString& key = it.key();
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        // The whole part before the slash must match, so "C" takes "C/E" but not "C7".
        if ((slash < 0 ? key : key.left(slash)) != chordKey)
            continue;
        if (slash < 0) {
            plain = it.value();
            continue;
        }
        // Keeps the slash: with "C" holding {a} and "C/E" holding {b}, the result for "C" is {a,
        // b/E}. Plain choices come first whatever the map order.
        const QString bass = key.mid(slash);
        for (const QString& choice : it.value())
            slashForms.append(choice + bass);
    }
    return plain + slashForms;
}

QStringList frettedBrowserChoices(const ::chords::FrettedChordTable& table, int rootRow,
                                  int qualityRow) {
    // Two lookups: the quality picks a map, then the chord key picks its entries. An unknown
    // quality gives an empty list.
    return chordAlternatives(table.value(browserQualityKey(qualityRow)),
                             browserChordKey(rootRow, qualityRow));
}

bool chordChoicesArrayContainsOctavedChord(const QStringList& choices, const QString& candidate) {
    const QStringList keys = candidate.split(QLatin1Char('-'));
    for (const QString& choice : choices) {
        const QStringList other = choice.split(QLatin1Char('-'));
        if (other.size() != keys.size())
            continue;
        bool same = true;
        // Keys are compared place by place modulo 14, so "14-18-21" matches "0-4-7". Order and
        // count matter: "4-0" does not match "0-4".
        for (qsizetype i = 0; i < keys.size() && same; ++i)
            same = model::integerValue(keys[i]) % 14 == model::integerValue(other[i]) % 14;
        if (same)
            return true;
    }
    return false;
}

QStringList pianoBrowserChoices(const ::chords::PianoChordTable& table, int rootRow, int qualityRow,
                                bool twoHands) {
    const QStringList all = chordAlternatives(table, browserChordKey(rootRow, qualityRow));
    QStringList kept;
    // Of choices equal modulo 14 the first one stays, so the table's order decides which is shown.
    for (const QString& choice : all)
        if (!chordChoicesArrayContainsOctavedChord(kept, choice))
            kept.append(choice);
    return twoHands ? kept : ::chords::sortPianoChoices(kept);
}

QString browserDiagramName(const QString& root, const QString& quality, const QString& bass) {
    QString name = root + (quality == kMajor ? QString() : quality);
    name.replace(QLatin1Char('^'), QChar(0x2206));
    name.replace(QLatin1Char('h'), QChar(0x00F8));
    // Added after the replacements, so they do not touch the bass name.
    if (!bass.isEmpty())
        name += QLatin1Char('/') + model::chordDiagrmInversionNormalizedToRoot(bass, root);
    return name;
}

QMap<QString, QStringList> chordsForScale(const ::chords::ChordScaleTables& tables) {
    QMap<QString, QStringList> inverse;
    const QStringList qualities = tables.offeredQualityKeys();
    for (const QString& scale : tables.scaleNames()) {
        QStringList offering;
        for (const QString& quality : qualities)
            if (tables.scaleNamesForChord(quality).contains(scale))
                offering.append(quality);
        // A scale that no quality offers still gets an entry, with an empty list.
        inverse.insert(scale, offering);
    }
    return inverse;
}

}  // namespace ui::chords
