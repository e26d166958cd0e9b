/*
 * Hands one cached icon image to whole collections of labels, buttons and actions. A collection is
 * named after its icon, and the names are derived from the registry rows rather than listed here.
 * IconTargets::setTargets finds the row behind a name, stores the list and pushes the image to
 * each IconTarget, which knows how its own kind of object takes an image.
 */
#include "ui/kit/icon_targets.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cctype>

#include "ui/kit/icon_images.h"
#include "ui/kit/icons/icon_image_row.h"

namespace ui::kit {

IconTarget::IconTarget(QLabel* label) : m_object(label), m_kind(Kind::Label) {}
IconTarget::IconTarget(QAbstractButton* button) : m_object(button), m_kind(Kind::Button) {}
IconTarget::IconTarget(QAction* action) : m_object(action), m_kind(Kind::Action) {}

// The casts rely on m_kind, which each constructor sets to match the type of the object it stores.
// A target whose object is null is skipped.
void IconTarget::setImage(const QImage& image) const {
    QObject* object = m_object.data();
    if (object == nullptr) {
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    switch (m_kind) {
        case Kind::Label:
            static_cast<QLabel*>(object)->setPixmap(pixmap);
            break;
        case Kind::Button:
            static_cast<QAbstractButton*>(object)->setIcon(QIcon(pixmap));
            break;
        case Kind::Action:
            static_cast<QAction*>(object)->setIcon(QIcon(pixmap));
            break;
    }
}

namespace {

// "PlayIcon" becomes "playIconTargets"; only the first letter changes case. The cast to unsigned
// char is needed because tolower is undefined for negative values.
std::string collectionName(std::string_view iconName) {
    std::string name(iconName);
    if (!name.empty()) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    return name + "Targets";
}

// The cached getter a collection name stands for, or null.
const IconImageRow* collectionSpec(std::string_view collection) {
    for (const IconImageGroup& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            // Rows with parameters are passed over, as they have no cached image to share.
            if (row.isCached() && collectionName(row.name) == collection) {
                return &row;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> IconTargets::collectionNames() {
    std::vector<std::string> names;
    for (const IconImageGroup& group : IconImages::groups()) {
        for (const IconImageRow& row : group.rows) {
            if (row.isCached()) {
                names.push_back(collectionName(row.name));
            }
        }
    }
    return names;
}

foundation::Status IconTargets::setTargets(std::string_view collection,
                                           std::vector<IconTarget> targets) {
    const IconImageRow* row = collectionSpec(collection);
    if (row == nullptr) {
        return foundation::makeError(
            QStringLiteral("error.icons.unknown_collection"),
            QString::fromUtf8(collection.data(), static_cast<qsizetype>(collection.size())));
    }
    // Unknown names have returned by now, so they add no entry. A known one replaces its earlier
    // list, and objects dropped from it keep the image they have.
    auto& stored = m_lists[std::string(collection)];
    stored = std::move(targets);
    const QImage& image = IconImages::cachedImage(row->name);
    for (const IconTarget& target : stored) {
        target.setImage(image);
    }
    return foundation::Status::success();
}

// Null means the collection was not set; one set to an empty list gives a pointer to an empty
// vector.
const std::vector<IconTarget>* IconTargets::targets(std::string_view collection) const {
    const auto it = m_lists.find(collection);
    return it == m_lists.end() ? nullptr : &it->second;
}

}  // namespace ui::kit
