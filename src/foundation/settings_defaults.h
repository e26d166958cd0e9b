#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

#include "foundation/result.h"

namespace foundation {

// How a setting is stored: bool with the boolean setter, integer as a whole number, float
// as a real, number as either (only ever removed here), string as text.
enum class SettingType { Bool, Integer, Float, Number, String };

// What a first launch or a reset of all settings does with a key.
struct SettingAction {
    enum class Kind {
        Keep,                // the key is not touched
        Remove,              // deleted: its reader sees NO, 0 or nothing
        Store,               // `value` is written
        StoreDefaultColors,  // "color-" and the palette's default chart background
        UpgradeStep,         // left to the upgrade step that follows a first launch
    };
    Kind kind = Kind::Keep;
    QVariant value;  // Store only: of the row's type (bool, qint64, double or QString)

    friend bool operator==(const SettingAction&, const SettingAction&) = default;
};

// Whether a row is one key, or stands for a key per part of every catalogue style (the
// part's instrument choice, under the part's class name) or per harmony part (its
// embellishment choice, the class name followed by "EMBELLISH_HARMONIES").
enum class SettingScope { Key, StyleParts, HarmonyParts };

// One row of the settings table.
struct SettingsRow {
    QString group;  // the part of the program it belongs to, as "chart display"
    QString key;    // the stored key; for a scoped row a description of its keys
    SettingType type = SettingType::Bool;
    SettingScope scope = SettingScope::Key;
    SettingAction firstLaunch;
    SettingAction reset;
    QString writtenBy;  // the screens that change it
};

// The table of every settings key with its type, first-launch value and reset value,
// compiled in from resources/settings/settings_defaults.json and read once. Its keys, typed,
// are foundation/settings_keys.h (generated from the same file).
class SettingsDefaults {
public:
    // The rows in the table's order; empty (and logged) if the compiled-in table cannot
    // be read, which the table's tests rule out.
    static const QList<SettingsRow>& rows();
    // The row of a single key (not the scoped rows).
    static std::optional<SettingsRow> row(const QString& key);
    // The row that stands for the keys of `scope`.
    static std::optional<SettingsRow> scopedRow(SettingScope scope);

    // Reads a table in the file's JSON form. "error.settings_table.invalid" with the
    // offending row in the detail when a row is malformed or a key appears twice.
    static foundation::Result<QList<SettingsRow>> parse(const QByteArray& json);
};

QString settingTypeName(SettingType type);  // "bool", "integer", "float", "number", "string"

}  // namespace foundation
