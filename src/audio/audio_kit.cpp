#include "audio/audio_kit.h"

#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/log.h"

namespace audio {

AudioKit& AudioKit::sharedInstance() {
    // A function-local static is created once, even under races. The banks are
    // settings of the program's defaults store.
    static AudioKit kit([] {
        AudioKitOptions options;
        options.setting = [](const QString& key) {
            return foundation::Defaults::standardDefaults().stringForKey(key);
        };
        return options;
    }());
    return kit;
}

AudioKit::AudioKit(AudioKitOptions options) : m_options(std::move(options)) {
    if (m_options.useDevice) {
        auto device =
            AudioSystem::create({OutputKind::Device, m_options.deviceSampleRate, QString()});
        if (device.ok()) {
            m_output = std::move(device).value();
        } else {
            m_outputStatus = device.error();
            foundation::writeLogLine(
                foundation::LogStream::System,
                QStringLiteral("no audio output device (%1)").arg(device.error().detail));
        }
    }
    if (!m_output) {
        m_output = std::move(AudioSystem::create(
                                 {OutputKind::Manual, m_options.deviceSampleRate, QString()}))
                       .value();
    }
    m_current = m_output.get();
    MicrophoneFactory microphones = m_options.microphones;
    if (!microphones && m_options.useDevice)
        microphones = deviceMicrophoneFactory(m_options.deviceSampleRate);
    m_recording = std::make_unique<RecordingMix>(*this, std::move(microphones));
    startAU();
}

AudioKit::~AudioKit() {
    m_recording.reset();
    m_wavWriter.reset();
    m_output.reset();
}

AudioSystem* AudioKit::systemObject() const {
    return m_current;
}
AudioSystem* AudioKit::outputSystemObject() const {
    return m_output.get();
}
const foundation::Status& AudioKit::outputStatus() const {
    return m_outputStatus;
}

foundation::Status AudioKit::switchOutput(const QString& wavPath) {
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
    m_output->stop();
    m_running = false;
}

bool AudioKit::running() const {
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
