#pragma once

#include "engine/instrument.h"

#include <QString>

namespace engine {

// Where a part with a pre-style plays its pre-style patterns ("p" keys).
enum class PreStyleSections {
    HeadChoruses,         // the first and the last chorus
    ASections,            // every section but the B sections
    HeadChorusASections,  // the A sections of the first and the last chorus
};

// Whether a bar plays the pre-style under `rule`.
inline bool playsPreStyle(PreStyleSections rule, bool headChorus, bool bSection) {
    switch (rule) {
        case PreStyleSections::ASections:
            return !bSection;
        case PreStyleSections::HeadChorusASections:
            return headChorus && !bSection;
        case PreStyleSections::HeadChoruses:
            break;
    }
    return headChorus;
}

// An accompaniment style: tempo, feel and its three parts. The base answers
// nothing; a concrete style creates each part on first use and keeps it for its
// own lifetime (the returned pointers are owned by the style).
class ZorviProStyle {
public:
    virtual ~ZorviProStyle() = default;

    virtual InstrumentHarmony* harmony() { return nullptr; }
    virtual InstrumentBass* bass() { return nullptr; }
    virtual InstrumentDrums* drums() { return nullptr; }
    virtual int defaultTempo() const { return 0; }
    virtual bool isSwing() const { return false; }
    virtual PreStyleSections preStyleSections() const { return PreStyleSections::HeadChoruses; }
    // Bass lines after the song's first bar are drawn at random from their list.
    virtual bool drawsBassLines() const { return false; }
    // Plays only 4/4 bars, each as two bars of twice the speed.
    virtual bool playsDoubleTime() const { return false; }
    // The class name of the style played over this one (which then plays no drums of
    // its own), or empty.
    virtual QString layerClassName() const { return {}; }
};

}  // namespace engine
