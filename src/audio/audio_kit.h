#pragma once

#include "audio/audio_recorder.h"
#include "audio/audio_system.h"
#include "audio/device_calls.h"
#include "foundation/clock.h"
#include "foundation/result.h"

#include <QString>

#include <functional>
#include <memory>

namespace foundation {
class NotificationCenter;
}

namespace audio {

class RecordingMix;

// Which of the two accompaniment banks a style plays through.
enum class Bank { JazzPro, PopPro };

struct AudioKitOptions {
    // Device output through PortAudio; tests and headless runs use a manual system
    // that nothing pulls.
    bool useDevice = true;
    double deviceSampleRate = 24000;  // the mic is captured at the same rate
    double wavSampleRate = 44100;
    // Reads a setting (the defaults store); unset or empty values mean the default.
    std::function<QString(const QString& key)> setting;
    // The microphone; unset, the device's default input (with useDevice) or none.
    MicrophoneFactory microphones;
    // The device opens on the device thread either way. In the background, making the
    // kit never waits for it (a sound server may take a second or more to answer, or
    // never answer); the first call that needs the output waits for it, within a bound.
    bool openDeviceInBackground = false;
    // The clock the output's rest and its start are timed on; null for the system clock.
    foundation::Clock* clock = nullptr;
    // The stream the band plays through (tests); unset, the default device's.
    DeviceStreamOpener deviceStreams;
    // Where kOutputDidNotStartNotification and kOutputLostNotification go; null for none.
    foundation::NotificationCenter* center = nullptr;
};

// The one audio layer of the process: the device-output system every playback,
// click preview and recording uses, and while a song is exported a WAV-writer
// system. All methods are for the main thread.
class AudioKit {
public:
    // Defaults keys of the two banks; each names a SoundFont or DLS file.
    static constexpr const char* kJazzProKey = "jazzpro";
    static constexpr const char* kPopProKey = "poppro";
    static constexpr const char* kDefaultBankPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    // The process's layer (device output), created on first use; its device opens in
    // the background, and its failures to start go to the default notification center.
    static AudioKit& sharedInstance();
    // The process's layer if something has made it already, else null.
    static AudioKit* sharedInstanceIfMade();

    // The longest the first user of the output waits for the device to open.
    static constexpr qint64 kOpenWaitMs = 3000;
    // How often a start of the output is looked at until it has started, and how long
    // it may take: then it did not start (its call is left to the device thread).
    static constexpr qint64 kStartPollMs = 50;
    static constexpr qint64 kStartBoundMs = DeviceCalls::kStuckAfter.count();
    // While the output stream runs it is looked at this often. One that ended by itself
    // (an error of the device, its sound server gone) is lost at the next look; one the
    // device keeps but has not pulled a block from for kLostAfterMs (a suspended sink)
    // is lost then: kOutputLostNotification, and the next start opens a fresh stream.
    // A live sound server on a loaded machine was seen to pause a stream for 1.5 s, so a
    // pause alone counts only after more, and only over looks that came in time. The
    // watch runs only while the stream does: a window at rest is woken by nothing.
    static constexpr qint64 kPullWatchMs = 250;
    static constexpr qint64 kLostAfterMs = 2000;

    explicit AudioKit(AudioKitOptions options = {});
    // The device is closed on the device thread; nothing here waits for it.
    ~AudioKit();
    AudioKit(const AudioKit&) = delete;
    AudioKit& operator=(const AudioKit&) = delete;

    // The current system: the device output, the WAV writer during an export, or
    // null after an export until the next switch.
    AudioSystem* systemObject() const;
    AudioSystem* outputSystemObject() const;
    // Why the device output is missing ("audio.error.no_output_device"); the layer
    // then mixes into a manual system that nothing plays, and everything else works.
    // The next startAU looks for a device again (a sound server may have come since).
    const foundation::Status& outputStatus() const;

    // With a path, finishes any earlier export and creates a fresh WAV writer into
    // that file, which becomes the current system; with an empty path, back to the
    // device output.
    foundation::Status switchOutput(const QString& wavPath);
    // Completes and closes the export file (when one is being written).
    void finalizeWavWriter();
    bool isWavWriter() const;

    // A running output stream wakes the process a hundred times a second, silent or
    // not: once nothing has sounded through it for this long it rests (its stream closes).
    static constexpr qint64 kRestAfterMs = 3000;

    // The output stream of the device system. startAU also calls off a rest to come;
    // with no device found before, it looks for one again on the device thread (the
    // next call that needs the output waits for the answer within kOpenWaitMs). Neither
    // waits for the device: running() is true from startAU on, until the start is known
    // to have failed (kOutputDidNotStartNotification) or the stream to be lost
    // (kOutputLostNotification).
    void startAU();
    void stopAU();
    bool running() const;
    // The output may rest kRestAfterMs from now, unless it sounds then (the band, a
    // click preview, the microphone): then it is asked again as long after. Whoever
    // sounds through it next calls startAU first.
    void restWhenIdle();

    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing) { m_isPlaying = playing; }

    // Inter-app audio has no counterpart here: never connected, no host running.
    bool interAppConnected() const { return false; }
    bool interAppHostRunning() const { return false; }

    // The bank file for a bank, from its setting or the default.
    QString bankPath(Bank bank) const;

    // The recording side (microphone capture and the recording mix).
    RecordingMix& recording();

private:
    // Takes the device output once it is open (waiting for it within kOpenWaitMs), or
    // the manual system when there is none; the first call starts the output.
    void settleOutput() const;
    void startOutput() const;
    void watchStart() const;
    void checkStart() const;
    // The device system opens (again); settleOutput takes it.
    void openDevice() const;
    void watchPulls() const;
    void checkPulls() const;
    // The stream is given up: not running, and the failure under `key` is posted as `name`.
    void giveUpStream(const QString& name, const QString& key, const QString& why) const;
    bool outputSounds() const;
    void restIfIdle();

    AudioKitOptions m_options;
    // Set once, by the first call that needs the output (from const accessors too).
    mutable std::unique_ptr<AudioSystem> m_output;
    std::unique_ptr<AudioSystem> m_wavWriter;
    mutable AudioSystem* m_current = nullptr;
    bool m_wavWriterFlag = false;
    mutable bool m_running = false;
    bool m_isPlaying = false;
    mutable foundation::Status m_outputStatus;
    std::unique_ptr<RecordingMix> m_recording;
    // The device system while it opens, until settled.
    mutable std::unique_ptr<AudioSystem> m_device;
    mutable DeviceCall m_opening;
    mutable bool m_settled = false;
    foundation::Clock& m_clock;
    foundation::ScheduledCall m_rest;
    mutable DeviceCall m_starting;
    mutable qint64 m_startedAtMs = 0;
    mutable foundation::ScheduledCall m_startWatch;
    // What the running stream had pulled at the last look, and when it last moved.
    mutable uint64_t m_pulls = 0;
    mutable qint64 m_pulledAtMs = 0, m_lookedAtMs = 0;
    mutable foundation::ScheduledCall m_pullWatch;
};

}  // namespace audio
