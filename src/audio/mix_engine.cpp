/*
 * Main-thread side of the mixer: swaps sounds, synths, reverb and capture node in and out while
 * the render path may be running. Structural changes take the mixer lock, which the renderer's
 * caller also holds, so a block never sees a half-installed sound. Gains and trims are atomics and
 * need no lock. Installing or rewinding returns the position to frame 0, from where the renderer
 * may start its ahead workers.
 */
#include "audio/mix_engine.h"

#include "audio/capture_node.h"

#include <algorithm>

namespace audio {

MixEngine::MixEngine(double sampleRate) : m_sampleRate(sampleRate) {
    for (auto& gain : m_gains)
        gain = 1.0f;
    for (auto& trim : m_trims)
        trim = 1.0f;
}

MixEngine::~MixEngine() = default;

std::vector<PartKeys> MixEngine::layoutFor(const MidiSequence& sound, bool renderAhead) {
    // Twice the channel count is the largest number of parts, as a channel plays on at most two
    // synths; zero workers means no cutting for them.
    const int workers = renderAhead ? AheadRender::workersFor(Synth::kChannels * 2) : 0;
    return ChannelPart::layout(sound, workers);
}

void MixEngine::stopAhead() {
    if (m_ahead)
        m_ahead->stop();
    m_ahead.reset();
}

MixEngine::Parts MixEngine::installSound(Parts parts) {
    std::lock_guard guard(m_lock);
    // The ahead render works on m_parts, so it must end before they are cleared or their synths
    // change hands.
    stopAhead();
    m_parts.clear();
    if (parts.replaceSynths) {
        // After the swap the old pool travels back in the return value, to be destroyed once the
        // lock is released.
        std::swap(parts.synths, m_synths);
    } else {
        for (auto& synth : parts.synths)
            m_synths.push_back(std::move(synth));
        // Only moved-from null pointers remain here, so the caller gets no instances back.
        parts.synths.clear();
    }
    std::unique_ptr<MidiSequence> sequence = std::move(parts.sequence);
    const std::vector<PartKeys> layout =
        sequence ? layoutFor(*sequence, m_renderAhead) : std::vector<PartKeys>{};
    // With fewer synths than parts nothing is built, and the mixer reports no sound.
    const bool enough = sequence && m_synths.size() >= layout.size();
    if (enough) {
        for (size_t i = 0; i < layout.size(); ++i) {
            m_synths[i]->reset();
            m_parts.emplace_back(layout[i], *sequence, *m_synths[i]);
        }
        m_musicEndFrames = sequence->lengthFrames;
        // The upper limit for a ringing tail: at 44100 Hz it adds 176400 frames, though the
        // renderer may finish earlier on silence.
        m_lengthFrames =
            sequence->lengthFrames + (m_ringsOut ? int64_t(kMaxTailSeconds * m_sampleRate) : 0);
    }
    // Sized here because the render path must not allocate; part i starts at 2 * i *
    // kMaxBlockFrames, left block before right.
    m_partStorage.assign(m_parts.size() * 2 * kMaxBlockFrames, 0.0f);
    m_left.assign(m_parts.size(), nullptr);
    m_right.assign(m_parts.size(), nullptr);
    for (auto& gain : m_gains)
        gain = 1.0f;
    for (auto& trim : m_trims)
        trim = 1.0f;
    m_positionFrames = 0;
    m_quietFrames = 0;
    m_finished = false;
    // A new sound stays silent until setPaused(false).
    m_paused = true;
    m_aheadUsable = true;
    m_hasSound = enough && !m_synths.empty();
    return parts;
}

MixEngine::Parts MixEngine::removeSound() {
    std::lock_guard guard(m_lock);
    stopAhead();
    m_parts.clear();
    // The synths stay in the pool for a later sound, so nothing is handed back.
    for (auto& synth : m_synths)
        synth->reset();
    m_hasSound = false;
    m_positionFrames = 0;
    m_lengthFrames = 0;
    m_musicEndFrames = 0;
    m_finished = false;
    return {};
}

// Leaves pause, gains and trims as they are; resetting m_aheadUsable lets the workers start again
// from frame 0.
void MixEngine::rewind() {
    std::lock_guard guard(m_lock);
    if (!m_hasSound.load())
        return;
    stopAhead();
    for (ChannelPart& part : m_parts)
        part.rewind();
    m_positionFrames = 0;
    m_quietFrames = 0;
    m_finished = false;
    m_aheadUsable = true;
}

void MixEngine::setRenderAhead(bool ahead) {
    std::lock_guard guard(m_lock);
    // Set this before installSound, which cuts the parts by its value; an installed layout is not
    // redone.
    m_renderAhead = ahead;
}

void MixEngine::installReverb(std::unique_ptr<RoomReverb> reverb,
                              std::unique_ptr<RoomReverb>& old) {
    std::lock_guard guard(m_lock);
    // The previous reverb goes to the caller, which can destroy it after the lock is released.
    old = std::move(m_reverb);
    m_reverb = std::move(reverb);
}

void MixEngine::setCaptureNode(CaptureNode* node) {
    std::lock_guard guard(m_lock);
    // Once this returns, no block is still using the previous node, since rendering holds the same
    // lock.
    m_capture = node;
}

void MixEngine::setChannelGain(int midiChannel, float gain) {
    if (midiChannel < 0 || midiChannel >= Synth::kChannels)
        return;
    m_gains[size_t(midiChannel)] = std::clamp(gain, 0.0f, 1.0f);
}

float MixEngine::channelGain(int midiChannel) const {
    if (midiChannel < 0 || midiChannel >= Synth::kChannels)
        return 0.0f;
    return m_gains[size_t(midiChannel)].load();
}

void MixEngine::setChannelTrim(int midiChannel, float trim) {
    if (midiChannel < 0 || midiChannel >= Synth::kChannels)
        return;
    // Trims may exceed 1, unlike gains; the renderer multiplies both, so gain 0.5 with trim 4
    // plays at 2.
    m_trims[size_t(midiChannel)] = std::clamp(trim, 0.0f, kMaxTrim);
}

float MixEngine::channelTrim(int midiChannel) const {
    if (midiChannel < 0 || midiChannel >= Synth::kChannels)
        return 0.0f;
    return m_trims[size_t(midiChannel)].load();
}

}  // namespace audio
