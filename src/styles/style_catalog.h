#pragma once

#include "engine/instrument.h"
#include "engine/style_registry.h"

#include <QList>
#include <QString>
#include <QVector>

#include <optional>

namespace styles {

// What a style's data file says about one part; unset fields keep the base
// answers of the engine's part classes.
struct PartRecord {
    QString className;
    std::optional<int> defaultInstrument;
    std::optional<QList<int>> allInstruments;  // resolved against the base list
    std::optional<QString> pickupBeat;
    std::optional<QString> volume;
    int volumeChange = 0;  // added to the base volume (hexadecimal text)
    std::optional<QString> stop;
    std::optional<int> nextAvailableInstrument;
    bool embellishHarmoniesDefault = false;
    bool hasPreStyle = false;
    bool isTwoBarGroove = false;
    // What the style's own description promises, for the table checker.
    int expectedKeyCount = 0;
    QStringList expectedKeys;
    int pickupTicks = -1;
    QString tableDescription;
};

// Rows of a pattern table with where each came from: "quoted", "derived:<rule>",
// "own" or "fixture" (a stand-in until the style's own table is written).
struct PatternRow {
    QString table;  // "rhythms", "lines", "groups", "grooves"
    QString key;
    QString provenance;
    QString text;
};

struct StyleRecord {
    QString className;
    QString pack;
    QString name;
    int defaultTempo = 0;
    bool isSwing = false;
    bool layerOnly = false;  // the Bluegrass harmony layer: no catalogue entry
    // Where the parts play their pre-style patterns: "" the head choruses,
    // "aSections" every A section, "headChorusASections" the A sections of the head.
    QString preStyleSections;
    bool drawsBassLines = false;  // bass lines after the first bar drawn at random
    bool doubleTime = false;      // plays 4/4 bars only, each twice as fast
    QString layer;                // class name of the style played over it, or empty
    std::optional<PartRecord> harmony;
    std::optional<PartRecord> bass;
    std::optional<PartRecord> drums;

    // Pack and name joined by "-" ("Jazz-Medium Swing"); empty for the layer.
    QString displayName() const;
};

// The 47 styles and the Bluegrass layer, made once from the catalogue's rows.
const QVector<StyleRecord>& styleRecords();
const StyleRecord* findStyleRecord(const QString& className);

// The pattern rows of a style, in file order; the texts share the constant data.
QVector<PatternRow> patternRows(const QString& className);

// Registers every style of the data under its class name.
void registerStyles(engine::StyleRegistry& registry);
// A registry holding every built-in style, made once.
const engine::StyleRegistry& builtinStyles();

}  // namespace styles
