#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace engine {

// The part of the defaults store the generator and the parts read: instrument
// and embellishment choices, the count-in and click settings, the display mode.
// Injected so that tests and the command line never touch the user's settings.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Makes the last writes durable; a no-op for stores that write at once.
    virtual void synchronize() {}
};

// A store held in memory only.
class MemorySettingsStore final : public SettingsStore {
public:
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override {
        m_values.insert(key, value);
    }
    void remove(const QString& key) override { m_values.remove(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    QHash<QString, QVariant> m_values;
};

}  // namespace engine
