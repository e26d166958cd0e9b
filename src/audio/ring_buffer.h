#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace audio {

// A lock-free ring of float samples with one writer thread and one reader thread.
// The count of samples held changes by atomic addition with a full barrier; the
// write position belongs to the writer and the read position to the reader. A
// block goes in or out whole (across the end of the storage), or not at all.
class RingBuffer {
public:
    explicit RingBuffer(size_t capacitySamples = 0) : m_storage(capacitySamples) {}

    size_t capacity() const { return m_storage.size(); }
    size_t available() const { return m_count.load(std::memory_order_seq_cst); }
    size_t space() const { return capacity() - available(); }

    // Writer side: false (and nothing written) when the block does not fit whole.
    bool write(const float* samples, size_t count);
    bool writeZeros(size_t count);
    // Reader side: false (and nothing read) when fewer samples are held.
    bool read(float* samples, size_t count);

private:
    std::vector<float> m_storage;
    std::atomic<size_t> m_count{0};
    size_t m_writePos = 0;
    size_t m_readPos = 0;
};

}  // namespace audio
