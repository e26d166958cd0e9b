/*
 * Runs a recording from the main thread and owns what process() uses on the mixer thread: the
 * microphone recorder, the WAV file and the delay line. A start opens the file with its sizes
 * still zero and then installs this object as the capture node; a stop fills in the sizes, closes
 * the file and takes the node out. The file handle and the delay line change only under the mixer
 * lock. Calibration makes a short recording through the same start and stop, and turns the
 * position of its first positive sample into the mix delay.
 */
#include "audio/recording_mix.h"

#include "audio/audio_kit.h"
#include "audio/audio_system.h"
#include "foundation/durable_file.h"

#include <QFile>

#include <chrono>
#include <cstring>
#include <limits>
#include <thread>

namespace audio {
namespace {

constexpr int kPieceFrames = AudioSystem::kDspBufferFrames;

// Writes the low byte first whatever the host's byte order, and leaves the stream just after the
// four bytes.
void putLe32(std::FILE* file, long offset, uint32_t value) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                              uint8_t(value >> 24)};
    std::fseek(file, offset, SEEK_SET);
    std::fwrite(bytes, 1, 4, file);
}

void putTag(std::FILE* file, long offset, const char* tag) {
    std::fseek(file, offset, SEEK_SET);
    std::fwrite(tag, 1, 4, file);
}

}  // namespace

// The blocks are sized once, for one piece. process() cuts longer input by the size of m_mic, so
// the other three must hold at least as many frames, at two floats each.
RecordingMix::RecordingMix(AudioKit& kit, MicrophoneFactory microphones)
    : m_kit(kit),
      m_microphones(std::move(microphones)),
      m_readBlock(size_t(kPieceFrames) * 2),
      m_fileBlock(size_t(kPieceFrames) * 2),
      m_monitorBlock(size_t(kPieceFrames) * 2),
      m_mic(size_t(kPieceFrames)) {}

// The capture node is detached before the recorder it reads from goes away.
RecordingMix::~RecordingMix() {
    if (m_isRecording)
        stopRecording();
    deInitAudioRecorder();
}

AudioSystem* RecordingMix::system() const {
    AudioSystem* current = m_kit.systemObject();
    return current ? current : m_kit.outputSystemObject();
}

// An existing recorder is kept, even when another device is asked for; deInitAudioRecorder() has
// to come first to change it.
void RecordingMix::initAudioRecorder(int deviceId) {
    if (m_recorder)
        return;
    m_recorder = std::make_unique<AudioRecorder>(deviceId,
                                                 m_microphones ? m_microphones(deviceId) : nullptr);
    m_delayFrames = 0;  // the delay line itself stays as it is
    m_isMonitoring = false;
    m_recordingVolume = 1.0f;
    m_recorder->start();
    m_isMicrophoneOn = true;
}

void RecordingMix::deInitAudioRecorder() {
    if (!m_recorder)
        return;
    m_recorder->stop();
    m_isMicrophoneOn = false;
    m_recorder.reset();
}

void RecordingMix::setRecordingVolume(float volume) {
    if (!m_recorder)
        return;
    m_recorder->setLevel(volume);
    // Read back, so the stored volume is the level the recorder reports.
    m_recordingVolume = m_recorder->level();
}

float RecordingMix::recordRms() const {
    return m_recorder ? m_recorder->currentRms() : 0.0f;
}

