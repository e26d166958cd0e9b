#pragma once

#include <QVariant>

namespace foundation::detail {

// How a QVariant is stored in a property list. Both writers (libplist's node builder
// and the direct XML writer) dispatch on this one classification, so they can never
// disagree on which values are containers, integers or text.
enum class PlistValueKind {
    Array,        // QVariantList
    StringArray,  // QStringList, written as an array of strings
    Dict,         // QVariantMap
    Hash,         // QVariantHash, written as a dict
    String,
    Data,  // QByteArray
    Bool,
    Real,      // double or float
    Unsigned,  // 64-bit unsigned types: above the qint64 range they have no form
    Integer,   // every other integer type, read as qint64
    Date,      // QDateTime
    Uid,       // PlistUid
    None,      // no property-list form
};

PlistValueKind plistValueKind(const QVariant& value);

}  // namespace foundation::detail
