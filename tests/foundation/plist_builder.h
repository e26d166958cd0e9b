/*
 * Collects encoded objects in a list and lays them out as one binary property list. The add
 * methods encode an object, append it and return its index, which other objects use as their
 * reference. References are not checked, so an object may point at itself, at a later one or at
 * nothing. build() changes nothing, so one builder can give several files with different top
 * objects.
 */
#pragma once

#include <QByteArray>
#include <QList>

// Builds "bplist00" files object by object, so tests can make shapes a writer never
// would (cycles, references to no object, deep chains).
namespace test {

// The highest byte comes first, and bytes beyond size are cut off: 0x0102 in 4 bytes gives 00 00
// 01 02.
inline QByteArray bigEndian(quint64 value, int size) {
    QByteArray bytes(size, '\0');
    for (int i = size - 1; i >= 0; --i) {
        bytes[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
    return bytes;
}

class BinaryPlistBuilder {
public:
    // Returns the index of the new object (its bytes as they stand in the file).
    int add(const QByteArray& object) {
        m_objects.append(object);
        return static_cast<int>(m_objects.size()) - 1;
    }
    // An array of the given references (reference size 4 bytes).
    int addArray(const QList<quint64>& refs) {
        QByteArray bytes;
        appendMarker(bytes, 0xA, refs.size());
        for (quint64 ref : refs) {
            bytes += bigEndian(ref, kRefSize);
        }
        return add(bytes);
    }
    // The marker's count comes from keys alone, so values needs the same length for a well-formed
    // dictionary.
    int addDict(const QList<quint64>& keys, const QList<quint64>& values) {
        QByteArray bytes;
        appendMarker(bytes, 0xD, keys.size());
        for (quint64 ref : keys) {
            bytes += bigEndian(ref, kRefSize);
        }
        for (quint64 ref : values) {
            bytes += bigEndian(ref, kRefSize);
        }
        return add(bytes);
    }
    int addAscii(const QByteArray& text) {
        QByteArray bytes;
        appendMarker(bytes, 0x5, text.size());
        return add(bytes + text);
    }
    int addUid(quint64 value) { return add(QByteArray(1, char(0x87)) + bigEndian(value, 8)); }
    int addInteger(qint64 value) {
        return add(QByteArray(1, char(0x13)) + bigEndian(static_cast<quint64>(value), 8));
    }

    QByteArray build(quint64 top = 0) const {
        QByteArray file("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& object : m_objects) {
            offsets.append(static_cast<quint64>(file.size()));
            file += object;
        }
        const quint64 tableOffset = static_cast<quint64>(file.size());
        for (quint64 offset : offsets) {
            file += bigEndian(offset, 8);
        }
        // The trailer is 32 bytes: 6 zeros, two width bytes and three 8-byte numbers.
        file += QByteArray(6, '\0');
        file += char(8);
        file += char(kRefSize);
        file += bigEndian(static_cast<quint64>(m_objects.size()), 8);
        file += bigEndian(top, 8);
        file += bigEndian(tableOffset, 8);
        return file;
    }

private:
    static constexpr int kRefSize = 4;

    // Three items of type 0xA give the byte A3. From 15 on, the low half is F and the count
    // follows as an 8-byte integer.
    static void appendMarker(QByteArray& bytes, int type, qsizetype count) {
        if (count < 15) {
            bytes += char((type << 4) | int(count));
        } else {
            bytes += char((type << 4) | 0xF);
            bytes += char(0x13);
            bytes += bigEndian(static_cast<quint64>(count), 8);
        }
    }

    QList<QByteArray> m_objects;
};

}  // namespace test
