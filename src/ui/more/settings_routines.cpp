/*
 * Brings the stored settings into a known state at start-up, on a reset and when all content is
 * erased. A table gives each setting one action for the first launch and one for a reset, and
 * applyColumn() carries out one such column. Choices that belong to styles have no fixed key in
 * that walk; they are cleared through style objects made from the catalogue. The start-up, reset
 * and erase routines synchronise once at their end and return that result, while the smaller steps
 * leave synchronising to their caller.
 */
#include "ui/more/settings_routines.h"

#include "engine/settings_store.h"
#include "engine/style_registry.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/settings_defaults.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "model/text_helpers.h"

namespace ui::more {
namespace {

using foundation::SettingAction;
using foundation::SettingScope;
using foundation::SettingsDefaults;
using foundation::SettingsRow;
using foundation::SettingType;
using Kind = SettingAction::Kind;
namespace settings = foundation::settings;

const QString kTransposition = settings::kTranspositionPreference.name();
const QString kFirstRun = settings::kFirstRunV5Ios.name();
const QString kColors = settings::kColors.name();
const QString kHighlighting = settings::kHighlightingColor.name();
const QString kCountInBars = settings::kCountInBars.name();
const QString kCountInVolume = settings::kCountInVolume.name();

// The style parts write through the engine's settings interface, which synchronises
// after every change; the routines synchronise once at their end instead.
class BatchStore final : public engine::SettingsStore {
public:
    // Only a reference is kept, so the settings must outlive the store and every style made on it.
    explicit BatchStore(foundation::Defaults& defaults) : m_defaults(defaults) {}
    QVariant value(const QString& key) const override { return m_defaults.objectForKey(key); }
    void setValue(const QString& key, const QVariant& value) override {
        (void)m_defaults.setObject(key, value);
    }
    void remove(const QString& key) override { m_defaults.removeObject(key); }

private:
    foundation::Defaults& m_defaults;
};

// "FIRST_RUN_V5_IOS" counts when it reads as text: a string, or a number's digits.
bool hasTextValue(const foundation::Defaults& defaults, const QString& key) {
    // A missing value, or a stored one with no text form, counts as not set, and
    // runStartupSettings() then runs the upgrade step.
    if (!defaults.hasStoredValue(key)) {
        return false;
    }
    const QVariant value = defaults.objectForKey(key);
    return value.typeId() == QMetaType::QString ||
           !foundation::Defaults::stringValue(value).isNull();
}

// Carries out one table action on one key. Keep and UpgradeStep both leave the key untouched here;
// the upgrade's values are written by applyUpgradeStep(). The default colour has an action of its
// own because its value comes from the environment, not from the table.
void applyAction(foundation::Defaults& defaults, const QString& key, const SettingAction& action,
                 const SettingsEnvironment& env) {
    switch (action.kind) {
        case Kind::Keep:
        case Kind::UpgradeStep:
            return;
        case Kind::Remove:
            defaults.removeObject(key);
            return;
        case Kind::Store:
            (void)defaults.setObject(key, action.value);
            return;
        case Kind::StoreDefaultColors:
            defaults.setString(key, env.defaultColors);
            return;
    }
}

using Column = SettingAction SettingsRow::*;

// One column of the table, the scoped rows through the style classes.
void applyColumn(foundation::Defaults& defaults, const SettingsEnvironment& env, Column column) {
    // Rows for style parts are only noted during the loop, so the catalogue is walked once
    // afterwards for both kinds. Embellishments are cleared only together with the instruments.
    bool instruments = false;
    bool embellishments = false;
    for (const SettingsRow& row : SettingsDefaults::rows()) {
        // The column is a pointer to a member, so the same loop serves both `firstLaunch` and
        // `reset`.
        const SettingAction& action = row.*column;
        switch (row.scope) {
            case SettingScope::Key:
                applyAction(defaults, row.key, action, env);
                break;
            case SettingScope::StyleParts:
                instruments = action.kind == Kind::Remove;
                break;
            case SettingScope::HarmonyParts:
                embellishments = action.kind == Kind::Remove;
                break;
        }
    }
    if (instruments) {
        resetStyleChoices(defaults, env, embellishments);
    }
}

// Logs a failed write and still passes the status on, so the caller can react to it as well.
foundation::Status synchronized(foundation::Defaults& defaults) {
    foundation::Status status = defaults.synchronize();
    if (!status) {
        foundation::log("The settings could not be written: %@", status.error().detail);
    }
    return status;
}

// Every style of the catalogue that has a style class, made on `store`.
void forEachCatalogueStyle(const SettingsEnvironment& env, engine::SettingsStore& store,
                           const std::function<void(engine::ZorviProStyle&)>& visit) {
    // Without a style registry no style is visited: a reset then leaves the style choices alone
    // and styleChoiceKeys() returns empty lists.
    if (!env.styles) {
        return;
    }
    for (auto family = env.catalogue.cbegin(); family != env.catalogue.cend(); ++family) {
        for (const QString& name : family.value()) {
            // A family "Jazz" with a style "Swing" gives "Jazz-Swing", which the helper turns into
            // the class name to look up.
            const QString className =
                model::styleAsClassName(QStringLiteral("%1-%2").arg(family.key(), name));
            // Names without a class are skipped. The style is destroyed right after its visit, so
            // a visitor must not keep pointers to it or its parts.
            if (const std::unique_ptr<engine::ZorviProStyle> style =
                    env.styles->create(className, store)) {
                visit(*style);
            }
        }
    }
}

}  // namespace

// Each part removes its own choice through the store, so the keys need not be known here. A style
// may lack a part, hence the null checks. Nothing is synchronised; the caller does that.
void resetStyleChoices(foundation::Defaults& defaults, const SettingsEnvironment& env,
                       bool embellishments) {
    BatchStore store(defaults);
    forEachCatalogueStyle(env, store, [embellishments](engine::ZorviProStyle& style) {
        if (engine::InstrumentHarmony* harmony = style.harmony()) {
            harmony->resetInstrument();
            if (embellishments) {
                harmony->saveUserChoiceEmbellishHarmonies(2);  // 2 removes the choice
            }
        }
        if (engine::InstrumentBass* bass = style.bass()) {
            bass->resetInstrument();
        }
        if (engine::InstrumentDrums* drums = style.drums()) {
            drums->resetInstrument();
        }
    });
}

// Collects the setting keys under which the styles keep their choices. The styles are made on a
// store in memory, so the user's settings are neither read nor changed.
StyleChoiceKeys styleChoiceKeys(const SettingsEnvironment& env) {
    StyleChoiceKeys keys;
    engine::MemorySettingsStore store;
    forEachCatalogueStyle(env, store, [&keys](engine::ZorviProStyle& style) {
        if (const engine::InstrumentHarmony* harmony = style.harmony()) {
            keys.instruments << harmony->className();
            keys.embellishments << harmony->className() + QStringLiteral("EMBELLISH_HARMONIES");
        }
        if (const engine::InstrumentBass* bass = style.bass()) {
            keys.instruments << bass->className();
        }
        if (const engine::InstrumentDrums* drums = style.drums()) {
            keys.instruments << drums->className();
        }
    });
    // Styles can share an instrument class, which would otherwise list the same key several times.
    keys.instruments.removeDuplicates();
    keys.embellishments.removeDuplicates();
    return keys;
}

void applyFirstLaunchDefaults(foundation::Defaults& defaults, const SettingsEnvironment& env) {
    applyColumn(defaults, env, &SettingsRow::firstLaunch);
}

// Only the old transposition value "123" is converted, to "C"; another choice stays. The colours,
// the highlighting and the count-in bars are overwritten whatever they held.
void applyUpgradeStep(foundation::Defaults& defaults, const SettingsEnvironment& env) {
    if (defaults.stringForKey(kTransposition) == QLatin1String("123")) {
        defaults.setString(kTransposition, QStringLiteral("C"));
    }
    // A colour chosen before the upgrade is replaced on purpose.
    defaults.setString(kColors, env.defaultColors);
    defaults.setString(kHighlighting, QLatin1String(settings::kHighlightingColor.defaultValue));
    defaults.setInteger(kCountInBars, 2);
    // This marker keeps the step from running at the next start. hasTextValue() checks only that
    // it reads as text, not which text it is.
    defaults.setString(kFirstRun, QStringLiteral("DONE"));
}

// Runs at each start, unlike the two steps before it. A colour setting without the "color-" prefix
// is replaced by the default.
void applyLaunchRepairs(foundation::Defaults& defaults, const SettingsEnvironment& env) {
    if (!defaults.stringForKey(kColors).startsWith(QLatin1String("color-"))) {
        defaults.setString(kColors, env.defaultColors);
    }
    // The test is for a stored value, not for its size, so a volume the user set to 0 is kept.
    if (!defaults.hasStoredValue(kCountInVolume)) {
        defaults.setDouble(kCountInVolume, 1.0);
    }
}

// A missing transposition marks a first launch. The order matters: the upgrade step looks at the
// settings after the first-launch defaults and may overwrite them, and the repairs see the outcome
// of both.
foundation::Status runStartupSettings(foundation::Defaults& defaults,
                                      const SettingsEnvironment& env) {
    if (!defaults.hasStoredValue(kTransposition)) {
        applyFirstLaunchDefaults(defaults, env);
    }
    if (!hasTextValue(defaults, kFirstRun)) {
        applyUpgradeStep(defaults, env);
    }
    applyLaunchRepairs(defaults, env);
    return synchronized(defaults);
}

// Applies the table's reset column, then turns pedal input off if the environment supplies a call
// for it. The status tells only whether the settings could be written at the end.
foundation::Status resetAllSettings(foundation::Defaults& defaults,
                                    const SettingsEnvironment& env) {
    applyColumn(defaults, env, &SettingsRow::reset);
    // The pedals keep their own switch in "AirTurnEnabled", which the reset removed.
    if (env.switchPedalInputOff) {
        env.switchPedalInputOff();
    }
    return synchronized(defaults);
}

// The library is erased first and the settings are reset whatever came of that. The status
// returned is that of the settings alone.
foundation::Status eraseAllContent(library::SongBook& book, foundation::Defaults& defaults,
                                   const SettingsEnvironment& env) {
    book.eraseAllContent();
    return resetAllSettings(defaults, env);
}

}  // namespace ui::more
