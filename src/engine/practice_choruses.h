#pragma once

#include "engine/performance.h"

#include <QList>

namespace engine {

// The tempo of chorus `index` (0 the first) when each chorus plays `bpmPerChorus`
// faster: past the highest tempo it stays there.
int practiceChorusTempo(int tempo, int bpmPerChorus, int index);

// What the practice settings of `request` make of each of `choruses` choruses at
// `tempo`, the first first: the tempo while the tempo rises, the key while it moves.
QList<PracticeChorus> practiceChoruses(const GenerationRequest& request, int tempo, int choruses);

}  // namespace engine
