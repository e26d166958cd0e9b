/*
 * Sorts a QVariant by its stored type id alone, without trying a conversion, so a string of digits
 * stays text. An invalid QVariant ends as None.
 */
#include "foundation/detail/plist_value_kind.h"

#include "foundation/property_list.h"

namespace foundation::detail {

PlistValueKind plistValueKind(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QVariantList:
            return PlistValueKind::Array;
        case QMetaType::QStringList:
            return PlistValueKind::StringArray;
        case QMetaType::QVariantMap:
            return PlistValueKind::Dict;
        case QMetaType::QVariantHash:
            return PlistValueKind::Hash;
        case QMetaType::QString:
            return PlistValueKind::String;
        case QMetaType::QByteArray:
            return PlistValueKind::Data;
        case QMetaType::Bool:
            return PlistValueKind::Bool;
        case QMetaType::Double:
        case QMetaType::Float:
            return PlistValueKind::Real;
        // Kept apart from the other integers because only these types can hold a value above the
        // qint64 maximum, which the XML writer has to test for.
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            return PlistValueKind::Unsigned;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return PlistValueKind::Integer;
        case QMetaType::QDateTime:
            return PlistValueKind::Date;
        default:
            break;
    }
    // PlistUid is registered with Qt at run time, so its id is no compile-time constant and cannot
    // be a case label above.
    return value.typeId() == qMetaTypeId<PlistUid>() ? PlistValueKind::Uid : PlistValueKind::None;
}

}  // namespace foundation::detail
