#pragma once

#include "audio/audio_kit.h"
#include "foundation/result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace audio {

// The part volumes and the room as the mixer settings give them. A missing value
// is the setting's default (1.0 for every part, -2000 mB for the room), never 0:
// a silent part must be chosen, not inherited from an absent key.
struct MixerSettings {
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr float kDefaultFxMb = -2000.0f;

    float harmony = kDefaultVolume;  // "PLAYER_PIANO_VOLUME", music channel 0
    float bass = kDefaultVolume;     // "PLAYER_BASS_VOLUME", music channel 1
    float countIn = kDefaultVolume;  // "COUNT_IN_VOLUME", music channel 2
    float drums = kDefaultVolume;    // "PLAYER_DRUMS_VOLUME", music channel 3
    float fxMb = kDefaultFxMb;       // "PLAYER_FX"

    static MixerSettings fromSettings(const std::function<QVariant(const QString&)>& value);
};

// The bank of a style: "poppro" for a style whose name begins with "Pop" or ends
// with "Long Notes", else "jazzpro".
Bank bankForStyle(const QString& styleName);

// The reverb's Room for a "PLAYER_FX" value: below -2999 the reverb is off (-10000).
float roomForFx(float fxMb);

// Where a sound is at a moment.
struct SoundPosition {
    bool channelExists = false;
    bool finished = false;  // the sound has played to its end
    uint32_t ms = 0;
};

// The kit side of one playback start: the generated file opened as a MIDI sound on
// the current system, the part volumes and the room set, started paused at 0 on the
// device or running at once into an export file. Main thread.
class MidiSound {
public:
    static constexpr float kRoomLfMb = -1000.0f;
    static constexpr float kDecaySeconds = 2.0f;
    // Music-channel indexes of the four parts (the MIDI channels 1, 2, 7, 10).
    static constexpr int kHarmonyIndex = 0, kBassIndex = 1, kCountInIndex = 2, kDrumsIndex = 3;

    explicit MidiSound(AudioKit& kit);
    ~MidiSound();

    // With an export path, renders into that WAV file instead of the device. A device
    // start without a sound device fails with "audio.error.no_output_device".
    foundation::Status start(const QByteArray& midiFile, const QString& styleName,
                             const MixerSettings& mixer, const QString& exportWavPath = {});
    // Ends the sound and its reverb and completes an export file.
    void stop();

    bool exists() const;
    bool isPaused() const;
    // Inverts the pause; answers whether it was paused (so YES means it now plays).
    bool playPause();
    void setPartVolume(int musicChannel, float volume);
    void setFx(float fxMb);

    uint32_t lengthMs() const;
    SoundPosition position() const;
    AudioSystem* system() const { return m_system; }

private:
    AudioKit& m_kit;
    AudioSystem* m_system = nullptr;
    uint64_t m_missesAtStart = 0;
};

}  // namespace audio
