/*
 * Ties one mix engine to where its output goes: a device stream, a WAV writer, or a caller of
 * render. A MIDI file is parsed into a sequence, synths are loaded for its layout, and both are
 * handed to the engine together. The engine holds the playing state, while a main-thread copy of
 * the sequence answers which MIDI channel a music channel index means. Transport, volumes, reverb
 * and capture go straight to the engine; the stream calls go to the device output and do nothing
 * in systems without one.
 */
#include "audio/audio_system.h"

#include "audio/channel_part.h"
#include "audio/device_output.h"
#include "audio/midi_file.h"
#include "audio/mix_engine.h"
#include "audio/room_reverb.h"
#include "audio/wav_file_writer.h"

#include <algorithm>
#include <future>
#include <optional>
#include <vector>

namespace audio {
namespace {

// `count` instances of the synth on the bank. The first is made alone (it also
// proves the bank and lets the library set itself up once); the others load side
// by side on threads of their own.
foundation::Result<std::vector<std::unique_ptr<Synth>>> createSynths(const QString& bankPath,
                                                                     double sampleRate,
                                                                     size_t count) {
    std::vector<std::unique_ptr<Synth>> synths;
    if (count == 0)
        return synths;
    auto first = Synth::create(bankPath, sampleRate);
    if (!first)
        return first.error();
    synths.push_back(std::move(first).value());
    std::vector<std::future<foundation::Result<std::unique_ptr<Synth>>>> loads;
    // The lambda borrows bankPath, which stays valid because no future outlives this call: each
    // one is waited for below or, if an exception leaves early, in its destructor.
    for (size_t i = 1; i < count; ++i)
        loads.push_back(std::async(std::launch::async, [&bankPath, sampleRate] {
            return Synth::create(bankPath, sampleRate);
        }));
    std::optional<foundation::Error> error;
    // Every load is collected even after one has failed. The first error in load order is the one
    // reported, and the synths that did load are freed with the vector.
    for (auto& load : loads) {
        auto synth = load.get();
        if (synth)
            synths.push_back(std::move(synth).value());
        else if (!error)
            error = synth.error();
    }
    if (error)
        return *error;
    return synths;
}

}  // namespace

struct AudioSystem::Impl {
    SystemOptions options;
    MixEngine engine;
    std::unique_ptr<DeviceOutput> device;
    std::unique_ptr<WavFileWriter> writer;

    explicit Impl(const SystemOptions& o) : options(o), engine(o.sampleRate) {}
    ~Impl() {
        // The output stops pulling before the mixer goes.
        device.reset();
        writer.reset();
    }

    // Turns a music channel index into its MIDI channel, or -1 without a sound or outside the
    // list. With used channels 0, 3 and 9, index 1 gives 3 and index 3 gives -1.
    int midiChannelOf(int index) const {
        if (!engine.hasSound())
            return -1;
        const auto& used = sequence().usedChannels;
        return index >= 0 && index < int(used.size()) ? used[size_t(index)] : -1;
    }
    const MidiSequence& sequence() const { return m_sequence; }
    MidiSequence m_sequence;  // a main-thread copy of the sound's layout
};

foundation::Result<std::unique_ptr<AudioSystem>> AudioSystem::create(const SystemOptions& options,
                                                                     DeviceStreamOpener streams) {
    auto impl = std::make_unique<Impl>(options);
    if (options.kind == OutputKind::Device) {
        impl->device = std::make_unique<DeviceOutput>(
            impl->engine, streams
                              ? std::move(streams)
                              : DeviceOutput::defaultDevice(options.sampleRate, kDspBufferFrames));
    } else if (options.kind == OutputKind::WavFile) {
        // Both modes are set before the writer is opened on the engine, so they already hold for
        // the first block it renders.
        impl->engine.setRenderAhead(true);
        impl->engine.setRingsOut(true);
        auto writer = WavFileWriter::open(options.wavPath, impl->engine);
        if (!writer)
            return writer.error();
        impl->writer = std::move(writer).value();
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(impl)));
}

