/*
 * Passes the engine's settings calls straight on to a foundation::Defaults and caches nothing
 * itself.
 */
#pragma once

#include "engine/settings_store.h"
#include "foundation/defaults.h"

namespace engine {

// The generator's settings in the program's defaults store.
class DefaultsSettingsStore final : public SettingsStore {
public:
    explicit DefaultsSettingsStore(foundation::Defaults& defaults) : m_defaults(defaults) {}
    QVariant value(const QString& key) const override { return m_defaults.objectForKey(key); }
    // The result of the write is dropped, so a caller gets no sign of a failure.
    void setValue(const QString& key, const QVariant& value) override {
        (void)m_defaults.setObject(key, value);
    }
    void remove(const QString& key) override { m_defaults.removeObject(key); }
    void synchronize() override { (void)m_defaults.synchronize(); }

private:
    // Not owned: it must outlive this store.
    foundation::Defaults& m_defaults;
};

}  // namespace engine
