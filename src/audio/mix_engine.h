#pragma once

#include "audio/ahead_render.h"
#include "audio/channel_part.h"
#include "audio/room_reverb.h"
#include "audio/synth.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

class CaptureNode;

// The mixer of one system: each used MIDI channel of the sound plays quantum by
// quantum on one or two synth instances of its own (ChannelParts), is scaled by
// its own linear gain and summed in channel order, the room reverb is added, and the
// capture node sees the result. A file writer's mixer may have the parts rendered
// ahead on worker threads (the same samples). The main thread changes the parts
// under mixerLock(); gains, pause and reverb parameters are atomics.
class MixEngine {
public:
    static constexpr int kMaxBlockFrames = 1024;

    explicit MixEngine(double sampleRate);
    ~MixEngine();

    // The parts a sound plays as (one synth instance each): a mixer that renders
    // ahead cuts its busiest parts in time for its workers.
    static std::vector<PartKeys> layoutFor(const MidiSequence& sound, bool renderAhead);

    double sampleRate() const { return m_sampleRate; }
    std::mutex& mixerLock() { return m_lock; }

    // All of these take the lock themselves (main thread). Old synths are handed
    // back so they are destroyed outside the lock.
    struct Parts {
        // In: instances added to the pool (replacing it with `replaceSynths`: a new
        // bank); the sound needs one per part (ChannelPart::layout). Out: the
        // instances let go.
        std::vector<std::unique_ptr<Synth>> synths;
        bool replaceSynths = false;
        std::unique_ptr<MidiSequence> sequence;  // null: no sound
    };
    Parts installSound(Parts parts);
    Parts removeSound();
    // The synth instances (main thread, between installs), all on one bank.
    const std::vector<std::unique_ptr<Synth>>& synths() const { return m_synths; }
    // Parts rendered ahead on worker threads, as many as the processors allow
    // (file writers only: the render then waits for the workers, never for a clock).
    void setRenderAhead(bool ahead);
    // A file does not end at the sound's last event, where the last chord is cut off
    // mid-sound: it renders on until the mix has died away below kTailSilence for
    // kTailQuietSeconds, at most kMaxTailSeconds more (set before installing a sound).
    void setRingsOut(bool ringsOut) { m_ringsOut = ringsOut; }
    static constexpr double kMaxTailSeconds = 4;
    static constexpr float kTailSilence = 0.001f;  // -60 dBFS
    static constexpr double kTailQuietSeconds = 0.05;
    // The frame of the sound's last event (lengthFrames less any tail).
    int64_t musicEndFrames() const { return m_musicEndFrames.load(); }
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
    int renderParts(int64_t position, int frames);
    void mixParts(float* interleaved, int frames, const float* const* left,
                  const float* const* right);
    void stopAhead();

    const double m_sampleRate;
    std::mutex m_lock;
    std::vector<std::unique_ptr<Synth>> m_synths;
    std::vector<ChannelPart> m_parts;
    std::unique_ptr<AheadRender> m_ahead;
    bool m_renderAhead = false;
    bool m_ringsOut = false;
    std::atomic<int64_t> m_musicEndFrames{0};
    int64_t m_quietFrames = 0;   // audio thread: the tail's frames below kTailSilence so far
    bool m_aheadUsable = false;  // the parts at frame 0, not yet rendered since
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
    std::vector<float> m_partStorage;  // left and right of each part, kMaxBlockFrames each
    std::vector<const float*> m_left, m_right;
    std::atomic<uint64_t> m_misses{0};
};

}  // namespace audio
