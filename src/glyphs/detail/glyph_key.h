#pragma once

// Keys of the outline stores, "family/name/set". Every glyph drawn looks one up, so a key
// is built on the stack and found without allocating.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace glyphs::detail {

class GlyphKey {
public:
    GlyphKey(std::string_view family, std::string_view name, bool handwritten);
    GlyphKey(const GlyphKey&) = delete;
    GlyphKey& operator=(const GlyphKey&) = delete;

    std::string_view view() const { return m_view; }
    std::string str() const { return std::string(m_view); }

private:
    char m_buffer[96];
    std::string m_long;  // only for keys longer than the buffer
    std::string_view m_view;
};

struct GlyphKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename T>
using KeyedStore = std::unordered_map<std::string, T, GlyphKeyHash, std::equal_to<>>;

}  // namespace glyphs::detail
