#include "audio/audio_kit.h"

#include "audio/audio_notifications.h"
#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"

#include <atomic>
#include <optional>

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
        options.center = &foundation::NotificationCenter::defaultCenter();
        return options;
    }());
    g_shared = &kit;
    return kit;
}

AudioKit* AudioKit::sharedInstanceIfMade() {
    return g_shared;
}

AudioKit::AudioKit(AudioKitOptions options)
    : m_options(std::move(options)),
      m_clock(m_options.clock ? *m_options.clock : foundation::Clock::system()) {
    MicrophoneFactory microphones = m_options.microphones;
    if (!microphones && m_options.useDevice)
        microphones = deviceMicrophoneFactory(m_options.deviceSampleRate);
    m_recording = std::make_unique<RecordingMix>(*this, std::move(microphones));
    if (m_options.useDevice) {
        openDevice();
        if (m_options.openDeviceInBackground)
            return;
    }
    settleOutput();
}

void AudioKit::openDevice() const {
    m_device =
        std::move(AudioSystem::create({OutputKind::Device, m_options.deviceSampleRate, QString()},
                                      m_options.deviceStreams))
            .value();
    m_opening = m_device->openDevice();
    m_settled = false;
}

AudioKit::~AudioKit() {
    m_pullWatch.cancel();
    m_startWatch.cancel();
    m_rest.cancel();
    m_recording.reset();
    m_wavWriter.reset();
    m_output.reset();
    m_device.reset();
}

void AudioKit::settleOutput() const {
    if (m_settled)
        return;
    m_settled = true;
    if (m_device) {
        std::optional<foundation::Status> opened =
            m_opening.waitFor(std::chrono::milliseconds(kOpenWaitMs));
        if (!opened) {
            // A sound server that never answers: the open is left to the device thread.
            m_opening.cancel();
            DeviceCalls::shared().giveUpRunningCall();
            opened = foundation::Status(foundation::makeError(
                "audio.error.no_output_device", QStringLiteral("the sound device did not answer")));
        }
        if (opened->ok()) {
            // A device found again replaces the manual system (nothing sounds in it).
            m_output = std::move(m_device);
            m_outputStatus = {};
        } else {
            m_outputStatus = *opened;
            m_device.reset();
            foundation::writeLogLine(
                foundation::LogStream::System,
                QStringLiteral("no audio output device (%1)").arg(opened->error().detail));
        }
    }
    if (!m_output) {
        m_output = std::move(AudioSystem::create(
                                 {OutputKind::Manual, m_options.deviceSampleRate, QString()}))
                       .value();
    }
    if (!m_wavWriterFlag)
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
    if (m_settled && !m_outputStatus.ok() && m_options.useDevice) {
        // No device was found: the list is read anew (a sound server may have come since
        // the window started), and whoever needs the output next waits for the answer.
        openDevice();
        m_running = true;
        return;
    }
    settleOutput();
    startOutput();
}

void AudioKit::startOutput() const {
    m_running = true;
    if (m_output->kind() != OutputKind::Device || m_startWatch.isPending())
        return;
    m_starting = m_output->start();
    m_startedAtMs = m_clock.nowMs();
    watchStart();
}

void AudioKit::watchStart() const {
    m_startWatch = m_clock.schedule(kStartPollMs, [this] { checkStart(); });
}

void AudioKit::checkStart() const {
    std::optional<foundation::Status> started = m_starting.outcome();
    if (started && started->ok()) {
        if (m_running) {
            m_pulls = m_output->pulledBlocks();
            m_pulledAtMs = m_lookedAtMs = m_clock.nowMs();
            watchPulls();
        }
        return;
    }
    if (!started && m_clock.nowMs() - m_startedAtMs < kStartBoundMs) {
        watchStart();
        return;
    }
    if (!started) {
        // The device never answered (a sound server that went away can hold a start for
        // good): the call is left to the device thread, and the stream with it.
        m_starting.cancel();
        DeviceCalls::shared().giveUpRunningCall();
        started = foundation::Status(foundation::makeError(
            "audio.error.output_not_started", QStringLiteral("the sound device did not answer")));
    }
    giveUpStream(kOutputDidNotStartNotification, QStringLiteral("audio.error.output_not_started"),
                 QStringLiteral("audio output did not start: %1").arg(started->error().detail));
}

void AudioKit::watchPulls() const {
    m_pullWatch = m_clock.schedule(kPullWatchMs, [this] { checkPulls(); });
}

void AudioKit::checkPulls() const {
    if (!m_running)
        return;
    const uint64_t pulls = m_output->pulledBlocks();
    const qint64 now = m_clock.nowMs();
    if (m_output->outputEnded()) {
        // The device ended the stream (an error, its sound server gone).
        giveUpStream(kOutputLostNotification, QStringLiteral("audio.error.output_lost"),
                     QStringLiteral("audio output lost: the stream ended"));
        return;
    }
    const bool late = now - m_lookedAtMs > 2 * kPullWatchMs;
    m_lookedAtMs = now;
    if (pulls != m_pulls || late) {
        // A look that comes late (the main thread was held too: a starved machine)
        // cannot say how long the stream stood still: the count starts again.
        m_pulls = pulls;
        m_pulledAtMs = now;
    } else if (now - m_pulledAtMs >= kLostAfterMs) {
        // The device keeps the stream but no longer plays it (a suspended sink): it is
        // cut off now and closed on the device thread.
        giveUpStream(
            kOutputLostNotification, QStringLiteral("audio.error.output_lost"),
            QStringLiteral("audio output lost: no block pulled for %1 ms").arg(now - m_pulledAtMs));
        return;
    }
    watchPulls();
}

void AudioKit::giveUpStream(const QString& name, const QString& key, const QString& why) const {
    m_pullWatch.cancel();
    m_running = false;
    m_output->renewDevice();
    foundation::writeLogLine(foundation::LogStream::System, why);
    if (m_options.center)
        m_options.center->post(name, nullptr, {{kOutputErrorKey, key}});
}

void AudioKit::stopAU() {
    m_rest.cancel();
    m_pullWatch.cancel();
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
    // At rest the output holds no stream: a sound server that goes (or restarts)
    // meanwhile is not in it, and the next start opens a stream to the server there is.
    m_pullWatch.cancel();
    m_output->renewDevice();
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
