/*
 * Builds settings screens out of rows: the one-switch screens, the pedal overview and the chooser
 * of a pedal's action. Each screen describes its rows in sections() and handles input in
 * switchToggled() or rowTapped(), which store a setting and synchronize, or open something
 * further. Rows are identified by position, so the order in sections() and the numbers in the
 * handlers must stay in step.
 */
#include "ui/more/general_settings_screens.h"

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/more/pedal_keys_screen.h"

namespace ui::more {

namespace settings = foundation::settings;

OneSwitchSpec oneSwitchSpec(OneSwitchSetting setting) {
    switch (setting) {
        case OneSwitchSetting::BackgroundAudio:
            return {QStringLiteral("BACKGROUND_AUDIO"), settings::kPrefsBackgroundAudio.name(),
                    QStringLiteral("BACKGROUND_AUDIO_EXPLANATION"), 150, true};
        case OneSwitchSetting::LowCpuMode:
            return {QStringLiteral("LOW_CPU_MODE"), settings::kLowCpuMode.name(),
                    QStringLiteral("LOW_CPU_MODE_EXPLANATION"), 190, false};
        // Full screen leaves the switch for the return below, which also gives the function a
        // result for a value outside the enum.
        case OneSwitchSetting::FullScreen:
            break;
    }
    return {QStringLiteral("DEFAULT_TO_FULL_SCREEN"), settings::kDefaultIpadToFullScreen.name(),
            QStringLiteral("DEFAULT_TO_FULL_SCREEN_EXPLANATION"), 150, false};
}

// The base class needs the title before m_spec exists, so the spec is looked up twice.
OneSwitchScreen::OneSwitchScreen(SettingsContext context, OneSwitchSetting setting, QWidget* parent)
    : SettingsScreen(std::move(context), text(oneSwitchSpec(setting).titleKey), parent),
      m_spec(oneSwitchSpec(setting)) {
    // The rows come from this class's sections() and from m_spec, and neither is available while
    // the base constructor runs.
    reload();
}

QList<SettingsSection> OneSwitchScreen::sections() const {
    SettingsRow row;
    row.text = text(m_spec.titleKey);
    row.accessory = RowAccessory::Switch;
    row.switchOn = defaults().boolForKey(m_spec.key);
    row.selectable = false;
    return {{QString(), {row}, text(m_spec.footerKey), m_spec.footerHeight}};
}

void OneSwitchScreen::switchToggled(int, int, bool on) {
    // Section and row are ignored because there is a single switch. The change is stored before
    // the warning is shown, so the warning does not hold it back.
    defaults().setBool(m_spec.key, on);
    synchronize();
    if (m_spec.warnsWhenOff && !on) {
        showAlert(text(QStringLiteral("WARNING")),
                  text(QStringLiteral("INTER_APP_AUDIO_BACKGROUND_WARNING")));
    }
}

// Pedals count from 1; a number outside 1 to 3 yields the fourth pedal's key.
QString pedalActionKey(int pedal) {
    switch (pedal) {
        case 1:
            return settings::kAirturnPedal1.name();
        case 2:
            return settings::kAirturnPedal2.name();
        case 3:
            return settings::kAirturnPedal3.name();
        default:
            return settings::kAirturnPedal4.name();
    }
}

PedalSettingsScreen::PedalSettingsScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), QStringLiteral("AirTurn"), parent) {
    reload();
}

QUrl PedalSettingsScreen::pedalMakerPage() {
    return QUrl(QStringLiteral("https://www.zorvipro.example/go/pedals"));
}

