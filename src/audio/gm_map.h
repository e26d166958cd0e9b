#pragma once

#include <QByteArray>

#include "audio/drum_kits.h"

#include <cstdint>

namespace audio {

// The accompaniment is written for the original banks' layout; a General MIDI bank
// needs a few notes moved. Every mapping here is a pure function of the message,
// applied in the sequencer's event path (playback and file rendering alike) and by
// gmMappedMidiFile() for a MIDI file meant for other players.
//
// Channels are 0-based here (MIDI channel 7 is 6, channel 10 is 9).
constexpr int kClickChannel = 6;  // count-in and click, a drum kit in the original banks
constexpr int kDrumChannel = 9;

// The drum note a GM kit plays for a note written on the click channel; notes
// without an entry pass unchanged (channel 10 follows the style's kit, drum_kits.h).
//   channel 7:  the click sounds 84, 85, 86, 87 lie beyond the GM drum map ->
//               33 Metronome Click, 34 Metronome Bell, 76 Hi Wood Block, 31 Sticks;
//               56 cowbell, 37 rim, 42 hi-hat and 75 clave are GM notes already.
uint8_t gmDrumNote(int channel, uint8_t note);

// The GM program for a program change on a melodic channel: the styles' instrument
// table already names GM programs, so this is the identity; kept as the one place
// to change should a bank need it.
uint8_t gmProgram(int channel, uint8_t program);

// True for the channels played from the drum kit.
bool isDrumChannel(int channel);

// A copy of a Standard MIDI File for other players: the drums on the style's kit
// (its program after a bank select on channel 10, its notes) and the click channel
// moved to channel 10 with its notes mapped, so a GM player sounds it as a kit; the
// click's program change is left out, as on channel 10 it would change the drum kit.
// Bytes that do not parse as a file are returned unchanged.
QByteArray gmMappedMidiFile(const QByteArray& bytes, const DrumKit& kit = DrumKit::standard());

// The same file with only the drums put on the kit, for our own synthesizer, which
// plays the click on a channel of its own.
QByteArray withDrumKit(const QByteArray& bytes, const DrumKit& kit);

}  // namespace audio
