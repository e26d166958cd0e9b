/*
 * Lets the user switch pedal input on or off and choose the key for each of four pedals.
 * m_listening ties the handlers together: a tap on a pedal's row sets it, the next key press or a
 * loss of focus clears it, and sections() shows the prompt on that row meanwhile. Changes go to
 * the settings first, then synchronize() runs, and reload() redraws the rows where their text
 * changed.
 */
#include "ui/more/pedal_keys_screen.h"

#include <QKeyEvent>
#include <QKeySequence>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/device_services.h"

namespace ui::more {

namespace {

namespace settings = foundation::settings;

// Pedals count from 1 and the array from 0. Numbers out of range are clamped, so 0 gives the first
// pedal's setting and 9 the fourth's.
const foundation::StringSetting& pedalKey(int pedal) {
    static const foundation::StringSetting* keys[] = {&settings::kPedalKey1, &settings::kPedalKey2,
                                                      &settings::kPedalKey3, &settings::kPedalKey4};
    return *keys[std::clamp(pedal, 1, 4) - 1];
}

// Key_unknown is grouped with the modifiers so that a key Qt cannot identify is never stored for a
// pedal.
bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

}  // namespace

PedalKeysScreen::PedalKeysScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), QStringLiteral("AirTurn"), parent) {
    // Key presses reach only the widget with the focus, so the screen must be able to take it.
    setFocusPolicy(Qt::StrongFocus);
    reload();
}

QString PedalKeysScreen::keySetting(int pedal) {
    return pedalKey(pedal).name();
}

QString PedalKeysScreen::defaultKey(int pedal) {
    return QString::fromLatin1(pedalKey(pedal).defaultValue);
}

// The setting holds portable text, which reads the same on each platform, while the row shows the
// platform's own notation. An empty setting falls back to the pedal's default key.
QString PedalKeysScreen::keyText(int pedal) const {
    const QString stored = defaults().stringForKey(keySetting(pedal));
    const QString portable = stored.isEmpty() ? defaultKey(pedal) : stored;
    return QKeySequence::fromString(portable, QKeySequence::PortableText)
        .toString(QKeySequence::NativeText);
}

QList<SettingsSection> PedalKeysScreen::sections() const {
    SettingsRow input;
    input.text = QStringLiteral("AirTurn");
    input.accessory = RowAccessory::Switch;
    input.switchOn = defaults().boolForKey(settings::kAirTurnEnabled.name());
    input.selectable = false;
    SettingsSection keys{
        text(QStringLiteral("PEDAL_KEYS")), {}, text(QStringLiteral("PEDAL_KEYS_EXPLANATION")), 0};
    for (int pedal = 1; pedal <= 4; ++pedal) {
        SettingsRow row;
        row.text = QStringLiteral("%1 %2").arg(text(QStringLiteral("PEDAL"))).arg(pedal);
        row.detail = pedal == m_listening ? text(QStringLiteral("PRESS_A_KEY")) : keyText(pedal);
        keys.rows << row;
    }
    SettingsRow restore;
    restore.text = text(QStringLiteral("__DEFAULT_VALUES__"));
    restore.centred = true;
    return {{QString(), {input}, text(QStringLiteral("PEDAL_INPUT_EXPLANATION")), 0},
            keys,
            {QString(), {restore}, {}, 0}};
}

// Row 2 of section 1 starts the wait for pedal 3; tapping another pedal's row moves the wait
// there. The restore row ends a wait and stores the four default keys explicitly.
void PedalKeysScreen::rowTapped(int section, int row) {
    if (section == 1 && row >= 0 && row < 4) {
        m_listening = row + 1;
        reload();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (section == 2) {
        m_listening = 0;
        for (int pedal = 1; pedal <= 4; ++pedal) {
            defaults().setString(keySetting(pedal), defaultKey(pedal));
        }
        synchronize();
        reload();
    }
}

// Without a wait the key goes to the base class. During one, a modifier pressed alone is swallowed
// and the wait goes on.
void PedalKeysScreen::keyPressEvent(QKeyEvent* event) {
    if (m_listening == 0) {
        SettingsScreen::keyPressEvent(event);
        return;
    }
    if (isModifier(event->key())) {
        return;  // wait for the key the modifiers go with
    }
    const int pedal = m_listening;
    m_listening = 0;
    // Escape ends the wait without storing, even with modifiers held, so it cannot be assigned to
    // a pedal here.
    if (event->key() != Qt::Key_Escape) {
        // The modifiers held are part of the key: Shift, then Page Down is stored as
        // "Shift+PgDown".
        const QKeySequence sequence(QKeyCombination(event->modifiers(), Qt::Key(event->key())));
        defaults().setString(keySetting(pedal), sequence.toString(QKeySequence::PortableText));
        synchronize();
    }
    reload();
}

void PedalKeysScreen::focusOutEvent(QFocusEvent* event) {
    SettingsScreen::focusOutEvent(event);
    // A pedal's row asks for focus: the wait ends when the focus goes elsewhere.
    if (m_listening != 0 && !isAncestorOf(focusWidget())) {
        m_listening = 0;
        reload();
    }
}

// Only section 0 has a switch. The new value is stored before the pedal input is changed, so the
// settings handed to reenableAirturn() already hold it.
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
