#pragma once

#include <QString>

#include "ui/more/settings_screen.h"

namespace ui::more {

// The three screens of one switch bound to one boolean setting, with its explanation.
enum class OneSwitchSetting { BackgroundAudio, LowCpuMode, FullScreen };

struct OneSwitchSpec {
    QString titleKey;  // the title and the row's text
    QString key;       // the setting
    QString footerKey;
    int footerHeight;
    bool warnsWhenOff;  // background audio: switching it off shows the inter-app warning
};
OneSwitchSpec oneSwitchSpec(OneSwitchSetting setting);

class OneSwitchScreen : public SettingsScreen {
    Q_OBJECT
public:
    OneSwitchScreen(SettingsContext context, OneSwitchSetting setting, QWidget* parent = nullptr);
    const OneSwitchSpec& spec() const { return m_spec; }

protected:
    QList<SettingsSection> sections() const override;
    void switchToggled(int section, int row, bool on) override;

private:
    OneSwitchSpec m_spec;
};

// The pedals' settings: pedal input and its keys (the stand-in for the pedal kit's own
// screen), the action of each of the four pedals, the default actions, and the pedal
// maker's page.
class PedalSettingsScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit PedalSettingsScreen(SettingsContext context, QWidget* parent = nullptr);

    // The pedal maker's page (a setting of ours; percent-encoded when it is opened).
    static QUrl pedalMakerPage();

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;

private:
    void restoreDefaultActions();
};

// The chooser of one pedal's action: "BACK", "NEXT", "__PLAY__", "__STOP__".
class PedalActionScreen : public SettingsScreen {
    Q_OBJECT
public:
    PedalActionScreen(SettingsContext context, const QString& pedalName,
                      const QString& pedalDefaultsName, QWidget* parent = nullptr);
    QString currentSelection() const { return m_currentSelection; }
    static const QStringList& actions();

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;

private:
    QString m_pedalName;
    QString m_pedalDefaultsName;
    QString m_currentSelection;
};

// The settings keys of the four pedals' actions, "AIRTURN_PEDAL_1" to "AIRTURN_PEDAL_4".
QString pedalActionKey(int pedal);

}  // namespace ui::more