AudioSystem::AudioSystem(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AudioSystem::~AudioSystem() = default;

OutputKind AudioSystem::kind() const {
    return m_impl->options.kind;
}
double AudioSystem::sampleRate() const {
    return m_impl->options.sampleRate;
}
QString AudioSystem::wavPath() const {
    return m_impl->options.wavPath;
}

// Everything that can fail comes before installSound, so a bad MIDI file or bank leaves the
// previous sound and its channel list as they were.
foundation::Status AudioSystem::loadSound(const QByteArray& midiFile, const QString& bankPath) {
    auto file = MidiFile::parse(midiFile);
    if (!file)
        return file.error();
    auto sequence = std::make_unique<MidiSequence>(MidiSequence::fromFile(*file, sampleRate()));
    const auto& pool = m_impl->engine.synths();
    MixEngine::Parts parts;
    // The pool is kept only if its first synth was made from the same bank path; otherwise none of
    // it counts and a full set is loaded.
    parts.replaceSynths = pool.empty() || pool.front()->bankPath() != bankPath;
    const size_t have = parts.replaceSynths ? 0 : pool.size();
    // At least one synth is asked for, even when the layout is empty. With three pooled on the
    // same bank, a layout of five loads two more and a layout of two loads none; the comparison
    // below keeps the unsigned subtraction from wrapping.
    const size_t needed =
        std::max<size_t>(MixEngine::layoutFor(*sequence, kind() == OutputKind::WavFile).size(), 1);
    // Loading a bank takes a while: done before the mixer lock is taken, the
    // instances side by side.
    auto made = createSynths(bankPath, sampleRate(), needed > have ? needed - have : 0);
    if (!made)
        return made.error();
    parts.synths = std::move(made).value();
    // Copied before the sequence is moved into the parts, as the pointer is empty afterwards.
    m_impl->m_sequence = *sequence;
    parts.sequence = std::move(sequence);
    // Holds what the engine gave up until this function returns, so that is destroyed here and not
    // inside installSound.
    MixEngine::Parts old = m_impl->engine.installSound(std::move(parts));
    return {};
}

void AudioSystem::releaseSound() {
    MixEngine::Parts old = m_impl->engine.removeSound();
    m_impl->m_sequence = {};
}

bool AudioSystem::hasSound() const {
    return m_impl->engine.hasSound();
}
void AudioSystem::setPaused(bool paused) {
    m_impl->engine.setPaused(paused);
}
bool AudioSystem::isPaused() const {
    return m_impl->engine.isPaused();
}
void AudioSystem::rewind() {
    m_impl->engine.rewind();
}

int64_t AudioSystem::positionFrames() const {
    return m_impl->engine.positionFrames();
}
int64_t AudioSystem::lengthFrames() const {
    return m_impl->engine.lengthFrames();
}

uint32_t AudioSystem::positionMs() const {
    // The product is taken in double and the fraction cut off: 36000 frames at 24000 Hz give 1500
    // ms.
    return uint32_t(double(positionFrames()) * 1000.0 / sampleRate());
}

uint32_t AudioSystem::lengthMs() const {
    return uint32_t(double(lengthFrames()) * 1000.0 / sampleRate());
}

bool AudioSystem::isFinished() const {
    return m_impl->engine.isFinished();
}

int AudioSystem::musicChannelCount() const {
    return hasSound() ? int(m_impl->sequence().usedChannels.size()) : 0;
}

foundation::Status AudioSystem::setMusicChannelVolume(int index, float volume) {
    const int channel = m_impl->midiChannelOf(index);
    // Written as a negated range test so that a NaN volume, which fails both comparisons, is
    // refused as well.
    if (channel < 0 || !(volume >= 0.0f && volume <= 1.0f))
        return foundation::makeError(
            "audio.error.invalid_parameter",
            QStringLiteral("music channel %1 volume %2").arg(index).arg(double(volume)));
    // The engine keeps gains by MIDI channel, not by music channel index, hence the translation
    // above.
    m_impl->engine.setChannelGain(channel, volume);
    return {};
}

float AudioSystem::musicChannelVolume(int index) const {
    const int channel = m_impl->midiChannelOf(index);
    return channel < 0 ? 0.0f : m_impl->engine.channelGain(channel);
}

void AudioSystem::setChannelTrim(int midiChannel, float trim) {
    m_impl->engine.setChannelTrim(midiChannel, trim);
}

float AudioSystem::channelTrim(int midiChannel) const {
    return m_impl->engine.channelTrim(midiChannel);
}

void AudioSystem::addReverb(float roomMb, float roomLfMb, float decaySeconds) {
    // The room is set up on the new reverb before the engine gets it, so no block is mixed with
    // half of the settings.
    auto reverb = std::make_unique<RoomReverb>(sampleRate());
    reverb->setRoom(roomMb);
    reverb->setRoomLf(roomLfMb);
    reverb->setDecayTime(decaySeconds);
    std::unique_ptr<RoomReverb> old;
    m_impl->engine.installReverb(std::move(reverb), old);
}

void AudioSystem::removeReverb() {
    std::unique_ptr<RoomReverb> old;
    // A null reverb takes the current one out of the mix.
    m_impl->engine.installReverb(nullptr, old);
}

RoomReverb* AudioSystem::reverb() const {
    return m_impl->engine.reverb();
}

void AudioSystem::setCaptureNode(CaptureNode* node) {
    // Bypass comes first: in the other order a block mixed between the two calls could run through
    // a node the caller has not made ready.
    m_impl->engine.setCaptureBypassed(true);
    m_impl->engine.setCaptureNode(node);
}

void AudioSystem::setCaptureBypassed(bool bypassed) {
    m_impl->engine.setCaptureBypassed(bypassed);
}

std::mutex& AudioSystem::mixerLock() {
    return m_impl->engine.mixerLock();
}

void AudioSystem::render(float* interleaved, int frames) {
    // For the other kinds the buffer is left untouched.
    if (kind() != OutputKind::Manual)
        return;
    // renderLocked expects its caller to hold the mixer lock, so code that already holds it on
    // this thread must not call render.
    std::lock_guard guard(m_impl->engine.mixerLock());
    m_impl->engine.renderLocked(interleaved, frames);
}

DeviceCall AudioSystem::openDevice() {
    // Without a device output the caller gets a default-made call, so it can treat every kind of
    // system alike.
    return m_impl->device ? m_impl->device->open() : DeviceCall();
}

DeviceCall AudioSystem::start() {
    return m_impl->device ? m_impl->device->start() : DeviceCall();
}

void AudioSystem::stop() {
    if (m_impl->device)
        m_impl->device->stop();
}

void AudioSystem::renewDevice() {
    if (m_impl->device)
        m_impl->device->renew();
}

uint64_t AudioSystem::pulledBlocks() const {
    return m_impl->device ? m_impl->device->pulledBlocks() : 0;
}

bool AudioSystem::outputEnded() const {
    return m_impl->device && m_impl->device->ended();
}

uint64_t AudioSystem::missedBlocks() const {
    return m_impl->engine.missCounter().load();
}

}  // namespace audio
