#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/result.h"

namespace engine {
class StyleRegistry;
}
namespace foundation {
class Defaults;
}
namespace library {
class SongBook;
}

namespace ui::more {

// What the settings routines need of the rest of the program, injected so tests use
// their own store, styles and pedal switch.
struct SettingsEnvironment {
    // The "COLORS" value of a first launch, the upgrade step, the repair and a reset.
    QString defaultColors;
    // The style classes, found by class name.
    const engine::StyleRegistry* styles = nullptr;
    // Family name -> style display names (model::stylesCatalogue()).
    QMap<QString, QStringList> catalogue;
    // Switches page-turner pedal input off (a reset does).
    std::function<void()> switchPedalInputOff;
};

// The program's own: the palette's chart background, the built-in styles, the style
// catalogue and the library's pedal switch.
SettingsEnvironment standardSettingsEnvironment();

// The first-launch column of the settings table, with the instrument choices of every
// part of every catalogue style removed. Does not synchronise.
void applyFirstLaunchDefaults(foundation::Defaults& defaults, const SettingsEnvironment& env);

// Once per store: an instrument transposition "123" becomes "C", the chart colours and
// the highlight colour go back to their defaults, the count-in to 2 bars, and
// "FIRST_RUN_V5_IOS" is set to "DONE". Does not synchronise.
void applyUpgradeStep(foundation::Defaults& defaults, const SettingsEnvironment& env);

// Every start: a "COLORS" value that does not begin with "color-" gets the default, a
// missing "COUNT_IN_VOLUME" gets 1.0. Does not synchronise.
void applyLaunchRepairs(foundation::Defaults& defaults, const SettingsEnvironment& env);

// The settings step of the start-up, before the library loads (any thread): the
// first-launch defaults when "TRANSPOSITION_PREFERENCE" has no value, the upgrade step
// when "FIRST_RUN_V5_IOS" has no text value, the repairs, then one synchronisation,
// whose failure is returned (the caller logs it; start-up goes on).
foundation::Status runStartupSettings(foundation::Defaults& defaults,
                                      const SettingsEnvironment& env);

// Removes the instrument choice of every part of every catalogue style (its key is the
// part's class name) and, with `embellishments`, every harmony part's embellishment
// choice. Names without a style class are skipped. Does not synchronise.
void resetStyleChoices(foundation::Defaults& defaults, const SettingsEnvironment& env,
                       bool embellishments);

// The keys of the style choices: the instrument of every part of every catalogue style
// (the part's class name) and the embellishment of every harmony part.
struct StyleChoiceKeys {
    QStringList instruments;
    QStringList embellishments;
};
StyleChoiceKeys styleChoiceKeys(const SettingsEnvironment& env);

// The reset of all settings: the reset column of the settings table, pedal input
// switched off, every style's instrument and embellishment choices removed, then a
// synchronisation. The library's own keys, "VERSION" and the other kept keys stay.
foundation::Status resetAllSettings(foundation::Defaults& defaults, const SettingsEnvironment& env);

// Empties the library (every song, list and playlist but the last-imported list, and
// the per-song player and diagram settings), then resets all settings.
foundation::Status eraseAllContent(::library::SongBook& book, foundation::Defaults& defaults,
                                   const SettingsEnvironment& env);

}  // namespace ui::more