QList<SettingsSection> PedalSettingsScreen::sections() const {
    const bool enabled = defaults().boolForKey(settings::kAirTurnEnabled.name());
    SettingsRow input;
    input.text = QStringLiteral("AirTurn");
    input.detail = text(enabled ? QStringLiteral("ON") : QStringLiteral("__OFF__"));
    input.accessory = RowAccessory::Disclosure;
    SettingsSection inputSection{QString(), {input}, {}, 0};
    if (enabled) {
        inputSection.footer = text(QStringLiteral("AIRTUN_REMINDER"));
    }

    SettingsSection pedals;
    for (int pedal = 1; pedal <= 4; ++pedal) {
        SettingsRow row;
        row.text = QStringLiteral("%1 %2").arg(text(QStringLiteral("PEDAL"))).arg(pedal);
        // The stored value is a text key such as "BACK", which text() turns into the label.
        row.detail = text(defaults().stringForKey(pedalActionKey(pedal)));
        row.accessory = RowAccessory::Disclosure;
        pedals.rows << row;
    }

    SettingsRow restore;
    restore.text = text(QStringLiteral("__DEFAULT_VALUES__"));
    restore.centred = true;
    SettingsRow about;
    // The placeholder is part of the looked-up text, so it is replaced after the lookup.
    about.text = text(QStringLiteral("__ABOUT__"))
                     .replace(QStringLiteral("__APPNAME__"), QStringLiteral("AirTurn\u2122"));
    about.centred = true;
    // The positions in this list are the section numbers that rowTapped() switches on.
    return {inputSection, pedals, {QString(), {restore}, {}, 0}, {QString(), {about}, {}, 0}};
}

void PedalSettingsScreen::rowTapped(int section, int row) {
    switch (section) {
        case 0:
            pushScreen(new PedalKeysScreen(context()));
            return;
        case 1:
            // Rows count from 0 and pedals from 1, so row 0 opens pedal 1. The chooser is given
            // the settings key, so one class serves all four pedals.
            pushScreen(new PedalActionScreen(
                context(), QStringLiteral("%1 %2").arg(text(QStringLiteral("PEDAL"))).arg(row + 1),
                pedalActionKey(row + 1)));
            return;
        case 2:
            restoreDefaultActions();
            return;
        case 3:
            (void)context().open(pedalMakerPage());
            return;
        default:
            return;
    }
}

void PedalSettingsScreen::restoreDefaultActions() {
    // Pedal input stays as it is: only the actions go back.
    const foundation::StringSetting* keys[] = {&settings::kAirturnPedal1, &settings::kAirturnPedal2,
                                               &settings::kAirturnPedal3,
                                               &settings::kAirturnPedal4};
    for (const foundation::StringSetting* key : keys) {
        // The default comes from the setting's own declaration, so no second list of defaults has
        // to be kept in step here.
        defaults().setString(key->name(), QString::fromLatin1(key->defaultValue));
    }
    synchronize();
    reload();
}

// The context has been moved into the base by the time the selection is read, so the read goes
// through the base's defaults() and not the parameter.
PedalActionScreen::PedalActionScreen(SettingsContext context, const QString& pedalName,
                                     const QString& pedalDefaultsName, QWidget* parent)
    : SettingsScreen(std::move(context), QStringLiteral("AirTurn\u2122"), parent),
      m_pedalName(pedalName),
      m_pedalDefaultsName(pedalDefaultsName),
      m_currentSelection(defaults().stringForKey(pedalDefaultsName)) {
    reload();
}

// These are the stored values as well as text keys, and their order is the row order that
// rowTapped() indexes.
const QStringList& PedalActionScreen::actions() {
    static const QStringList names = {QStringLiteral("BACK"), QStringLiteral("NEXT"),
                                      QStringLiteral("__PLAY__"), QStringLiteral("__STOP__")};
    return names;
}

QList<SettingsSection> PedalActionScreen::sections() const {
    SettingsSection section{m_pedalName, {}, {}, 0};
    for (const QString& action : actions()) {
        SettingsRow row;
        row.text = text(action);
        row.kerning = 1.0;
        // A stored value that matches none of the actions leaves the list without a check mark.
        if (action == m_currentSelection) {
            row.accessory = RowAccessory::CheckMark;
            row.textColor = kit::toQColor(kit::StyleKit::mainTintColor());
        }
        section.rows << row;
    }
    return {section};
}

void PedalActionScreen::rowTapped(int, int row) {
    if (row < 0 || row >= actions().size()) {
        return;
    }
    defaults().setString(m_pedalDefaultsName, actions()[row]);
    synchronize();
    // Read back so that the check mark follows what the settings hold. Tapping row 2, for example,
    // stores "__PLAY__" and moves the mark there.
    m_currentSelection = defaults().stringForKey(m_pedalDefaultsName);
    reloadSoon();
}

}  // namespace ui::more
