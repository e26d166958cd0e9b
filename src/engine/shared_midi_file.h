#pragma once

#include "engine/performance.h"
#include "foundation/result.h"

#include <QByteArray>
#include <QString>

namespace engine {

// The performance's file as it is shared (exported, sent): a program that reads
// meters and keys sees the song. Its meter events sit on the bar lines, in the
// conductor track only (the played file keeps them where its harmony track writes
// them, with a closing bar's 4/4), and its key signature names the key the file
// plays in (`playedKey`, a key name such as "Eb" or "C-"; an unknown name gives C).
// Fails with "ENGINE_BAD_EVENT_TEXT" when the performance's file cannot be read.
foundation::Result<QByteArray> sharedMidiFile(const Performance& performance,
                                              const QString& playedKey);

}  // namespace engine
