/*
 * Detaches one event filter from an object and from its descendants at every depth.
 */
#include "ui/kit/part_filters.h"

#include <QObject>

namespace ui::kit {

void removeFilterFromParts(QObject& owner, QObject& filter) {
    owner.removeEventFilter(&filter);
    for (QObject* part : owner.findChildren<QObject*>()) {
        part->removeEventFilter(&filter);
    }
}

}  // namespace ui::kit
