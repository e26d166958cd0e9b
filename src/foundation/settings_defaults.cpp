/*
 * Turns the JSON settings table into typed rows and answers lookups on them. Parsing runs from the
 * document to each row and then to that row's two actions. The helpers report a bad part as an
 * empty optional, which parse() turns into one error for the whole table, so a caller gets a
 * complete table or none. The compiled-in copy is loaded on the first call of rows(), and both
 * lookups scan that shared list.
 */
#include "foundation/settings_defaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

#include "foundation/log.h"

namespace foundation {
namespace {

// Shared by every failure of parse(); only the detail tells one cause from another.
const QString kInvalid = QStringLiteral("error.settings_table.invalid");

struct TypeName {
    SettingType type;
    const char* name;
};
// Read in both directions, by typeNamed() and settingTypeName(). A SettingType without an entry
// here could not be parsed and would have an empty name.
constexpr TypeName kTypeNames[] = {
    {SettingType::Bool, "bool"},     {SettingType::Integer, "integer"},
    {SettingType::Float, "float"},   {SettingType::Number, "number"},
    {SettingType::String, "string"},
};

// The match is exact and case-sensitive. A row without a type arrives here as an empty string,
// matches nothing and is refused.
std::optional<SettingType> typeNamed(const QString& name) {
    for (const TypeName& entry : kTypeNames) {
        if (name == QLatin1String(entry.name)) {
            return entry.type;
        }
    }
    return std::nullopt;
}

// Only an absent scope means a single key. A scope that is present but unknown, even a JSON null,
// gives nothing, so a misspelt scope cannot pass as an ordinary key.
std::optional<SettingScope> scopeNamed(const QJsonValue& value) {
    if (value.isUndefined()) {
        return SettingScope::Key;
    }
    if (value == QLatin1String("style parts")) {
        return SettingScope::StyleParts;
    }
    if (value == QLatin1String("harmony parts")) {
        return SettingScope::HarmonyParts;
    }
    return std::nullopt;
}

// A stored value as the row's type stores it; none when the JSON value is of another kind.
std::optional<QVariant> typedValue(const QJsonValue& value, SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return value.isBool() ? std::optional<QVariant>(value.toBool()) : std::nullopt;
        case SettingType::Integer: {
            // A whole number equals its own floor: 3.0 passes and is stored as 3, while 2.5 has
            // floor 2 and is refused.
            const double number = value.toDouble(0.5);
            if (!value.isDouble() || std::floor(number) != number) {
                return std::nullopt;
            }
            return QVariant(qint64(number));
        }
        case SettingType::Float:
            // JSON has one kind of number, so a plain 1 is accepted here and kept as the double
            // 1.0.
            return value.isDouble() ? std::optional<QVariant>(value.toDouble()) : std::nullopt;
        case SettingType::String:
            return value.isString() ? std::optional<QVariant>(value.toString()) : std::nullopt;
        case SettingType::Number:
            return std::nullopt;  // only ever removed or kept
    }
    return std::nullopt;
}

// An action is either an object such as {"store": 12} or one of four fixed words. Anything else,
// including an absent value, which reads as an empty word, gives nothing.
std::optional<SettingAction> actionFrom(const QJsonValue& value, SettingType type) {
    using Kind = SettingAction::Kind;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Exactly one member is allowed, so an extra or misspelt name beside "store" fails instead
        // of being ignored.
        if (object.size() != 1 || !object.contains(QLatin1String("store"))) {
            return std::nullopt;
        }
        // The row's type decides what fits: on an integer row 12 is taken, but the text "12" is
        // refused.
        const std::optional<QVariant> stored =
            typedValue(object.value(QLatin1String("store")), type);
        if (!stored) {
            return std::nullopt;
        }
        return SettingAction{Kind::Store, *stored};
    }
    const QString word = value.toString();
    if (word == QLatin1String("kept")) {
        return SettingAction{Kind::Keep, {}};
    }
    if (word == QLatin1String("removed")) {
        return SettingAction{Kind::Remove, {}};
    }
    // The colours are stored as text, so on a row of another type this word falls through to the
    // refusal below.
    if (word == QLatin1String("default colours") && type == SettingType::String) {
        return SettingAction{Kind::StoreDefaultColors, {}};
    }
    if (word == QLatin1String("upgrade step")) {
        return SettingAction{Kind::UpgradeStep, {}};
    }
    return std::nullopt;
}

