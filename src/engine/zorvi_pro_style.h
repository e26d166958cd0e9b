#pragma once

#include "engine/instrument.h"

namespace engine {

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
};

}  // namespace engine
