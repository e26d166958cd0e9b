#include "audio/audio_kit.h"

#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/log.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace audio {

namespace {

std::atomic<AudioKit*> g_shared = nullptr;

}  // namespace

AudioKit& AudioKit::sharedInstance() {
    // A function-local static is created once, even under races. The banks are
    // settings of the program's defaults store.
    static AudioKit kit([] {
        AudioKitOptions options;
        options.setting = [](const QString& key) {
            return foundation::Defaults::standardDefaults().stringForKey(key);
        };
        options.openDeviceInBackground = true;
        return options;
    }());
    g_shared = &kit;
    return kit;
}

AudioKit* AudioKit::sharedInstanceIfMade() {
    return g_shared;
}

// The device's opening, shared with its thread: the thread may outlive the kit.
struct AudioKit::Opening {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<foundation::Result<std::unique_ptr<AudioSystem>>> device;
};

namespace {

foundation::Result<std::unique_ptr<AudioSystem>> openDevice(double sampleRate) {
    return AudioSystem::create({OutputKind::Device, sampleRate, QString()});
}

}  // namespace

AudioKit::AudioKit(AudioKitOptions options)
    : m_options(std::move(options)),
      m_clock(m_options.clock ? *m_options.clock : foundation::Clock::system()) {
    MicrophoneFactory microphones = m_options.microphones;
    if (!microphones && m_options.useDevice)
        microphones = deviceMicrophoneFactory(m_options.deviceSampleRate);
    m_recording = std::make_unique<RecordingMix>(*this, std::move(microphones));
    if (m_options.useDevice && m_options.openDeviceInBackground) {
        m_opening = std::make_shared<Opening>();
        std::thread([opening = m_opening, rate = m_options.deviceSampleRate] {
            auto device = openDevice(rate);
            std::lock_guard guard(opening->mutex);
            opening->device.emplace(std::move(device));
            opening->done.notify_all();
        }).detach();
        return;
    }
    settleOutput();
}

AudioKit::~AudioKit() {
    m_recording.reset();
    m_wavWriter.reset();
    m_output.reset();
}

bool AudioKit::deviceOpening() const {
    if (!m_opening)
        return false;
    std::lock_guard guard(m_opening->mutex);
    return !m_opening->device.has_value();
}

void AudioKit::settleOutput() const {
    if (m_settled)
        return;
    m_settled = true;
    std::optional<foundation::Result<std::unique_ptr<AudioSystem>>> device;
    if (m_opening) {
        std::unique_lock lock(m_opening->mutex);
        m_opening->done.wait(lock, [this] { return m_opening->device.has_value(); });
        device = std::move(m_opening->device);
    } else if (m_options.useDevice) {
        device.emplace(openDevice(m_options.deviceSampleRate));
    }
    if (device && device->ok()) {
        m_output = std::move(*device).value();
    } else if (device) {
        m_outputStatus = device->error();
        foundation::writeLogLine(
            foundation::LogStream::System,
            QStringLiteral("no audio output device (%1)").arg(device->error().detail));
    }
    if (!m_output) {
        m_output = std::move(AudioSystem::create(
                                 {OutputKind::Manual, m_options.deviceSampleRate, QString()}))
                       .value();
    }
    m_current = m_output.get();
    startOutput();
}

AudioSystem* AudioKit::systemObject() const {
    settleOutput();
    return m_current;
}
AudioSystem* AudioKit::outputSystemObject() const {
    settleOutput();
    return m_output.get();
}
const foundation::Status& AudioKit::outputStatus() const {
    settleOutput();
    return m_outputStatus;
}

foundation::Status AudioKit::switchOutput(const QString& wavPath) {
    settleOutput();
    if (wavPath.isEmpty()) {
        m_current = m_output.get();
        m_wavWriterFlag = false;
        return {};
    }
    finalizeWavWriter();
    auto writer = AudioSystem::create({OutputKind::WavFile, m_options.wavSampleRate, wavPath});
    m_wavWriterFlag = true;
    if (!writer) {
        m_current = nullptr;
        return writer.error();
    }
    m_wavWriter = std::move(writer).value();
    m_current = m_wavWriter.get();
    return {};
}

void AudioKit::finalizeWavWriter() {
    if (!m_wavWriterFlag || !m_wavWriter)
        return;
    m_wavWriter.reset();  // the writer finishes and closes its file
    m_current = nullptr;
}

bool AudioKit::isWavWriter() const {
    return m_wavWriterFlag;
}

void AudioKit::startAU() {
    m_rest.cancel();
    settleOutput();
    startOutput();
}

void AudioKit::startOutput() const {
    if (m_output->kind() == OutputKind::Device) {
        if (auto status = m_output->start(); !status.ok()) {
            foundation::writeLogLine(
                foundation::LogStream::System,
                QStringLiteral("audio output did not start: %1").arg(status.error().detail));
            return;
        }
    }
    m_running = true;
}

void AudioKit::stopAU() {
    m_rest.cancel();
    settleOutput();
    m_output->stop();
    m_running = false;
}

void AudioKit::restWhenIdle() {
    if (!m_running)
        return;
    m_rest = m_clock.schedule(kRestAfterMs, [this] { restIfIdle(); });
}

bool AudioKit::outputSounds() const {
    if (m_isPlaying || m_recording->isRecording() || m_recording->isMicrophoneOn())
        return true;
    const AudioSystem* output = m_output.get();
    return output && output->hasSound() && !output->isPaused() && !output->isFinished();
}

void AudioKit::restIfIdle() {
    if (outputSounds()) {
        m_rest = m_clock.schedule(kRestAfterMs, [this] { restIfIdle(); });
        return;
    }
    m_output->stop();
    m_running = false;
}

bool AudioKit::running() const {
    settleOutput();
    return m_running;
}

QString AudioKit::bankPath(Bank bank) const {
    const QString key = QString::fromLatin1(bank == Bank::PopPro ? kPopProKey : kJazzProKey);
    const QString value = m_options.setting ? m_options.setting(key) : QString();
    return value.isEmpty() ? QString::fromLatin1(kDefaultBankPath) : value;
}

RecordingMix& AudioKit::recording() {
    return *m_recording;
}

}  // namespace audio
