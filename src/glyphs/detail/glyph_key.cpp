/*
 * Joins family, name and set into one lookup key, in the object's own buffer when it fits and in a
 * string otherwise.
 */
#include "glyphs/detail/glyph_key.h"

#include <algorithm>

namespace glyphs::detail {

GlyphKey::GlyphKey(std::string_view family, std::string_view name, bool handwritten) {
    const std::string_view set = handwritten ? "hand" : "standard";
    // The 2 counts the slashes: "roots/C/standard" takes 5 + 1 + 8 + 2 = 16 characters.
    const size_t length = family.size() + name.size() + set.size() + 2;
    char* out = m_buffer;
    if (length > sizeof m_buffer) {
        m_long.resize(length);
        out = m_long.data();
    }
    char* const start = out;
    out = std::copy(family.begin(), family.end(), out);
    *out++ = '/';
    out = std::copy(name.begin(), name.end(), out);
    *out++ = '/';
    std::copy(set.begin(), set.end(), out);
    m_view = std::string_view(start, length);
}

}  // namespace glyphs::detail
