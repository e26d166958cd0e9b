/*
 * Keeps one factory per class name and runs it when a style is asked for; adding a name again
 * replaces its factory.
 */
#include "engine/style_registry.h"

#include <algorithm>

namespace engine {

void StyleRegistry::add(const QString& className, Factory factory) {
    m_factories.insert(className, std::move(factory));
}

std::unique_ptr<ZorviProStyle> StyleRegistry::create(const QString& className,
                                                     SettingsStore& store) const {
    const auto it = m_factories.constFind(className);
    if (it == m_factories.constEnd())
        return nullptr;
    return (*it)(store);
}

QStringList StyleRegistry::classNames() const {
    QStringList names = m_factories.keys();
    // Hash order is arbitrary, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
