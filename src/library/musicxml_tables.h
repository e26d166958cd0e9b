#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The chord-quality table of the MusicXML export (resources/musicxml/harmony_kinds.tsv).
namespace library::musicxml {

struct HarmonyDegree {
    QString value;
    QString alter;
    QString type;  // "add", "alter" or "subtract"
};

// How one chart quality is written: the kind's value, its text attribute (none when
// the kind needs none), further attributes and the degrees in written order.
struct HarmonyKind {
    QString value;
    std::optional<QString> text;
    QList<QPair<QString, QString>> attributes;
    QList<HarmonyDegree> degrees;
};

// The table's row of a chart quality; null for a quality outside it.
const HarmonyKind* harmonyKindOfQuality(const QString& quality);

}  // namespace library::musicxml
