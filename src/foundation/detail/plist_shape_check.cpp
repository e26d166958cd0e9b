/*
 * Walks a property list's raw bytes without building any values, and refuses bytes that are out of
 * range, cyclic, nested too deep or too large once expanded. For the binary form, readTrailer must
 * come first: the other helpers index the object table on the strength of its checks. referencesOf
 * then checks one object and says where its references lie, and checkBinaryPlistShape follows them
 * with a stack of its own instead of recursion. The XML form is only scanned for tags, with a
 * counter for the depth.
 */
#include "foundation/detail/plist_shape_check.h"

#include <cstring>
#include <vector>

namespace foundation::detail {
namespace {

constexpr int kTrailerSize = 32;
constexpr int kHeaderSize = 8;

Error malformed(const char* why) {
    return makeError(QStringLiteral("error.plist.malformed"), QString::fromLatin1(why));
}

Error tooDeep() {
    return makeError(QStringLiteral("error.plist.too_deep"),
                     QStringLiteral("nesting or expansion past the limit"));
}

// Each byte shifts the earlier ones up, so 0x01 0x02 gives 258. A size above 8 would push the
// first bytes out of the result, so callers keep it within 1 to 8.
quint64 readBigEndian(const uchar* at, int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// Borrows the bytes it was read from: `data` points into the caller's QByteArray, which must
// outlive the layout and stay unchanged.
struct BinaryLayout {
    const uchar* data = nullptr;
    quint64 size = 0;
    int offsetSize = 0;
    int refSize = 0;
    quint64 objectCount = 0;
    quint64 topObject = 0;
    quint64 tableOffset = 0;
};

Result<BinaryLayout> readTrailer(const QByteArray& bytes) {
    BinaryLayout layout;
    layout.data = reinterpret_cast<const uchar*>(bytes.constData());
    layout.size = static_cast<quint64>(bytes.size());
    // The size test comes first: under 40 bytes the trailer would overlap the header or start
    // before the buffer.
    if (layout.size < kHeaderSize + kTrailerSize || std::memcmp(layout.data, "bplist00", 8) != 0) {
        return malformed("no binary property list header");
    }
    const uchar* trailer = layout.data + layout.size - kTrailerSize;
    layout.offsetSize = trailer[6];
    layout.refSize = trailer[7];
    layout.objectCount = readBigEndian(trailer + 8, 8);
    layout.topObject = readBigEndian(trailer + 16, 8);
    layout.tableOffset = readBigEndian(trailer + 24, 8);
    const quint64 end = layout.size - kTrailerSize;
    if (layout.offsetSize < 1 || layout.offsetSize > 8 || layout.refSize < 1 ||
        layout.refSize > 8) {
        return malformed("bad offset or reference size");
    }
    // The table's length is compared by division, since a count taken from the file could overflow
    // when multiplied. With 100 bytes between the table and the trailer and 2-byte offsets, at
    // most 50 objects pass. This also ties the vectors of the walk to the file's size.
    if (layout.objectCount == 0 || layout.topObject >= layout.objectCount ||
        layout.tableOffset < kHeaderSize || layout.tableOffset > end ||
        layout.objectCount > (end - layout.tableOffset) / static_cast<quint64>(layout.offsetSize)) {
        return malformed("bad object table");
    }
    return layout;
}

// Where a container's references lie (none for a scalar), or an error for a container
// whose references run out of the object area.
struct References {
    quint64 position = 0;
    quint64 count = 0;
};

// `index` must be below objectCount, as it is not tested here. Each limit is the table's offset
// and not the end of the file, so no object can reach into the offset table.
Result<References> referencesOf(const BinaryLayout& layout, quint64 index) {
    const quint64 offset = readBigEndian(
        layout.data + layout.tableOffset + index * static_cast<quint64>(layout.offsetSize),
        layout.offsetSize);
    if (offset < kHeaderSize || offset >= layout.tableOffset) {
        return malformed("object offset out of range");
    }
    const uchar marker = layout.data[offset];
    const int type = marker >> 4;
    // Arrays (0xA), ordered sets (0xB), sets (0xC) and dictionaries (0xD) hold
    // references; ASCII (0x5) and UTF-16 (0x6) strings are checked for NUL, which
    // libplist's accessors assert against.
    const bool container = type >= 0xA && type <= 0xD;
    if (!container && type != 0x5 && type != 0x6) {
        return References{};
    }
    // The low four bits hold the length itself up to 14; 15 says that an integer with the real
    // length follows the marker.
    quint64 count = marker & 0x0F;
    quint64 position = offset + 1;
    if (count == 0x0F) {
        if (position >= layout.tableOffset || (layout.data[position] >> 4) != 0x1) {
            return malformed("bad object length");
        }
        // The low four bits of the length's own marker are a power of two: 0x5F 0x10 0x14 is a
        // string whose length takes 1 << 0 = 1 byte and is 20. Powers above 3 would need more than
        // 8 bytes and are refused.
        const int lengthSize = 1 << (layout.data[position] & 0x0F);
        ++position;
        if (lengthSize > 8 || position + static_cast<quint64>(lengthSize) > layout.tableOffset) {
            return malformed("bad object length");
        }
        count = readBigEndian(layout.data + position, lengthSize);
        position += static_cast<quint64>(lengthSize);
    }
    if (!container) {
        const quint64 unit = type == 0x6 ? 2 : 1;
        // `position` is at most tableOffset here, so the subtraction cannot wrap, and dividing by
        // the unit avoids doubling an unchecked count.
        if (count > (layout.tableOffset - position) / unit) {
            return malformed("string runs past the object area");
        }
        for (quint64 i = 0; i < count; ++i) {
            const uchar* at = layout.data + position + i * unit;
            // A UTF-16 unit is NUL only when both bytes are zero, so the letter A, stored as 0x00
            // 0x41, passes.
            if (at[0] == 0 && (unit == 1 || at[1] == 0)) {
                return malformed("string holds NUL");
            }
        }
        return References{};
    }
    const quint64 available =
        (layout.tableOffset - position) / static_cast<quint64>(layout.refSize);
    // `count` is held to `available` before it is doubled, so the doubling cannot overflow.
    if (count > available || (type == 0xD && count * 2 > available)) {
        return malformed("container runs past the object area");
    }
    // A dictionary stores its key references and then its value references, so three pairs are
    // walked as six children.
    return References{position, type == 0xD ? count * 2 : count};
}

quint64 referenceAt(const BinaryLayout& layout, const References& refs, quint64 i) {
    return readBigEndian(layout.data + refs.position + i * static_cast<quint64>(layout.refSize),
                         layout.refSize);
}

}  // namespace

Status checkBinaryPlistShape(const QByteArray& bytes, int maxDepth, qint64 maxNodes) {
    const Result<BinaryLayout> trailer = readTrailer(bytes);
    if (!trailer) {
        return trailer.error();
    }
    const BinaryLayout& layout = *trailer;
    // Iterative post-order walk from the top object: grey objects are on the path (one met
    // again is a cycle), black ones are done and know their expanded size.
    enum class Colour : uchar { White, Grey, Black };
    std::vector<Colour> colour(static_cast<std::size_t>(layout.objectCount), Colour::White);
    std::vector<qint64> expanded(static_cast<std::size_t>(layout.objectCount), 0);
    // `next` is the reference to follow next, and `total` the expanded size so far, starting at 1
    // for the object itself.
    struct Frame {
        quint64 index;
        References refs;
        quint64 next = 0;
        qint64 total = 1;
    };
    std::vector<Frame> path;
    // An object goes on the path only after its own bytes have been checked. Scalars take a level
    // too: with maxDepth 2, an array in an array passes only if the inner one is empty.
    auto enter = [&](quint64 index) -> Status {
        if (static_cast<int>(path.size()) >= maxDepth) {
            return tooDeep();
        }
        const Result<References> refs = referencesOf(layout, index);
        if (!refs) {
            return refs.error();
        }
        colour[index] = Colour::Grey;
        path.push_back(Frame{index, *refs});
        return {};
    };
    if (Status status = enter(layout.topObject); !status) {
        return status;
    }
    while (!path.empty()) {
        Frame& frame = path.back();
        // With its children all counted, the object's total is kept for later references to it and
        // added to its parent's. The total is copied before pop_back, which ends the life of
        // `frame`.
        if (frame.next == frame.refs.count) {
            colour[frame.index] = Colour::Black;
            expanded[frame.index] = frame.total;
            const qint64 total = frame.total;
            path.pop_back();
            if (!path.empty() && (path.back().total += total) > maxNodes) {
                return tooDeep();
            }
            continue;
        }
        // `next` moves on before the child is entered, because enter may reallocate `path` and
        // leave `frame` dangling; the loop takes a new reference each round.
        const quint64 child = referenceAt(layout, frame.refs, frame.next++);
        if (child >= layout.objectCount) {
            return malformed("reference to no object");
        }
        if (colour[child] == Colour::Grey) {
            return malformed("reference cycle");
        }
        // A finished object is not walked again, but its whole size counts again: an array that
        // refers twice to one string totals 1 + 1 + 1 = 3. This keeps the walk short however far
        // shared objects would expand.
        if (colour[child] == Colour::Black) {
            if ((frame.total += expanded[child]) > maxNodes) {
                return tooDeep();
            }
            continue;
        }
        if (Status status = enter(child); !status) {
            return status;
        }
    }
    return {};
}

Status checkXmlPlistDepth(const QByteArray& bytes, int maxDepth) {
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    auto startsWith = [&](qsizetype at, const char* text) {
        const auto length = static_cast<qsizetype>(std::strlen(text));
        return at + length <= size &&
               std::memcmp(data + at, text, static_cast<std::size_t>(length)) == 0;
    };
    // An end mark that is never found gives the document's size, which ends the caller's loop.
    auto skipPast = [&](qsizetype from, const char* end) {
        const qsizetype found = bytes.indexOf(end, from);
        return found < 0 ? size : found + static_cast<qsizetype>(std::strlen(end));
    };
    auto isTagEnd = [&](qsizetype at) {
        return at >= size || data[at] == '>' || data[at] == '/' || data[at] == ' ' ||
               data[at] == '\t' || data[at] == '\r' || data[at] == '\n';
    };
    // libplist asserts on text holding NUL, raw or as a character reference.
    if (bytes.contains('\0')) {
        return malformed("NUL byte");
    }
    // Leading zeros are skipped and a semicolon must follow at once, so &#0; and &#x00; are
    // refused while &#10; and &#x0A; pass. The search covers the whole document, comments and
    // CDATA included.
    for (qsizetype at = bytes.indexOf("&#"); at >= 0; at = bytes.indexOf("&#", at + 2)) {
        qsizetype k = at + 2;
        if (k < size && (data[k] == 'x' || data[k] == 'X')) {
            ++k;
        }
        while (k < size && data[k] == '0') {
            ++k;
        }
        if (k < size && data[k] == ';') {
            return malformed("character reference to NUL");
        }
    }
    int depth = 0;
    qsizetype i = 0;
    while ((i = bytes.indexOf('<', i)) >= 0) {
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(i, "</array") || startsWith(i, "</dict")) {
            // A closing tag without an opening one leaves the depth at 0, so stray closing tags
            // cannot make room for deeper nesting later.
            depth = depth > 0 ? depth - 1 : 0;
            i += 2;
        } else if ((startsWith(i, "<array") && isTagEnd(i + 6)) ||
                   (startsWith(i, "<dict") && isTagEnd(i + 5))) {
            const qsizetype close = bytes.indexOf('>', i);
            // An element such as <array/> opens and closes at once, so it adds no depth.
            const bool selfClosing = close > 0 && data[close - 1] == '/';
            if (!selfClosing && ++depth > maxDepth) {
                return tooDeep();
            }
            i = close < 0 ? size : close + 1;
        } else {
            ++i;
        }
    }
    return {};
}

}  // namespace foundation::detail
