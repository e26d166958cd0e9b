#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "foundation/result.h"

namespace foundation {

// An archived object of a class of the program's own (a song, say): its class name and
// its keyed fields, each a value KeyedArchive can hold.
struct ArchivedObject {
    QString className;
    QVariantMap fields;

    bool operator==(const ArchivedObject&) const = default;
};

// The platform's keyed-archive format: a binary property list
//   {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID},
//    "$objects": ["$null", ...]}
// whose objects refer to each other by UID (an index into "$objects"; 0 is nil).
//
// Value mapping: QString <-> string, integers/reals/bool <-> numbers, QByteArray <->
// data, QDateTime <-> NSDate ("NS.time", seconds from 2001-01-01 UTC), QVariantList <->
// NSArray ("NS.objects"), QVariantMap <-> NSDictionary ("NS.keys"/"NS.objects", text
// keys), ArchivedObject <-> an object of its class (each field under its own key), and
// an invalid QVariant <-> nil ("$null"). Every object names its class through "$class",
// a UID of {"$classname", "$classes"}.
//
// The decoder trusts nothing: every UID is checked against the object table, a cycle
// or a value of the wrong kind is refused, and any failure is "error.archive.malformed"
// with a detail, never a crash. Shared objects decode once.
class KeyedArchive {
public:
    static constexpr int kMaxDepth = 256;

    // "error.archive.unsupported" for a value with no archived form.
    static Result<QByteArray> encode(const QVariant& root);
    static Result<QVariant> decode(const QByteArray& archive);
};

}  // namespace foundation

Q_DECLARE_METATYPE(foundation::ArchivedObject)
