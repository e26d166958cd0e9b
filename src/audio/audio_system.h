#pragma once

#include "audio/device_calls.h"
#include "audio/device_stream_backend.h"
#include "foundation/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>

namespace audio {

class CaptureNode;
class RoomReverb;

// Where a system's mix goes.
enum class OutputKind {
    Manual,   // nothing pulls: tests call render() and get what the device would get
    Device,   // the default sound device through PortAudio
    WavFile,  // a 16-bit WAV file, rendered as fast as the machine allows
};

struct SystemOptions {
    OutputKind kind = OutputKind::Manual;
    double sampleRate = 24000;  // the device mixes at 24000 Hz, the WAV writer at 44100 Hz
    QString wavPath;            // WavFile only
};

// One mixing system of the audio kit with at most one MIDI sound: our sequencer
// playing through FluidSynth into the mixer, a music-channel volume per used MIDI
// channel, the room reverb, a capture node at the end of the chain.
// Every method is for the main thread.
class AudioSystem {
public:
    static constexpr int kDspBufferFrames = 512;  // frames per device buffer
    static constexpr int kDspBufferCount = 4;     // buffers of device latency

    // A Device system opens nothing yet (openDevice does); it plays through `streams`,
    // unset the default device's. Error "audio.error.file_unwritable" (WavFile, with the
    // path).
    static foundation::Result<std::unique_ptr<AudioSystem>> create(const SystemOptions& options,
                                                                   DeviceStreamOpener streams = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    OutputKind kind() const;
    double sampleRate() const;
    QString wavPath() const;

    // Replaces the sound by a Standard MIDI File played through the bank (a SoundFont
    // or DLS path); it starts paused at 0 with every volume 1. The bank stays loaded
    // for the next sound with the same path. Errors: the MIDI reader's and the synth's.
    foundation::Status loadSound(const QByteArray& midiFile, const QString& bankPath);
    void releaseSound();
    bool hasSound() const;

    void setPaused(bool paused);
    bool isPaused() const;
    // Back to the start (the only position a player ever sets).
    void rewind();
    uint32_t positionMs() const;
    uint32_t lengthMs() const;
    int64_t positionFrames() const;
    int64_t lengthFrames() const;
    // The sound has played to its end (its channel is over).
    bool isFinished() const;

    // Music channels are the MIDI channels the file uses, in ascending order.
    int musicChannelCount() const;
    // Error "audio.error.invalid_parameter" for an index without a channel or a volume
    // outside 0..1; nothing changes then.
    foundation::Status setMusicChannelVolume(int index, float volume);
    float musicChannelVolume(int index) const;
    // The style's mixing trim (0..8) of a 0-based MIDI channel, under the volume;
    // out-of-range values are clamped, unknown channels ignored.
    void setChannelTrim(int midiChannel, float trim);
    float channelTrim(int midiChannel) const;

    // The room reverb at the end of the mix (before the capture node).
    void addReverb(float roomMb, float roomLfMb, float decaySeconds);
    void removeReverb();
    RoomReverb* reverb() const;

    // The capture node is installed bypassed; the caller unbypasses it once ready.
    void setCaptureNode(CaptureNode* node);
    void setCaptureBypassed(bool bypassed);
    std::mutex& mixerLock();

    // Manual systems only: renders the next frames (interleaved stereo) as the
    // device callback would.
    void render(float* interleaved, int frames);

    // Device systems: the output stream opens, runs (start) or stands (stop) on the
    // device thread; none of these waits for the device. Other systems: ended calls.
    // Error "audio.error.no_output_device" when there is none or it will not open.
    DeviceCall openDevice();
    DeviceCall start();
    void stop();
    // The stream is given up (its start failed or never ended); the next start opens
    // a fresh one.
    void renewDevice();
    // Device systems: the blocks the device has pulled from the stream that runs (0
    // after a renewal), and whether the stream ended since its start (a stop, or by
    // itself: an error of the device, its server gone). Others: 0, false.
    uint64_t pulledBlocks() const;
    bool outputEnded() const;

    // Device blocks that came out silent because the mixer lock was busy.
    uint64_t missedBlocks() const;

private:
    struct Impl;
    explicit AudioSystem(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
