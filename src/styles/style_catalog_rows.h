#pragma once

#include <span>

// The style catalogue as constant rows, written at build time from data/styles.json by
// tools/catalog/style_catalog_rows.py, so a start reads no JSON. The texts are UTF-16,
// so the records share them without a copy. Only the catalogue reader
// (style_catalog.cpp) turns them into records.
namespace styles::catalog {

struct OptionalInt {
    bool present = false;
    int value = 0;
};

// How a part's "allInstruments" is given: a list, or a list before or after the base.
enum class InstrumentsForm : unsigned char { kNone, kList, kThenBase, kBaseThen };

struct PartRow {
    bool present = false;  // false: the style has no such part
    const char16_t* className = u"";
    OptionalInt defaultInstrument;
    InstrumentsForm instrumentsForm = InstrumentsForm::kNone;
    std::span<const int> instruments;
    const char16_t* pickupBeat = nullptr;  // nullptr: absent
    const char16_t* volume = nullptr;
    int volumeChange = 0;
    const char16_t* stop = nullptr;
    OptionalInt nextAvailableInstrument;
    bool embellishHarmoniesDefault = false;
    bool hasPreStyle = false;
    bool isTwoBarGroove = false;
    int expectedKeyCount = 0;
    std::span<const char16_t* const> expectedKeys;
    int pickupTicks = -1;
    const char16_t* tableDescription = u"";
};

struct RecordRow {
    const char16_t* className;
    const char16_t* pack;
    const char16_t* name;
    int defaultTempo;
    bool isSwing;
    bool layerOnly;
    const char16_t* preStyleSections;  // "", "aSections" or "headChorusASections"
    bool drawsBassLines;
    bool doubleTime;
    const char16_t* layer;  // class name of the layered style, "" for none
    PartRow harmony;
    PartRow bass;
    PartRow drums;
};

std::span<const RecordRow> recordRows();

}  // namespace styles::catalog
