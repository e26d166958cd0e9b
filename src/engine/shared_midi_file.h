#pragma once

#include "engine/performance.h"
#include "foundation/result.h"

#include <QByteArray>
#include <QString>

namespace engine {

// The performance's file as a program that reads meters sees the song: its meter
// events sit on the bar lines, in the conductor track only (the played file keeps
// them where its harmony track writes them, with a closing bar's 4/4); every other
// event stays where the played file has it. This is the one writer of the meters of
// every file that leaves the program (`zorvi generate`, the shared file below).
// Fails with "ENGINE_BAD_EVENT_TEXT" when the performance's file cannot be read.
foundation::Result<QByteArray> midiFileWithBarLineMeters(const Performance& performance);

// The performance's file as it is shared (exported, sent): its meters as above, and
// its key signature names the key the file plays in (`playedKey`, a key name such
// as "Eb" or "C-"; an unknown name gives C).
foundation::Result<QByteArray> sharedMidiFile(const Performance& performance,
                                              const QString& playedKey);

}  // namespace engine
