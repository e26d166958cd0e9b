#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

#include "foundation/result.h"

namespace foundation::detail {

// Writes the XML property list of `value` straight into bytes through PlistXmlWriter,
// the same bytes libplist writes, without building libplist's node tree first. Values it leaves to
// libplist (dates, data, UIDs, reals that are not finite) give std::nullopt; a value with no
// property-list form gives the error PropertyList::write gives.
std::optional<Result<QByteArray>> writeXmlDirectly(const QVariant& value);

}  // namespace foundation::detail
