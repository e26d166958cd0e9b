#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace foundation {

// One settings key as the settings table declares it: the stored name, the value a reader
// sees when nothing is stored and, for some numbers, the range its reader accepts. The
// keys themselves are foundation/settings_keys.h, generated from the table.
template <typename Value>
struct SettingKey {
    const char* key;  // the stored name, ASCII
    Value defaultValue{};
    std::optional<Value> minimum{};
    std::optional<Value> maximum{};

    QString name() const { return QString::fromLatin1(key); }
};

using BoolSetting = SettingKey<bool>;
using IntegerSetting = SettingKey<qint64>;
using FloatSetting = SettingKey<double>;
using NumberSetting = SettingKey<double>;  // stored as an integer or a real
using StringSetting = SettingKey<const char*>;

}  // namespace foundation
