#pragma once

#include <QByteArray>
#include <QVariant>

#include "foundation/result.h"

namespace foundation::detail {

// Reads a "bplist00" file into the values PropertyList gives back, in one pass over its
// objects: each object is read once and shared where the file shares it, so the time
// grows with the file's size (libplist's node tree found an array's items one index at
// a time, which made a long array quadratic). The shape is checked first
// (checkBinaryPlistShape) with at most `maxNodes` objects once shared ones are expanded;
// then every object's bytes are checked as it is read. Errors are
// "error.plist.malformed" or "error.plist.too_deep".
Result<QVariant> readBinaryPlist(const QByteArray& bytes, int maxDepth, qint64 maxNodes);

// The reader PropertyList::readBinary had before: libplist's parser and node tree, with
// the shape check in front. Kept to compare the two on real files.
Result<QVariant> readBinaryThroughLibplist(const QByteArray& bytes);

}  // namespace foundation::detail
