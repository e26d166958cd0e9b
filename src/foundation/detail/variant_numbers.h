#pragma once

#include <QVariant>

namespace foundation::detail {

// The QVariant types the defaults and the keyed archive keep as numbers: every integer
// type from short to 64 bits, signed or not, and double or float.
bool isIntegerVariant(const QVariant& value);
bool isRealVariant(const QVariant& value);

}  // namespace foundation::detail
