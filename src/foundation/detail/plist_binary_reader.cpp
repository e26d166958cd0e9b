/*
 * Turns the bytes of a binary property list into a tree of QVariant values. The shape check has to
 * pass first, because the reader takes its sizes and offsets from the trailer as they stand and
 * uses some of them without a bounds check. From the top object it then recurses: object() looks
 * up or converts an index, convert() picks a branch by the marker byte, and the container branches
 * call object() again for what they refer to. The first error met travels back up through every
 * level and becomes the result.
 */
#include "foundation/detail/plist_binary_reader.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "foundation/detail/plist_shape_check.h"
#include "foundation/property_list.h"  // PlistUid

namespace foundation::detail::bplist {
namespace {

// The reader finds the trailer by subtracting this from the size, so shorter input must be turned
// away before a Reader is built.
constexpr quint64 kTrailerBytes = 32;
// 2001-01-01 00:00:00 UTC, the binary form's date origin, in Unix milliseconds.
constexpr qint64 kDateOriginMs = 978307200000;

Error malformedObject(const char* why) {
    return makeError(QStringLiteral("error.plist.malformed"), QString::fromLatin1(why));
}

// The bytes 01 2C give 1 * 256 + 44 = 300. Nothing is bounds-checked here: the caller must know
// that `size` bytes are readable, and past 8 bytes the leading ones would be shifted out.
quint64 bigEndianAt(const uchar* at, quint64 size) {
    quint64 value = 0;
    for (quint64 i = 0; i < size; ++i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// The file as the shape check accepted it, read object by object. Each object is
// converted once; a reference to it again takes the converted value, which Qt shares.
class Reader {
public:
    // Only a pointer into `bytes` is kept, so the array must stay alive and unchanged as long as
    // the reader is used.
    Reader(const QByteArray& bytes, int maxDepth)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_maxDepth(maxDepth) {
        const uchar* trailer = m_data + static_cast<quint64>(bytes.size()) - kTrailerBytes;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = bigEndianAt(trailer + 8, 8);
        m_top = bigEndianAt(trailer + 16, 8);
        m_tableOffset = bigEndianAt(trailer + 24, 8);
        // Sized once and never again: object() holds a reference into this vector while it
        // recurses, and a resize would leave that reference dangling.
        m_values.resize(static_cast<std::size_t>(m_objectCount));
    }

    Result<QVariant> read() { return object(m_top, 0); }

private:
    // The value is remembered only after its conversion has finished, so an object that contains
    // itself is not found here on the way down; the depth limit in array() and dictionary() is
    // what ends such a cycle.
    Result<QVariant> object(quint64 index, int depth) {
        if (index >= m_objectCount) {
            return malformedObject("reference to no object");
        }
        std::optional<QVariant>& known = m_values[static_cast<std::size_t>(index)];
        if (known) {
            return *known;
        }
        Result<QVariant> value = convert(index, depth);
        if (value) {
            known = *value;
        }
        return value;
    }

    // With 2-byte offsets and the table at 100, the entry of object 3 is read from bytes 106 and
    // 107. `index` must already be below m_objectCount.
    quint64 offsetOf(quint64 index) const {
        return bigEndianAt(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
    }

    // Whether `count` bytes from `position` lie inside the object area.
    bool fits(quint64 position, quint64 count) const {
        // Compared by subtraction because `position + count` could overflow with numbers from the
        // file; the first test keeps the subtraction from wrapping. With the table at 100, 2 bytes
        // from 98 fit and 3 do not.
        return position <= m_tableOffset && count <= m_tableOffset - position;
    }

    // The count of a string, data or container object and where its contents begin.
    struct Extent {
        quint64 count = 0;
        quint64 position = 0;
    };
    // A low nibble of 0 to 14 is the count itself; 15 says that an integer object holding the
    // count follows. For 5F 10 14 the marker 10 announces one byte, 14 gives a count of 20, and
    // the contents begin three bytes after `offset`. Whether the contents fit is left to the
    // callers.
    std::optional<Extent> extentOf(quint64 offset) const {
        Extent extent{static_cast<quint64>(m_data[offset] & 0x0F), offset + 1};
        if (extent.count != 0x0F) {
            return extent;
        }
        if (!fits(extent.position, 1) || (m_data[extent.position] >> 4) != 0x1) {
            return std::nullopt;
        }
        // The nibble is a power of two, so it can ask for up to 32768 bytes; more than 8 would not
        // fit the 64-bit count and is refused.
        const quint64 lengthBytes = quint64(1) << (m_data[extent.position] & 0x0F);
        ++extent.position;
        if (lengthBytes > 8 || !fits(extent.position, lengthBytes)) {
            return std::nullopt;
        }
        extent.count = bigEndianAt(m_data + extent.position, lengthBytes);
        extent.position += lengthBytes;
        return extent;
    }

    Result<QVariant> convert(quint64 index, int depth) {
        const quint64 offset = offsetOf(index);
        const uchar marker = m_data[offset];
        const int low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                // Other markers of this group, such as 0x00, leave the switch and end in the error
                // below it.
                if (marker == 0x08 || marker == 0x09) {
                    return QVariant(marker == 0x09);
                }
                break;
            case 0x1:
                return integer(offset + 1, low);
            case 0x2:
                return real(offset + 1, low);
            case 0x3:
                if (marker == 0x33) {
                    return date(offset + 1);
                }
                break;
            case 0x4:
            case 0x5:
            case 0x6:
                return bytesObject(offset, marker >> 4);
            case 0x8: {
                // The nibble holds the size less one: 0x80 is followed by one byte, 0x83 by four.
                const auto size = static_cast<quint64>(low) + 1;
                if (size > 8 || !fits(offset + 1, size)) {
                    return malformedObject("bad UID");
                }
                return QVariant::fromValue(PlistUid{bigEndianAt(m_data + offset + 1, size)});
            }
            case 0xA:
            case 0xC:  // a set reads as an array, as libplist read it
                return array(offset, depth);
            case 0xD:
                return dictionary(offset, depth);
            default:
                break;
        }
        return malformedObject("unknown value type");
    }

    Result<QVariant> integer(quint64 position, int sizeLog) const {
        if (sizeLog > 4 || !fits(position, quint64(1) << sizeLog)) {
            return malformedObject("bad integer");
        }
        // 1, 2 and 4 bytes are unsigned, 8 bytes two's complement; of 16 bytes the low 8.
        const quint64 size = std::min<quint64>(quint64(1) << sizeLog, 8);
        // Not zero only for the 16-byte form, where 16 - 8 = 8 passes over the upper half; a
        // number that needs that half is cut to its low 64 bits.
        const quint64 skip = (quint64(1) << sizeLog) - size;
        return QVariant(static_cast<qint64>(bigEndianAt(m_data + position + skip, size)));
    }

    Result<QVariant> real(quint64 position, int sizeLog) const {
        if ((sizeLog != 2 && sizeLog != 3) || !fits(position, quint64(1) << sizeLog)) {
            return malformedObject("bad real");
        }
        // The bits are assembled as an integer before the cast, so the result does not depend on
        // the machine's byte order or on alignment.
        if (sizeLog == 2) {
            const auto bits = static_cast<std::uint32_t>(bigEndianAt(m_data + position, 4));
            return QVariant(static_cast<double>(std::bit_cast<float>(bits)));
        }
        return QVariant(std::bit_cast<double>(bigEndianAt(m_data + position, 8)));
    }

    Result<QVariant> date(quint64 position) const {
        if (!fits(position, 8)) {
            return malformedObject("bad date");
        }
        const double seconds = std::bit_cast<double>(bigEndianAt(m_data + position, 8));
        // Whole seconds and the microseconds beyond them, as libplist split the value
        // (the subtraction is exact, so a stored millisecond is never lost), held to
        // what the writers can store again.
        constexpr double kLeast = std::numeric_limits<int32_t>::min();
        constexpr double kMost = std::numeric_limits<int32_t>::max();
        // NaN becomes 0 and so reads as the origin date itself; infinities and far-off dates stop
        // at the nearer limit.
        const double whole =
            std::isnan(seconds) ? 0 : std::clamp(std::trunc(seconds), kLeast, kMost);
        // A clamped value gets no fraction, since the difference would then be the distance to the
        // limit. For -1.5, `whole` is -1 and the fraction -500000, which makes -1000 - 500 = -1500
        // ms.
        const double fraction = std::isfinite(seconds) && whole == std::trunc(seconds)
                                    ? std::trunc((seconds - whole) * 1e6)
                                    : 0;
        const qint64 ms = static_cast<qint64>(whole) * 1000 + static_cast<qint64>(fraction) / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(kDateOriginMs + ms, Qt::UTC));
    }

    Result<QVariant> bytesObject(quint64 offset, int type) const {
        const std::optional<Extent> extent = extentOf(offset);
        // The count of a UTF-16 text is in code units, not bytes. Dividing the room left by the
        // unit avoids an overflow in `count * 2`: with 9 bytes left, at most 4 units are accepted.
        const quint64 unit = type == 0x6 ? 2 : 1;
        if (!extent || !fits(extent->position, 0) ||
            extent->count > (m_tableOffset - extent->position) / unit) {
            return malformedObject("object runs past the object area");
        }
        const char* const begin = reinterpret_cast<const char*>(m_data + extent->position);
        const auto count = static_cast<qsizetype>(extent->count);
        if (type == 0x4) {
            return QVariant(QByteArray(begin, count));
        }
        if (type == 0x5) {
            return QVariant(QString::fromUtf8(begin, count));
        }
        QString text(count, Qt::Uninitialized);
        char16_t* const units = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < count; ++i) {
            const uchar* const at = m_data + extent->position + static_cast<quint64>(i) * 2;
            // The units are stored high byte first and may start at an odd address, so each is put
            // together from its bytes: 20 AC gives U+20AC.
            units[i] = static_cast<char16_t>((at[0] << 8) | at[1]);
        }
        // A lone surrogate reads as U+FFFD, as the UTF-8 round trip gave it.
        return QVariant(text.isValidUtf16() ? text : QString::fromUtf8(text.toUtf8()));
    }

    // The references of a container; the shape check has held them inside the area.
    std::optional<Extent> referencesAt(quint64 offset, quint64 perItem) const {
        // `perItem` is 1 for an array and 2 for a dictionary, whose count is of pairs. m_refSize
        // must not be zero, as it divides here.
        const std::optional<Extent> extent = extentOf(offset);
        if (!extent || !fits(extent->position, 0) ||
            extent->count > (m_tableOffset - extent->position) / (m_refSize * perItem)) {
            return std::nullopt;
        }
        return extent;
    }

    quint64 referenceAt(const Extent& refs, quint64 i) const {
        return bigEndianAt(m_data + refs.position + i * m_refSize, m_refSize);
    }

    Result<QVariant> array(quint64 offset, int depth) {
        // The top object is at depth 0, so a limit of 1 allows one container of plain values and
        // refuses a container inside it.
        if (depth >= m_maxDepth) {
            return makeError(QStringLiteral("error.plist.too_deep"),
                             QStringLiteral("nesting too deep"));
        }
        const std::optional<Extent> refs = referencesAt(offset, 1);
        if (!refs) {
            return malformedObject("container runs past the object area");
        }
        QVariantList list;
        list.reserve(static_cast<qsizetype>(refs->count));
        for (quint64 i = 0; i < refs->count; ++i) {
            Result<QVariant> item = object(referenceAt(*refs, i), depth + 1);
            if (!item) {
                return item.error();
            }
            list.append(std::move(*item));
        }
        return QVariant(list);
    }

    Result<QVariant> dictionary(quint64 offset, int depth) {
        if (depth >= m_maxDepth) {
            return makeError(QStringLiteral("error.plist.too_deep"),
                             QStringLiteral("nesting too deep"));
        }
        const std::optional<Extent> refs = referencesAt(offset, 2);
        if (!refs) {
            return malformedObject("container runs past the object area");
        }
        QVariantMap map;
        for (quint64 i = 0; i < refs->count; ++i) {
            const quint64 keyIndex = referenceAt(*refs, i);
            // Tested before object() would do it, because the key's marker is looked up through
            // the offset table first.
            if (keyIndex >= m_objectCount) {
                return malformedObject("reference to no object");
            }
            // Without this test a number used as a key would pass, as toString() below would turn
            // it into text.
            const int keyType = m_data[offsetOf(keyIndex)] >> 4;
            if (keyType != 0x5 && keyType != 0x6) {
                return malformedObject("a dictionary key that is not a text");
            }
            Result<QVariant> key = object(keyIndex, depth + 1);
            if (!key) {
                return key.error();
            }
            // All key references come first, then all values in the same order: with 3 pairs, the
            // key at 1 belongs to the value at 3 + 1 = 4.
            Result<QVariant> value = object(referenceAt(*refs, refs->count + i), depth + 1);
            if (!value) {
                return value.error();
            }
            // A repeated key keeps its last value.
            map.insert(key->toString(), std::move(*value));
        }
        return QVariant(map);
    }

    const uchar* m_data;
    int m_maxDepth;
    quint64 m_offsetSize = 1;
    quint64 m_refSize = 1;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_tableOffset = 0;
    std::vector<std::optional<QVariant>> m_values;
};

}  // namespace
}  // namespace foundation::detail::bplist

namespace foundation::detail {

Result<QVariant> readBinaryPlist(const QByteArray& bytes, int maxDepth, qint64 maxNodes) {
    // `maxNodes` goes to the check alone, while `maxDepth` is applied again by the reader as it
    // recurses.
    if (Status status = checkBinaryPlistShape(bytes, maxDepth, maxNodes); !status) {
        return status.error();
    }
    bplist::Reader reader(bytes, maxDepth);
    return reader.read();
}

}  // namespace foundation::detail
