/*
 * Shares the rendering of parts among worker threads while one mixer thread consumes the result
 * chunk by chunk. start() lays out the buffers, deals out the parts and launches the threads; the
 * mixer then repeats waitFor(), left()/right() and release() for rising chunk numbers, and stop()
 * joins the threads. Parts without a cut share a ring of slots, so release() is what lets their
 * workers go on. The progress counters and the stop flag are guarded by one mutex, while samples
 * are handed over through those counters without a lock of their own.
 */
#include "audio/ahead_render.h"

#include "audio/usable_processors.h"

#include <algorithm>
#include <numeric>

namespace audio {

int AheadRender::workersFor(int parts) {
    const int processors = usableProcessors();
    // One processor alone gains nothing from a hand-over between threads.
    if (processors < 2 || parts < 1)
        return 0;
    // With 4 processors, 10 parts get 3 workers and 2 parts get 2.
    return std::min(parts, processors - 1);
}

AheadRender::AheadRender(int workers) : m_workers(std::max(1, workers)) {}

AheadRender::~AheadRender() {
    stop();
}

float* AheadRender::slot(size_t part, int64_t chunk, int side) {
    if (!m_whole[part].empty() || m_firstChunk[part] > 0) {
        if (chunk < m_firstChunk[part])
            return m_silence.data();
        // With first chunk 5, chunk 7 on the right side is block (7 - 5) * 2 + 1 = 5.
        const size_t at = size_t(chunk - m_firstChunk[part]) * 2 + size_t(side);
        return m_whole[part].data() + at * kChunkFrames;
    }
    // Chunks kSlots apart share a slot: for part 1, chunk 33 falls in slot 1, so its left block is
    // (32 + 1) * 2 = 66.
    const size_t index = (part * kSlots + size_t(chunk % kSlots)) * 2 + size_t(side);
    return m_storage.data() + index * kChunkFrames;
}

const float* AheadRender::left(size_t part, int64_t chunk) const {
    return const_cast<AheadRender*>(this)->slot(part, chunk, 0);
}

const float* AheadRender::right(size_t part, int64_t chunk) const {
    return const_cast<AheadRender*>(this)->slot(part, chunk, 1);
}

void AheadRender::start(std::vector<ChannelPart>& parts, int64_t lengthFrames) {
    stop();
    m_parts = &parts;
    m_lengthFrames = lengthFrames;
    m_storage.assign(parts.size() * kSlots * 2 * kChunkFrames, 0.0f);
    m_silence.assign(kChunkFrames, 0.0f);
    // Rounded up, so a last partial chunk is rendered whole, past the requested length.
    const int64_t chunks = (lengthFrames + kChunkFrames - 1) / kChunkFrames;
    m_whole.assign(parts.size(), {});
    m_firstChunk.assign(parts.size(), 0);
    std::vector<size_t> ringParts, aheadParts;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int64_t from = parts[i].keys().fromFrame;
        // A cut at or beyond the end has no chunk to keep, so that part goes through the ring.
        if (from > 0 && from / kChunkFrames < chunks) {
            m_firstChunk[i] = from / kChunkFrames;
            m_whole[i].assign(size_t(chunks - m_firstChunk[i]) * 2 * kChunkFrames, 0.0f);
            aheadParts.push_back(i);
        } else {
            ringParts.push_back(i);
        }
    }
    const size_t workers = std::min(ringParts.size(), size_t(m_workers));
    m_stopping = false;
    m_released = 0;
    // One counter per thread, ring workers first; sized before any thread starts, as they write to
    // it.
    m_rendered.assign(workers + aheadParts.size(), 0);
    // The busiest parts first, each to the worker with the least work so far.
    std::vector<size_t> order = ringParts;
    std::stable_sort(order.begin(), order.end(), [&parts](size_t a, size_t b) {
        return parts[a].noteCount() > parts[b].noteCount();
    });
    std::vector<std::vector<size_t>> shares(workers);
    std::vector<int64_t> load(workers, 0);
    for (size_t part : order) {
        // Note counts 10, 7 and 5 on two workers give loads of 10 and 12.
        const size_t w = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        shares[w].push_back(part);
        // A part without notes still counts as 1, so such parts spread out too.
        load[w] += std::max(1, parts[part].noteCount());
    }
    for (size_t w = 0; w < workers; ++w)
        m_threads.emplace_back([this, w, share = std::move(shares[w])] { work(w, share); });
    for (size_t i = 0; i < aheadParts.size(); ++i)
        m_threads.emplace_back(
            [this, w = workers + i, part = aheadParts[i]] { workAhead(w, part); });
}

void AheadRender::stop() {
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // A worker sees the flag only between chunks, so this can wait for one chunk to finish.
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    m_parts = nullptr;
}

// worker thread
void AheadRender::work(size_t worker, std::vector<size_t> parts) {
    const int64_t chunks = (m_lengthFrames + kChunkFrames - 1) / kChunkFrames;
    for (int64_t chunk = 0; chunk < chunks; ++chunk) {
        {
            std::unique_lock lock(m_mutex);
            // Chunk 32 needs release(0) first, because it overwrites the slot of chunk 0.
            m_changed.wait(lock, [&] { return m_stopping || chunk < m_released + kSlots; });
            if (m_stopping)
                return;
        }
        for (size_t part : parts)
            renderChunk(part, chunk, slot(part, chunk, 0), slot(part, chunk, 1));
        markRendered(worker, chunk);
    }
}

// worker thread
void AheadRender::renderChunk(size_t part, int64_t chunk, float* left, float* right) {
    const int64_t first = chunk * kChunkFrames;
    for (int done = 0; done < kChunkFrames; done += Sequencer::kQuantumFrames)
        (*m_parts)[part].render(first + done, Sequencer::kQuantumFrames, left + done, right + done);
}

// worker thread
void AheadRender::markRendered(size_t worker, int64_t chunk) {
    {
        std::lock_guard guard(m_mutex);
        // Set after the samples are written; the mutex makes them visible to the mixer that reads
        // this count.
        m_rendered[worker] = chunk + 1;
    }
    m_changed.notify_all();
}

// worker thread: a piece after a cut, chunk by chunk to its end; its chunks before
// the cut only set its channel state.
void AheadRender::workAhead(size_t worker, size_t part) {
    const int64_t chunks = (m_lengthFrames + kChunkFrames - 1) / kChunkFrames;
    std::vector<float> scratch(2 * size_t(kChunkFrames));
    for (int64_t chunk = 0; chunk < chunks; ++chunk) {
        {
            std::lock_guard guard(m_mutex);
            if (m_stopping)
                return;
        }
        const bool kept = chunk >= m_firstChunk[part];
        renderChunk(part, chunk, kept ? slot(part, chunk, 0) : scratch.data(),
                    kept ? slot(part, chunk, 1) : scratch.data() + kChunkFrames);
        // Discarded chunks count as well, since waitFor() looks at every thread's counter.
        markRendered(worker, chunk);
    }
}

void AheadRender::waitFor(int64_t chunk) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return std::all_of(m_rendered.begin(), m_rendered.end(),
                           [chunk](int64_t done) { return done > chunk; });
    });
}

void AheadRender::release(int64_t chunk) {
    {
        std::lock_guard guard(m_mutex);
        // The count never falls, even if an earlier chunk is released again.
        m_released = std::max(m_released, chunk + 1);
    }
    m_changed.notify_all();
}

}  // namespace audio
