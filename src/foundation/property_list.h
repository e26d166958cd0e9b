#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include "foundation/result.h"

namespace foundation {

// A UID value of a binary property list: an index into a keyed archive's object table.
struct PlistUid {
    quint64 value = 0;

    bool operator==(const PlistUid&) const = default;
};

enum class PropertyListFormat { Xml, Binary };

// Property lists (XML "plist" documents and "bplist00" binaries) <-> QVariant.
//
// Value mapping: string <-> QString, integer <-> qint64 (any integral QVariant writes as
// one), real <-> double, true/false <-> bool, date <-> QDateTime (UTC; the binary form
// counts seconds from 2001-01-01 00:00:00 UTC, the XML form has whole seconds),
// data <-> QByteArray, array <-> QVariantList (QStringList writes as one), dict <->
// QVariantMap (QVariantHash writes as one), UID <-> PlistUid.
//
// Readers never trust their input: nesting deeper than kMaxDepth, cycles and object
// graphs that expand past kMaxNodes (in the binary form, past one node a byte of the
// file) are refused with "error.plist.malformed" or "error.plist.too_deep"; every
// failure is an error, never a crash. Both readers take time in proportion to the
// input's size.
class PropertyList {
public:
    static constexpr int kMaxDepth = 512;
    static constexpr qint64 kMaxNodes = 1 << 22;
    static constexpr qint64 kMaxBytes = qint64(1) << 28;

    // Either format, told apart by the "bplist" signature.
    static Result<QVariant> read(const QByteArray& bytes);
    static Result<QVariant> readXml(const QByteArray& bytes);
    static Result<QVariant> readBinary(const QByteArray& bytes);

    // Fails with "error.plist.unsupported" for a value with no property-list form
    // (an invalid QVariant, an unknown type, text holding U+0000, an unsigned integer
    // above the qint64 range, a date more than 68 years away from 2001), and in the XML
    // form for a text or key that is not isXmlText.
    static Result<QByteArray> write(const QVariant& value, PropertyListFormat format);

    // Whether an XML property list holds `text`: every character is one XML 1.0 allows
    // (tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, and those
    // past U+FFFF as surrogate pairs). U+0000, the other control characters, U+FFFE,
    // U+FFFF and a lone surrogate have no form there: a file holding one is not XML, and
    // no reader takes it back. (A carriage return is kept, but an XML reader gives it
    // back as a line feed.)
    static bool isXmlText(QStringView text);
    // The first character of `text` that is not, as "U+FFFE"; empty when there is none.
    static QString firstNonXmlCharacter(QStringView text);
    // Fails with "error.plist.unsupported" when a text or a key of `value` is not
    // isXmlText; the detail names the character.
    static Status checkXmlText(const QVariant& value);

    // `value` in the form a reader gives back: integers as qint64, reals as double, string
    // lists as QVariantList, hashes as QVariantMap; the same errors as write().
    static Result<QVariant> normalized(const QVariant& value);

    // "bplist00" or "<?xml"/"<plist" at the start.
    static bool looksBinary(const QByteArray& bytes);
};

}  // namespace foundation

Q_DECLARE_METATYPE(foundation::PlistUid)
