#include "audio/mix_engine.h"

#include "audio/capture_node.h"

#include <algorithm>

namespace audio {

MixEngine::MixEngine(double sampleRate)
    : m_sampleRate(sampleRate), m_groupStorage(size_t(Synth::kOutputBuffers) * kMaxBlockFrames) {
    for (auto& gain : m_gains)
        gain = 1.0f;
    for (auto& trim : m_trims)
        trim = 1.0f;
    for (size_t i = 0; i < m_groups.size(); ++i)
        m_groups[i] = m_groupStorage.data() + i * kMaxBlockFrames;
}

MixEngine::~MixEngine() = default;

MixEngine::Parts MixEngine::installSound(Parts parts) {
    std::lock_guard guard(m_lock);
    if (parts.synth)
        std::swap(parts.synth, m_synth);
    std::swap(parts.sequencer, m_sequencer);
    if (m_synth)
        m_synth->reset();
    m_usedChannelCount = 0;
    if (m_sequencer) {
        for (int channel : m_sequencer->sequence().usedChannels)
            m_usedChannels[size_t(m_usedChannelCount++)] = channel;
        m_lengthFrames = m_sequencer->sequence().lengthFrames;
    }
    for (auto& gain : m_gains)
        gain = 1.0f;
    for (auto& trim : m_trims)
        trim = 1.0f;
    m_positionFrames = 0;
    m_finished = false;
    m_paused = true;
    m_hasSound = m_sequencer && m_synth;
    return parts;
}

MixEngine::Parts MixEngine::removeSound() {
    std::lock_guard guard(m_lock);
    Parts old;
    old.sequencer = std::move(m_sequencer);
    if (m_synth)
        m_synth->reset();
    m_hasSound = false;
    m_usedChannelCount = 0;
    m_positionFrames = 0;
    m_lengthFrames = 0;
    m_finished = false;
    return old;
}

void MixEngine::rewind() {
    std::lock_guard guard(m_lock);
    if (!m_sequencer || !m_synth)
        return;
    m_sequencer->rewind();
    m_synth->reset();
    m_positionFrames = 0;
    m_finished = false;
}

void MixEngine::installReverb(std::unique_ptr<RoomReverb> reverb,
                              std::unique_ptr<RoomReverb>& old) {
    std::lock_guard guard(m_lock);
    old = std::move(m_reverb);
    m_reverb = std::move(reverb);
}

void MixEngine::setCaptureNode(CaptureNode* node) {
    std::lock_guard guard(m_lock);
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
    m_trims[size_t(midiChannel)] = std::clamp(trim, 0.0f, kMaxTrim);
}

float MixEngine::channelTrim(int midiChannel) const {
    if (midiChannel < 0 || midiChannel >= Synth::kChannels)
        return 0.0f;
    return m_trims[size_t(midiChannel)].load();
}

}  // namespace audio
