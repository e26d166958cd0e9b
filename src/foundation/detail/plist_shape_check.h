#pragma once

#include <QByteArray>

#include "foundation/result.h"

namespace foundation::detail {

// Checks the shape of a property list before libplist parses it, since libplist recurses
// once per nesting level (and copies shared objects): a hostile file could otherwise
// exhaust the stack or memory. Both return "error.plist.malformed" or
// "error.plist.too_deep".

// A "bplist00" file: trailer, offset table and every container's references in range,
// no text holding NUL, no cycle, nesting at most maxDepth, at most maxNodes objects once shared
// ones are expanded.
Status checkBinaryPlistShape(const QByteArray& bytes, int maxDepth, qint64 maxNodes);

// An XML document: <array>/<dict> nesting at most maxDepth (comments, CDATA sections
// and processing instructions skipped), and no NUL, raw or as a character reference.
Status checkXmlPlistDepth(const QByteArray& bytes, int maxDepth);

}  // namespace foundation::detail
