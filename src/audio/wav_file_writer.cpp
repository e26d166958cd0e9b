#include "audio/wav_file_writer.h"

#include "audio/mix_engine.h"
#include "audio/pcm.h"
#include "audio/peak_limiter.h"

#include "audio/detail/sndfile_calls.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace audio {

struct WavFileWriter::Impl {
    QString path;
    MixEngine* engine = nullptr;
    SNDFILE* file = nullptr;
    std::atomic<bool> stopping{false};
    std::thread thread;

    std::optional<PeakLimiter> limiter;
    std::vector<float> mix;
    std::vector<int16_t> pcm;

    bool failed = false;  // a write fell short: the file is not the whole sound

    ~Impl() {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (file) {
            letOutHeldFrames();
            // A file with a hole in its sound is never handed on as the export: without
            // it the export fails, and the file it would have replaced stays as it was.
            if (sf_close(file) != 0 || failed)
                QFile::remove(path);
        }
    }

    void write(int frames) {
        if (frames <= 0 || failed)
            return;
        toPcm16(mix.data(), pcm.data(), long(frames) * 2);
        if (sf_writef_short(file, pcm.data(), frames) != frames)
            failed = true;
    }

    // The frames the limiter still holds: the sound has ended, or the file closes.
    void letOutHeldFrames() {
        if (limiter) {
            write(limiter->finish(mix.data()));
            limiter.reset();
        }
    }

    // File rendering: the same render path as the device, waiting for the lock
    // instead of dropping a block. The mix goes through a limiter: a file is a master,
    // and a sample over its ceiling is distortion in every player.
    void run() {
        while (!stopping.load()) {
            if (!engine->hasSound() || engine->isPaused() || engine->isFinished()) {
                if (engine->isFinished())
                    letOutHeldFrames();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            int64_t played = 0;
            {
                std::lock_guard guard(engine->mixerLock());
                const int64_t before = engine->positionFrames();
                engine->renderLocked(mix.data(), kBlockFrames);
                played = engine->positionFrames() - before;
            }
            if (played <= 0)
                continue;
            if (!limiter)
                limiter.emplace(engine->sampleRate());
            write(limiter->process(mix.data(), int(played), mix.data()));
        }
    }
};

foundation::Result<std::unique_ptr<WavFileWriter>> WavFileWriter::open(const QString& path,
                                                                       MixEngine& engine) {
    if (foundation::Status loaded = detail::loadSndFile(); !loaded.ok())
        return loaded.error();
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->engine = &engine;
    impl->mix.resize(size_t(kBlockFrames) * 2);
    impl->pcm.resize(impl->mix.size());
    SF_INFO info{};
    info.samplerate = int(engine.sampleRate());
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    impl->file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!impl->file)
        return foundation::makeError("audio.error.file_unwritable",
                                     path + ": " + QString::fromUtf8(sf_strerror(nullptr)));
    impl->thread = std::thread([raw = impl.get()] { raw->run(); });
    return std::unique_ptr<WavFileWriter>(new WavFileWriter(std::move(impl)));
}

WavFileWriter::WavFileWriter(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
WavFileWriter::~WavFileWriter() = default;

QString WavFileWriter::path() const {
    return m_impl->path;
}

}  // namespace audio
