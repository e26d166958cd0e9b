#pragma once

#include <span>

// The style catalogue as constant rows, written at build time from data/styles.json by
// tools/catalog/style_catalog_rows.py, so a start reads no JSON. Only the catalogue
// reader (style_catalog.cpp) turns them into records.
namespace styles::catalog {

struct OptionalInt {
    bool present = false;
    int value = 0;
};

// How a part's "allInstruments" is given: a list, or a list before or after the base.
enum class InstrumentsForm : unsigned char { kNone, kList, kThenBase, kBaseThen };

struct PartRow {
    bool present = false;  // false: the style has no such part
    const char* className = "";
    OptionalInt defaultInstrument;
    InstrumentsForm instrumentsForm = InstrumentsForm::kNone;
    std::span<const int> instruments;
    const char* pickupBeat = nullptr;  // nullptr: absent
    const char* volume = nullptr;
    int volumeChange = 0;
    const char* stop = nullptr;
    OptionalInt nextAvailableInstrument;
    bool embellishHarmoniesDefault = false;
    bool hasPreStyle = false;
    bool isTwoBarGroove = false;
    int expectedKeyCount = 0;
    std::span<const char* const> expectedKeys;
    int pickupTicks = -1;
    const char* tableDescription = "";
};

struct RecordRow {
    const char* className;
    const char* pack;
    const char* name;
    int defaultTempo;
    bool isSwing;
    bool layerOnly;
    PartRow harmony;
    PartRow bass;
    PartRow drums;
};

std::span<const RecordRow> recordRows();

}  // namespace styles::catalog