// Key, type and both actions are required; a missing group or writtenBy just stays empty.
std::optional<SettingsRow> rowFrom(const QJsonObject& object) {
    SettingsRow row;
    row.group = object.value(QLatin1String("group")).toString();
    row.key = object.value(QLatin1String("key")).toString();
    row.writtenBy = object.value(QLatin1String("writtenBy")).toString();
    const std::optional<SettingType> type =
        typeNamed(object.value(QLatin1String("type")).toString());
    const std::optional<SettingScope> scope = scopeNamed(object.value(QLatin1String("scope")));
    if (row.key.isEmpty() || !type || !scope) {
        return std::nullopt;
    }
    row.type = *type;
    row.scope = *scope;
    // The type must be known by now, since it decides which stored values and words an action may
    // have.
    const auto firstLaunch = actionFrom(object.value(QLatin1String("firstLaunch")), row.type);
    const auto reset = actionFrom(object.value(QLatin1String("reset")), row.type);
    // A reset never leaves a key to the upgrade step: that step runs only at start-up.
    if (!firstLaunch || !reset || reset->kind == SettingAction::Kind::UpgradeStep) {
        return std::nullopt;
    }
    row.firstLaunch = *firstLaunch;
    row.reset = *reset;
    return row;
}

// Both failures are logged and give an empty table, so callers need no error path of their own.
QList<SettingsRow> loadCompiledTable() {
    QFile file(QStringLiteral(":/settings/settings_defaults.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        foundation::log("The settings table is missing from the program");
        return {};
    }
    foundation::Result<QList<SettingsRow>> table = SettingsDefaults::parse(file.readAll());
    if (!table) {
        foundation::log("The settings table cannot be read: %@", table.error().detail);
        return {};
    }
    // The move picks the rvalue overload of value(), which hands the list over without copying it.
    return std::move(table).value();
}

}  // namespace

QString settingTypeName(SettingType type) {
    for (const TypeName& entry : kTypeNames) {
        if (entry.type == type) {
            return QString::fromLatin1(entry.name);
        }
    }
    return {};
}

// Stops at the first bad row and drops the rows read before it.
foundation::Result<QList<SettingsRow>> SettingsDefaults::parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return foundation::makeError(
            kInvalid, QStringLiteral("not a JSON object: %1").arg(error.errorString()));
    }
    const QJsonValue rows = document.object().value(QLatin1String("rows"));
    if (!rows.isArray()) {
        return foundation::makeError(kInvalid, QStringLiteral("no list of rows"));
    }
    QList<SettingsRow> table;
    QSet<QString> seen;
    // Counts from 0, so an error in the third row reads "row 2".
    int index = 0;
    for (const QJsonValue& value : rows.toArray()) {
        // An entry that is not an object converts to an empty one, which has no key and is refused
        // like any malformed row.
        const std::optional<SettingsRow> row = rowFrom(value.toObject());
        // The empty check must come first, as row->key needs a row. Scoped rows take part too, so
        // their descriptions must also be unique.
        if (!row || seen.contains(row->key)) {
            return foundation::makeError(
                kInvalid, QStringLiteral("row %1: %2")
                              .arg(index)
                              .arg(QString::fromUtf8(
                                  QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact))));
        }
        seen.insert(row->key);
        table.append(*row);
        ++index;
    }
    return table;
}

// The static is initialised once, even with concurrent first calls. A failed load is kept as well:
// the list then stays empty until the program ends.
const QList<SettingsRow>& SettingsDefaults::rows() {
    static const QList<SettingsRow> table = loadCompiledTable();
    return table;
}

std::optional<SettingsRow> SettingsDefaults::row(const QString& key) {
    for (const SettingsRow& row : rows()) {
        // A scoped row's key is only a description, so it must not match a lookup by name.
        if (row.scope == SettingScope::Key && row.key == key) {
            return row;
        }
    }
    return std::nullopt;
}

std::optional<SettingsRow> SettingsDefaults::scopedRow(SettingScope scope) {
    for (const SettingsRow& row : rows()) {
        // Asking for SettingScope::Key finds nothing, as many rows share it. If several rows had
        // the same other scope, the first in table order would be returned.
        if (row.scope == scope && scope != SettingScope::Key) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace foundation
