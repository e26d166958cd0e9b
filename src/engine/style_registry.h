#pragma once

#include "engine/settings_store.h"
#include "engine/zorvi_pro_style.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace engine {

// Finds style classes by class name ("JazzMediumSwing"), the way the generator
// and the player look a style up from its display name.
class StyleRegistry {
public:
    using Factory = std::function<std::unique_ptr<ZorviProStyle>(SettingsStore&)>;

    void add(const QString& className, Factory factory);
    bool contains(const QString& className) const { return m_factories.contains(className); }
    // A new style object, or null when no class has that name.
    std::unique_ptr<ZorviProStyle> create(const QString& className, SettingsStore& store) const;
    QStringList classNames() const;

private:
    QHash<QString, Factory> m_factories;
};

}  // namespace engine
