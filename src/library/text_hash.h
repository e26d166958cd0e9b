#pragma once

#include <QByteArrayView>
#include <QRandomGenerator>
#include <QStringView>

#include <cstdint>
#include <cstring>

namespace library {

// A seeded hash of a text's UTF-16 units, for the load's own tables of titles,
// composers and styles. Qt's string hash takes an AES path on this kind of processor
// that costs several times more than the whole lookup should when it runs among other
// vector code; these tables are filled once per song at every load. The seed is drawn
// once per process, so texts from an imported link cannot be made to collide.
struct TextHash {
    size_t operator()(QStringView text) const noexcept {
        return bytesHash(text.data(), size_t(text.size()) * sizeof(char16_t));
    }
    // The same over a text's stored bytes (UTF-8).
    size_t operator()(QByteArrayView text) const noexcept {
        return bytesHash(text.data(), size_t(text.size()));
    }

private:
    static size_t bytesHash(const void* data, size_t length) noexcept {
        static const uint64_t seed = QRandomGenerator::system()->generate64() | 1;
        const auto* bytes = static_cast<const unsigned char*>(data);
        uint64_t h = seed ^ (length * 0x9E3779B97F4A7C15ull);
        while (length >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes, 8);
            h = mix(h ^ word);
            bytes += 8;
            length -= 8;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, bytes, length);
        return size_t(mix(h ^ tail ^ (uint64_t(length) << 56)));
    }

    // SplitMix64's finaliser.
    static uint64_t mix(uint64_t x) noexcept {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
};

}  // namespace library
