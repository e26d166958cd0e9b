#pragma once

#include "audio/room_reverb.h"
#include "audio/sequencer.h"
#include "audio/synth.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

class CaptureNode;

// The mixer of one system: the sound's sequencer drives the synth quantum by
// quantum, each used MIDI channel is scaled by its own linear gain, the room reverb
// is added, and the capture node sees the result. The main thread changes the
// parts under mixerLock(); gains, pause and reverb parameters are atomics.
class MixEngine {
public:
    static constexpr int kMaxBlockFrames = 1024;

    explicit MixEngine(double sampleRate);
    ~MixEngine();

    double sampleRate() const { return m_sampleRate; }
    std::mutex& mixerLock() { return m_lock; }

    // All of these take the lock themselves (main thread). The old synth and
    // sequencer are handed back so they are destroyed outside the lock.
    struct Parts {
        std::unique_ptr<Synth> synth;
        std::unique_ptr<Sequencer> sequencer;
    };
    Parts installSound(Parts parts);  // a null synth keeps the current one (reset)
    Parts removeSound();
    const Synth* synth() const { return m_synth.get(); }  // main thread, between installs
    void rewind();
    void installReverb(std::unique_ptr<RoomReverb> reverb, std::unique_ptr<RoomReverb>& old);
    RoomReverb* reverb() const { return m_reverb.get(); }
    void setCaptureNode(CaptureNode* node);  // null removes it
    void setCaptureBypassed(bool bypassed) { m_captureBypassed = bypassed; }

    bool hasSound() const { return m_hasSound.load(); }
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused.load(); }
    bool isFinished() const { return m_finished.load(); }
    int64_t positionFrames() const { return m_positionFrames.load(); }
    int64_t lengthFrames() const { return m_lengthFrames.load(); }

    // Gain of a 0-based MIDI channel, 0..1.
    void setChannelGain(int midiChannel, float gain);
    float channelGain(int midiChannel) const;
    // The style's mixing trim of a 0-based MIDI channel, 0..kMaxTrim, applied on top
    // of the gain; a new sound starts with every trim at 1.
    static constexpr float kMaxTrim = 8.0f;  // +18 dB, for the quietest styles
    void setChannelTrim(int midiChannel, float trim);
    float channelTrim(int midiChannel) const;

    // audio thread: renders interleaved stereo frames; the caller holds the lock.
    void renderLocked(float* interleaved, int frames);

    std::atomic<uint64_t>& missCounter() { return m_misses; }

private:
    int renderChunk(float* interleaved, int frames);
    void mixGroups(float* interleaved, int frames);

    const double m_sampleRate;
    std::mutex m_lock;
    std::unique_ptr<Synth> m_synth;
    std::unique_ptr<Sequencer> m_sequencer;
    std::unique_ptr<RoomReverb> m_reverb;
    CaptureNode* m_capture = nullptr;
    std::atomic<bool> m_captureBypassed{true};
    std::atomic<bool> m_hasSound{false};
    std::atomic<bool> m_paused{true};
    std::atomic<bool> m_finished{false};
    std::atomic<int64_t> m_positionFrames{0};
    std::atomic<int64_t> m_lengthFrames{0};
    std::array<std::atomic<float>, Synth::kChannels> m_gains;
    std::array<std::atomic<float>, Synth::kChannels> m_trims;
    std::array<int, Synth::kChannels> m_usedChannels{};
    int m_usedChannelCount = 0;
    std::vector<float> m_groupStorage;
    std::array<float*, Synth::kOutputBuffers> m_groups{};
    std::atomic<uint64_t> m_misses{0};
};

}  // namespace audio
