#pragma once

#include "ui/more/settings_screen.h"

namespace ui::more {

// On a desktop a page-turner pedal is a keyboard: this screen stands in for the pedal
// kit's own connection screen. It switches pedal input ("AirTurnEnabled") on and off.
class PedalKeysScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit PedalKeysScreen(SettingsContext context, QWidget* parent = nullptr);

protected:
    QList<SettingsSection> sections() const override;
    void switchToggled(int section, int row, bool on) override;
};

}  // namespace ui::more
