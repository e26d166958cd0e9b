#include "ui/more/pedal_keys_screen.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/device_services.h"

namespace ui::more {

namespace settings = foundation::settings;

PedalKeysScreen::PedalKeysScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), QStringLiteral("AirTurn"), parent) {
    reload();
}

QList<SettingsSection> PedalKeysScreen::sections() const {
    SettingsRow input;
    input.text = QStringLiteral("AirTurn");
    input.accessory = RowAccessory::Switch;
    input.switchOn = defaults().boolForKey(settings::kAirTurnEnabled.name());
    input.selectable = false;
    return {{QString(), {input}, text(QStringLiteral("PEDAL_INPUT_EXPLANATION")), 0}};
}

void PedalKeysScreen::switchToggled(int section, int, bool on) {
    if (section != 0) {
        return;
    }
    defaults().setBool(settings::kAirTurnEnabled.name(), on);
    synchronize();
    if (on) {
        library::reenableAirturn(defaults());
    } else {
        library::disableAirturn();
    }
}

}  // namespace ui::more
