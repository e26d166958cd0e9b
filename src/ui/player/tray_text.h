#pragma once

#include <QString>

#include "foundation/localization.h"

namespace ui::player {

// A user-visible text by its localisation key (the key itself when the table has none).
inline QString loc(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

}  // namespace ui::player

#include "foundation/defaults.h"
#include "foundation/setting_key.h"

namespace ui::player {

// A number setting as stored, else its registered default, else the default of the
// settings table: a value that was never written never reads as 0.
inline double numberSetting(const foundation::Defaults& defaults,
                            const foundation::FloatSetting& setting) {
    const QVariant value = defaults.objectForKey(setting.name());
    return value.isValid() ? foundation::Defaults::doubleValue(value) : setting.defaultValue;
}

}  // namespace ui::player
