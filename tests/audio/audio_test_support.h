#pragma once

#include "audio/audio_kit.h"
#include "audio/audio_system.h"

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace audio_test {

// The small GM bank the tests play through.
inline QString testBank() {
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

// A kit that opens no sound device and plays through the test bank.
inline audio::AudioKitOptions headlessKit() {
    audio::AudioKitOptions options;
    options.useDevice = false;
    options.setting = [](const QString&) { return testBank(); };
    return options;
}

inline std::unique_ptr<audio::AudioSystem> manualSystem(double rate = 44100) {
    auto system = audio::AudioSystem::create({audio::OutputKind::Manual, rate, {}});
    return system.ok() ? std::move(system).value() : nullptr;
}

// Renders `frames` in blocks of `block` from a manual system.
inline std::vector<float> renderFrames(audio::AudioSystem& system, int frames, int block = 512) {
    std::vector<float> out(size_t(frames) * 2);
    for (int done = 0; done < frames;) {
        const int n = std::min(block, frames - done);
        system.render(out.data() + 2 * size_t(done), n);
        done += n;
    }
    return out;
}

inline double rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Index of the first frame with a sample above the threshold, or -1.
inline long firstSoundingFrame(const std::vector<float>& samples, float threshold = 0.0f) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold)
            return long(i / 2);
    return -1;
}

}  // namespace audio_test
