#pragma once

#include "chart/chord_code_store.h"

#include <QStringList>

namespace cli {

// The chord-diagram codes of a chart in chart order, from the engine's diagram tables:
// every written bar once, a chord equal to the one before it in its bar adding nothing.
QStringList chartChordCodes(const chart::ChordCodeKey& key);

}  // namespace cli
