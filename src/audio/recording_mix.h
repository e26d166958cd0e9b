#pragma once

#include "audio/audio_recorder.h"
#include "audio/capture_node.h"
#include "audio/ring_buffer.h"
#include "foundation/result.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace audio {

class AudioKit;
class AudioSystem;

// The recording side of the audio layer: the microphone recorder, and a capture
// node at the end of the current system's chain that delays the mix by a calibrated
// number of frames, adds the microphone and appends the sum to a 32-bit float stereo
// WAV file at the system's rate. The file is patched at the stop and can have the
// count-in trimmed off. Main-thread methods; process() is the mixer thread's.
class RecordingMix : public CaptureNode {
public:
    static constexpr int kHeaderBytes = 44;
    static constexpr int kBytesPerFrame = 8;  // two 32-bit floats

    RecordingMix(AudioKit& kit, MicrophoneFactory microphones);
    ~RecordingMix() override;

    void initAudioRecorder(int deviceId = -1);
    void deInitAudioRecorder();
    AudioRecorder* recorder() const { return m_recorder.get(); }

    // Error "audio.error.recording_unwritable" with the path when the file cannot be
    // opened: nothing is recorded then.
    foundation::Status startRecording(const QString& path);
    // Patches the header; a trim (milliseconds) takes the start off the sound.
    void stopRecording(int startTrimMs = 0);

    void monitorRecording(bool monitor) { m_isMonitoring = monitor; }
    void setRecordingVolume(float volume);
    void setRecordMixDelay(int frames);
    float recordRms() const;

    // Records two seconds of silence (or runs `wait` instead of sleeping, for tests)
    // and sets the delay from the first microphone sample that reached the file.
    void startLatencyCalibration(const QString& temporaryFolder,
                                 const std::function<void()>& wait = {});

    bool isRecording() const { return m_isRecording; }
    bool isMicrophoneOn() const { return m_isMicrophoneOn; }
    bool isMonitoringRecording() const { return m_isMonitoring.load(); }
    float recordingVolume() const { return m_recordingVolume; }
    int recordMixDelaySamples() const { return m_delayFrames.load(); }
    QString recordFileName() const { return m_fileName; }

    // mixer thread
    void process(float* interleaved, int frames) override;

private:
    void processPiece(float* interleaved, int frames);
    AudioSystem* system() const;
    void writeHeader(int sampleRate);
    static void trimFromStartOfFile(int trimMs, int64_t dataBytes, std::FILE* file, int sampleRate);

    AudioKit& m_kit;
    MicrophoneFactory m_microphones;
    std::unique_ptr<AudioRecorder> m_recorder;
    AudioSystem* m_captureSystem = nullptr;
    std::FILE* m_file = nullptr;
    int m_sampleRate = 0;
    QString m_fileName;
    bool m_isRecording = false;
    bool m_isMicrophoneOn = false;
    std::atomic<bool> m_isMonitoring{false};
    float m_recordingVolume = 1.0f;
    std::atomic<int> m_delayFrames{0};
    std::unique_ptr<RingBuffer> m_delayLine;  // replaced under the mixer lock
    std::vector<float> m_readBlock, m_fileBlock, m_monitorBlock, m_mic;
};

}  // namespace audio
