#pragma once

#include "foundation/result.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace audio {

// FluidSynth used as a synthesizer only: no driver, its reverb and chorus off,
// MIDI channel c rendered into stereo group c % groups, so that our mixer can give
// each part an exact linear gain. The mixer plays each part on an instance of its
// own (one group): a part's samples then never depend on the other parts', and the
// parts of a file export can render side by side. Not thread-safe: the owner calls
// it from one thread at a time.
class Synth {
public:
    static constexpr int kChannels = 16;

    // An instance on the bank (SoundFont, or DLS where FluidSynth reads it); `groups` is
    // 1..kChannels. The bank is read whole once and shared by every instance on it
    // while any lives. Error "audio.error.bank_unreadable" with the path.
    static foundation::Result<std::unique_ptr<Synth>> create(const QString& bankPath,
                                                             double sampleRate, int groups = 1);
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    QString bankPath() const;
    double sampleRate() const;
    int groups() const;

    // A channel message as it stands (the sequencer maps notes for the bank first);
    // MIDI channels 7 and 10 play from the drum kit.
    void send(uint8_t status, uint8_t data1, uint8_t data2);

    // Silences every voice at once and resets controllers and programs.
    void reset();

    // Renders frames into buffers[2g] (left) and buffers[2g + 1] (right) of each
    // group g, each at least `frames` long; the buffers are overwritten.
    void render(int frames, float* const* buffers);

private:
    struct Impl;
    explicit Synth(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace audio
