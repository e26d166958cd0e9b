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
    return std::min(parts, processors - 1);
}

AheadRender::AheadRender(int workers) : m_workers(std::max(1, workers)) {}

AheadRender::~AheadRender() {
    stop();
}

float* AheadRender::slot(size_t part, int64_t chunk, int side) {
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
    const size_t workers = std::min(parts.size(), size_t(m_workers));
    m_stopping = false;
    m_released = 0;
    m_rendered.assign(workers, 0);
    // The busiest parts first, each to the worker with the least work so far.
    std::vector<size_t> order(parts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&parts](size_t a, size_t b) {
        return parts[a].noteCount() > parts[b].noteCount();
    });
    std::vector<std::vector<size_t>> shares(workers);
    std::vector<int64_t> load(workers, 0);
    for (size_t part : order) {
        const size_t w = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        shares[w].push_back(part);
        load[w] += std::max(1, parts[part].noteCount());
    }
    for (size_t w = 0; w < workers; ++w)
        m_threads.emplace_back([this, w, share = std::move(shares[w])] { work(w, share); });
}

void AheadRender::stop() {
    {
        std::lock_guard guard(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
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
            m_changed.wait(lock, [&] { return m_stopping || chunk < m_released + kSlots; });
            if (m_stopping)
                return;
        }
        for (size_t part : parts) {
            float* left = slot(part, chunk, 0);
            float* right = slot(part, chunk, 1);
            const int64_t first = chunk * kChunkFrames;
            for (int done = 0; done < kChunkFrames; done += Sequencer::kQuantumFrames)
                (*m_parts)[part].render(first + done, Sequencer::kQuantumFrames, left + done,
                                        right + done);
        }
        {
            std::lock_guard guard(m_mutex);
            m_rendered[worker] = chunk + 1;
        }
        m_changed.notify_all();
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
        m_released = std::max(m_released, chunk + 1);
    }
    m_changed.notify_all();
}

}  // namespace audio