// The sizes at offsets 4 and 40 stay zero until stopRecording() knows the length.
void RecordingMix::writeHeader(int sampleRate) {
    uint8_t header[kHeaderBytes] = {};
    auto le32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = uint8_t(v >> (8 * i));
    };
    auto le16 = [&](int at, uint16_t v) {
        header[at] = uint8_t(v);
        header[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(header, "RIFF", 4);
    std::memcpy(header + 8, "WAVE", 4);
    std::memcpy(header + 12, "fmt ", 4);
    le32(16, 16);
    le16(20, 3);  // IEEE float
    le16(22, 2);
    le32(24, uint32_t(sampleRate));
    // Bytes per second: 48000 * 8 = 384000 at 48 kHz.
    le32(28, uint32_t(sampleRate) * kBytesPerFrame);
    le16(32, kBytesPerFrame);
    le16(34, 32);
    std::memcpy(header + 36, "data", 4);
    std::fwrite(header, 1, sizeof header, m_file);
}

foundation::Status RecordingMix::startRecording(const QString& path) {
    m_fileName = path;
    if (!m_recorder)
        initAudioRecorder();
    m_recorder->stop();
    m_recorder->start();
    AudioSystem* target = system();
    foundation::Status status;
    {
        std::lock_guard guard(target->mixerLock());
        m_sampleRate = int(target->sampleRate());
        // A scratch file in the program's temporary folder, filled from the audio thread
        // as the sound comes: the recording reaches the user's folders only as a copy
        // made through the durable writer, so this file never replaces user data.
        m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (m_file)
            writeHeader(m_sampleRate);
        else
            status = foundation::makeError("audio.error.recording_unwritable", path);
    }
    if (!status.ok())
        return status;
    // Kept so that the stop detaches from this same system, whatever system() gives by then.
    m_captureSystem = target;
    target->setCaptureNode(this);
    target->setCaptureBypassed(false);
    m_isRecording = true;
    return status;
}

void RecordingMix::stopRecording(int startTrimMs) {
    if (m_captureSystem) {
        {
            // Closing the file and clearing the pointer under one lock keeps process() from
            // writing to a closed stream.
            std::lock_guard guard(m_captureSystem->mixerLock());
            if (m_file) {
                std::fflush(m_file);
                // Taken before putLe32 moves the position. For 1000 frames it is 8044, which gives
                // 8036 for the RIFF size and 8000 for the data size.
                const long length = std::ftell(m_file);
                putLe32(m_file, 4, uint32_t(length - 8));
                putLe32(m_file, 40, uint32_t(length - kHeaderBytes));
                // Comes after the plain sizes, because it overwrites the tag and size at 36 and
                // 40.
                if (startTrimMs != 0)
                    trimFromStartOfFile(startTrimMs, length - kHeaderBytes, m_file, m_sampleRate);
                std::fclose(m_file);
                m_file = nullptr;
            }
        }
        m_captureSystem->setCaptureNode(nullptr);
        m_captureSystem = nullptr;
    }
    m_isRecording = false;
}

// Hides the start in a "skip" chunk, which WAV readers pass over, so no sound is moved and the
// file length and RIFF size stay right. For 500 ms at 48000 Hz and 800000 data bytes, skip is 500
// * 48 * 8 = 192000; the new "data" tag lands at 192044 with size 607992. Its 8-byte header takes
// the place of one more frame.
void RecordingMix::trimFromStartOfFile(int trimMs, int64_t dataBytes, std::FILE* file,
                                       int sampleRate) {
    int64_t skip = int64_t(trimMs) * (sampleRate / 1000) * kBytesPerFrame;
    // A trim as long as the sound would leave no room for the new data header:
    // keep at least that header (an empty sound) so the file stays readable.
    const int64_t maxSkip = ((dataBytes - 8) / kBytesPerFrame) * kBytesPerFrame;
    // An empty recording has 0 data bytes, which makes maxSkip -8, and is left as it is.
    if (maxSkip < 0 || skip <= 0)
        return;
    skip = std::min(skip, maxSkip);
    putTag(file, 36, "skip");
    putLe32(file, 40, uint32_t(skip));
    putTag(file, long(kHeaderBytes + skip), "data");
    putLe32(file, long(kHeaderBytes + skip + 4), uint32_t(dataBytes - skip - 8));
}

void RecordingMix::setRecordMixDelay(int frames) {
    AudioSystem* target = system();
    const int channels = 2;
    std::lock_guard guard(target->mixerLock());
    m_delayFrames = std::max(frames, 0);
    // The room is the delay plus one piece, because process() writes a piece before it reads one.
    // The zeros put in first keep the reader that far behind: a delay of 4800 frames starts with
    // 9600 zero samples.
    m_delayLine = std::make_unique<RingBuffer>(size_t(kPieceFrames + m_delayFrames) * channels);
    m_delayLine->writeZeros(size_t(m_delayFrames) * channels);
}

void RecordingMix::startLatencyCalibration(const QString& temporaryFolder,
                                           const std::function<void()>& wait) {
    // Measured without delay or monitoring; if the recording or the reading back fails, the delay
    // stays 0.
    setRecordMixDelay(0);
    monitorRecording(false);
    const QString path = temporaryFolder + QStringLiteral("/calibration.wav");
    QFile::remove(path);
    if (!startRecording(path).ok())
        return;
    if (wait)
        wait();
    else
        std::this_thread::sleep_for(std::chrono::seconds(2));
    stopRecording();

    const foundation::Result<std::optional<QByteArray>> recorded =
        foundation::readRegularFile(path, std::numeric_limits<qint64>::max());
    if (!recorded || !recorded->has_value())
        return;
    const QByteArray data = (*recorded)->mid(kHeaderBytes);
    const auto count = size_t(data.size()) / sizeof(float);
    size_t first = count;
    for (size_t i = 0; i < count; ++i) {
        float sample;
        // Copied out because the byte array promises no alignment for floats.
        std::memcpy(&sample, data.constData() + i * sizeof(float), sizeof sample);
        // With a silent mix the file holds exact zeros until the recorder has samples to add, so
        // the first positive value shows when the microphone arrived.
        if (sample > 0.0f) {
            first = i;
            break;
        }
    }
    // The index counts interleaved samples, so half of it is frames: 9600 gives 4800, on top of
    // the output buffers' length.
    setRecordMixDelay(AudioSystem::kDspBufferFrames * AudioSystem::kDspBufferCount +
                      int(first / 2));
}

}  // namespace audio
