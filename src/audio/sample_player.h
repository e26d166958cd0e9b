#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace audio {

// Plays one short sample (a key click) each time it is triggered, a few at once so a
// quick run of presses never cuts off the click before. Trigger and volume are for any
// thread and never wait; render() runs on the audio thread of whatever output pulls it
// and takes no lock and allocates nothing.
class SamplePlayer {
public:
    static constexpr int kVoices = 4;

    SamplePlayer(std::vector<float> mono, double sampleRate);
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    double sampleRate() const { return m_sampleRate; }
    size_t sampleFrames() const { return m_sample.size(); }

    // Plays the sample once more from its start, at the volume of the moment it starts.
    void trigger();
    // 0..1 (clamped), linear.
    void setVolume(float volume);
    float volume() const { return m_volume.load(std::memory_order_relaxed); }

    // audio thread: writes the next `frames` interleaved stereo frames (silence when
    // nothing plays).
    void render(float* interleaved, int frames);

private:
    struct Voice {
        size_t position = 0;
        float gain = 0.0f;
        bool playing = false;
    };

    const std::vector<float> m_sample;
    const double m_sampleRate;
    std::atomic<float> m_volume{1.0f};
    // Triggers are counted, not queued: the audio thread starts one voice per trigger it
    // has not seen yet (the newest ones when more arrive in one block than voices exist).
    std::atomic<uint64_t> m_triggers{0};
    uint64_t m_started = 0;  // audio thread
    std::array<Voice, kVoices> m_playing{};
};

// The key click: a few milliseconds of a damped high tick over a noise burst, rendered
// once at `sampleRate`; peaks near 0.5 so a full volume never clips beside the band.
std::vector<float> renderKeyClick(double sampleRate);

}  // namespace audio
