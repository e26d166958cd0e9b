#pragma once

#include "foundation/localization.h"

#include <QString>

namespace ui::kit {

// A screen's text by its key in the strings table.
inline QString text(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

}  // namespace ui::kit
