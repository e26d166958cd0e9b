#pragma once

#include "ui/more/settings_screen.h"

namespace ui::more {

// On a desktop a page-turner pedal is a keyboard: this screen stands in for the pedal
// kit's own connection screen. It switches pedal input ("AirTurnEnabled") on and off
// and shows and changes the key each of the four pedals sends ("PEDAL_KEY_1" to
// "PEDAL_KEY_4", a key sequence's portable text): a tap on a pedal's row waits for the
// next key, which becomes that pedal's; Escape leaves it as it was.
class PedalKeysScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit PedalKeysScreen(SettingsContext context, QWidget* parent = nullptr);

    // The pedal (1 to 4) whose key the screen waits for; 0 for none.
    int listeningPedal() const { return m_listening; }

    // The settings key of pedal 1 to 4 and the key it sends without a setting.
    static QString keySetting(int pedal);
    static QString defaultKey(int pedal);

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;
    void switchToggled(int section, int row, bool on) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString keyText(int pedal) const;

    int m_listening = 0;
};

}  // namespace ui::more
