/*
 * Moves samples through a fixed ring, where a call transfers the full count or returns false and
 * changes nothing. The shared count changes only after the copy, so samples are counted once they
 * are in place and room is given back once they are read.
 */
#include "audio/ring_buffer.h"

#include <algorithm>

namespace audio {

bool RingBuffer::write(const float* samples, size_t count) {
    if (count > space())
        return false;
    // Splits at the end of the storage: with capacity 8, position 6 and count 5, two go to the end
    // and three to the start.
    const size_t first = std::min(count, capacity() - m_writePos);
    std::copy_n(samples, first, m_storage.data() + m_writePos);
    std::copy_n(samples + first, count - first, m_storage.data());
    // The max avoids a modulo by zero when the capacity is 0.
    m_writePos = (m_writePos + count) % std::max<size_t>(capacity(), 1);
    m_count.fetch_add(count, std::memory_order_seq_cst);
    return true;
}

bool RingBuffer::writeZeros(size_t count) {
    if (count > space())
        return false;
    for (size_t i = 0; i < count; ++i)
        m_storage[(m_writePos + i) % capacity()] = 0.0f;
    m_writePos = (m_writePos + count) % std::max<size_t>(capacity(), 1);
    m_count.fetch_add(count, std::memory_order_seq_cst);
    return true;
}

bool RingBuffer::read(float* samples, size_t count) {
    if (count > available())
        return false;
    const size_t first = std::min(count, capacity() - m_readPos);
    std::copy_n(m_storage.data() + m_readPos, first, samples);
    std::copy_n(m_storage.data(), count - first, samples + first);
    m_readPos = (m_readPos + count) % std::max<size_t>(capacity(), 1);
    m_count.fetch_sub(count, std::memory_order_seq_cst);
    return true;
}

}  // namespace audio
