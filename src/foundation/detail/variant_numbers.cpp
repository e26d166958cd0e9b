/*
 * Both tests look only at the stored type and try no conversion, so a numeric string, a bool, a
 * char type or an invalid QVariant is neither an integer nor a real.
 */
#include "foundation/detail/variant_numbers.h"

namespace foundation::detail {

bool isIntegerVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool isRealVariant(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

}  // namespace foundation::detail
