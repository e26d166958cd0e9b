#pragma once

#include <QPointer>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/result.h"

class QAbstractButton;
class QAction;
class QImage;
class QLabel;
class QObject;

namespace ui::kit {

// A control that shows an icon: a label (its pixmap), a button or an action (its icon).
// Held weakly, so a control destroyed after it was handed over is skipped.
class IconTarget {
public:
    IconTarget(QLabel* label);            // NOLINT(google-explicit-constructor)
    IconTarget(QAbstractButton* button);  // NOLINT(google-explicit-constructor)
    IconTarget(QAction* action);          // NOLINT(google-explicit-constructor)

    void setImage(const QImage& image) const;
    QObject* object() const { return m_object.data(); }

    bool operator==(const IconTarget& other) const { return object() == other.object(); }

private:
    enum class Kind { Label, Button, Action };
    QPointer<QObject> m_object;
    Kind m_kind;
};

// Sets an icon on a set of controls by the collection's name: the cached getter's
// name with a lower-case first letter and "Targets" ("playIconTargets" for
// imageOfPlayIcon). One list per collection.
class IconTargets {
public:
    // The collection names of every registered cached getter, in registry order.
    static std::vector<std::string> collectionNames();

    // Stores the list (replacing the previous one, whose controls keep their icons) and
    // gives every control the collection's image, in order. An unknown collection
    // stores nothing: error "error.icons.unknown_collection".
    foundation::Status setTargets(std::string_view collection, std::vector<IconTarget> targets);
    // The stored list, or null before one was set.
    const std::vector<IconTarget>* targets(std::string_view collection) const;

private:
    std::map<std::string, std::vector<IconTarget>, std::less<>> m_lists;
};

}  // namespace ui::kit
