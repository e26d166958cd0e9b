/*
 * Answers the export's chord-quality and time questions from a parsed resource table, a fixed hash
 * and plain arithmetic. The first quality lookup reads the resource into a hash that later lookups
 * share; the time functions do not depend on it. A quality or time signature that is not found
 * gives null or 0, so callers test the result before using it.
 */
#include "library/musicxml_tables.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include "library/musicxml.h"

namespace library::musicxml {
namespace {

// A row needs exactly five tab-separated cells; the first is the quality, which loadKinds() takes
// as the hash key. A lone "-" leaves a part empty, and a pair or degree with the wrong number of
// pieces is dropped while the rest of the row stays.
std::optional<HarmonyKind> kindOfLine(const QString& line) {
    const QStringList cells = line.split(u'\t');
    if (cells.size() != 5) {
        return std::nullopt;
    }
    HarmonyKind kind;
    kind.value = cells.at(1);
    if (cells.at(2) != u"-") {
        kind.text = cells.at(2);
    }
    if (cells.at(3) != u"-") {
        for (const QString& pair : cells.at(3).split(u',')) {
            const QStringList parts = pair.split(u'=');
            if (parts.size() == 2) {
                kind.attributes.append({parts.at(0), parts.at(1)});
            }
        }
    }
    if (cells.at(4) != u"-") {
        for (const QString& degree : cells.at(4).split(u';')) {
            const QStringList parts = degree.split(u',');
            if (parts.size() == 3) {
                kind.degrees.append({parts.at(0), parts.at(1), parts.at(2)});
            }
        }
    }
    return kind;
}

QHash<QString, HarmonyKind> loadKinds() {
    QHash<QString, HarmonyKind> kinds;
    QFile file(QStringLiteral(":/musicxml/harmony_kinds.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        return kinds;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (std::optional<HarmonyKind> kind = kindOfLine(line)) {
            kinds.insert(line.section(u'\t', 0, 0), *kind);
        }
    }
    return kinds;
}

}  // namespace

const HarmonyKind* harmonyKindOfQuality(const QString& quality) {
    // Loaded once and never changed afterwards, so returned pointers stay valid; a failed load is
    // kept too, as an empty table.
    static const QHash<QString, HarmonyKind> kinds = loadKinds();
    const auto found = kinds.constFind(quality);
    return found == kinds.cend() ? nullptr : &*found;
}

double quartersForTimeSignature(const QString& code) {
    // Quarters are beats times 4 over the beat unit: "78" gives 7 * 4 / 8 = 3.5.
    static const QHash<QString, double> quarters = {
        {QStringLiteral("22"), 4.0}, {QStringLiteral("32"), 6.0}, {QStringLiteral("24"), 2.0},
        {QStringLiteral("34"), 3.0}, {QStringLiteral("44"), 4.0}, {QStringLiteral("54"), 5.0},
        {QStringLiteral("64"), 6.0}, {QStringLiteral("74"), 7.0}, {QStringLiteral("38"), 1.5},
        {QStringLiteral("58"), 2.5}, {QStringLiteral("68"), 3.0}, {QStringLiteral("78"), 3.5},
        {QStringLiteral("98"), 4.5}, {QStringLiteral("12"), 6.0},
    };
    return quarters.value(code, 0.0);
}

double beatLengthOfCode(int code) {
    if (code > 100) {
        // The integer division drops the last digit first: 152 becomes 15, then 1.5.
        return static_cast<double>(code / 10) / 10.0;
    }
    if (code > 10) {
        return static_cast<double>(code) / 10.0;
    }
    return static_cast<double>(code);
}

}  // namespace library::musicxml
