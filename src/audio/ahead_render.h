#pragma once

#include "audio/channel_part.h"
#include "audio/sequencer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

// Renders the parts of a sound ahead of a file writer's mixer, on worker threads:
// each part on one worker, in chunks of whole quanta, a few chunks ahead. The mixer
// takes the chunks in order and sums them as it would sum parts it rendered itself,
// so the file is the same sample for sample; only the synthesizers' work is shared
// out (it is most of an export's time). A piece that starts at a cut of its part's
// timeline renders on a thread of its own into a buffer of its whole length, not
// held back by the mixer: it is then done by the time the mixer reaches it.
class AheadRender {
public:
    static constexpr int kChunkFrames = 16 * Sequencer::kQuantumFrames;
    // Chunks a worker may run ahead of the mixer: enough that a worker the system
    // puts aside for a moment does not hold up the others at once.
    static constexpr int kSlots = 32;

    // Workers worth starting for `parts` parts on this process's processors (one is
    // left to the mixer); 0 where rendering in the mixer's own thread is as fast.
    static int workersFor(int parts);

    explicit AheadRender(int workers);
    ~AheadRender();
    AheadRender(const AheadRender&) = delete;
    AheadRender& operator=(const AheadRender&) = delete;

    // Starts rendering the parts (rewound, at frame 0) up to `lengthFrames`. The
    // parts belong to the workers until stop().
    void start(std::vector<ChannelPart>& parts, int64_t lengthFrames);
    // Ends the workers; the parts are the caller's again (where they stand).
    void stop();
    bool running() const { return !m_threads.empty(); }

    // Mixer: waits until every part has rendered chunk `chunk` (in order from 0) and
    // gives the part's samples of it.
    void waitFor(int64_t chunk);
    const float* left(size_t part, int64_t chunk) const;
    const float* right(size_t part, int64_t chunk) const;
    // Mixer: done with chunk `chunk`; its slot may be rendered again.
    void release(int64_t chunk);

private:
    void work(size_t worker, std::vector<size_t> parts);
    void workAhead(size_t worker, size_t part);
    void renderChunk(size_t part, int64_t chunk, float* left, float* right);
    void markRendered(size_t worker, int64_t chunk);
    float* slot(size_t part, int64_t chunk, int side);

    const int m_workers;
    std::vector<ChannelPart>* m_parts = nullptr;
    int64_t m_lengthFrames = 0;
    std::vector<float> m_storage;  // part, slot, left/right, frames
    // Pieces after a cut: chunk, left/right, frames, from the piece's first chunk.
    std::vector<std::vector<float>> m_whole;
    std::vector<int64_t> m_firstChunk;
    std::vector<float> m_silence;  // a chunk of a piece before its start
    std::vector<std::thread> m_threads;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    int64_t m_released = 0;           // chunks the mixer is done with
    std::vector<int64_t> m_rendered;  // chunks each worker has finished
};

}  // namespace audio
