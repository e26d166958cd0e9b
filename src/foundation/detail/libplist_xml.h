#pragma once

#include <QByteArray>
#include <QVariant>

#include "foundation/result.h"

namespace foundation::detail {

// The reader PropertyList::readXml had before the streaming one: libplist's parser and
// node tree, with the shape check in front. Kept to compare the two on real files.
Result<QVariant> readXmlThroughLibplist(const QByteArray& bytes);

}  // namespace foundation::detail
