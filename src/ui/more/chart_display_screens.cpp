/*
 * Builds the chord chart's settings screens as lists of rows and writes the user's choices to the
 * shared settings store. The top screen's rows either flip a switch in place or push a chooser,
 * which is handed the same context. Each screen describes its rows in sections() from what is
 * stored, and its tap and switch handlers find the setting by row position, so the order of rows
 * and the handlers must change together. A change is written to the store first, then
 * synchronised, then announced, so whoever redraws on the announcement reads the new value.
 */
#include "ui/more/chart_display_screens.h"

#include "chart/chart_colors.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/more/color_picker_screen.h"

namespace ui::more {

namespace {

namespace settings = foundation::settings;
using chart::highlightNames;
using chart::opaquePositionMarkerColorForName;
using kit::StyleKit;

const QString kEmDash = QStringLiteral("\u2014");

QColor tint() {
    return kit::toQColor(StyleKit::mainTintColor());
}

// The row is an index into notationChoices(), so a choice inserted or moved there needs its case
// moved here too. Both piano rows share one picture, and any row past 5 gets the ukulele.
QImage notationIcon(int row, bool selected) {
    switch (row) {
        case 0:
            return StyleKit::imageOfClassicFontIcon(selected);
        case 1:
            return StyleKit::imageOfHandWritingFontIcon(selected);
        case 2:
            return StyleKit::imageOfNumberSystemIcon(selected);
        case 3:
            return StyleKit::imageOfGuitarNeckIcon(selected, false);
        case 4:
        case 5:
            return StyleKit::imageOfPianoIcon(selected, false);
        default:
            return StyleKit::imageOfUkuleleNeckIcon(selected, false);
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A choice's position is its row number in the chooser, while songViewFont is the
// stored number; the two differ, as in row 1, which stores 6.
const QList<NotationChoice>& notationChoices() {
    static const QList<NotationChoice> choices = {
        {QStringLiteral("DEFAULT"), 0, std::nullopt},
        {QStringLiteral("__HAND_WRITING__"), 6, std::nullopt},
        {QStringLiteral("__NUMBER_NOTATION__"), 4, std::nullopt},
        {QStringLiteral("__GUITAR__"), 2, std::nullopt},
        {QStringLiteral("__PIANO_ONE_HAND__"), 3, false},
        {QStringLiteral("__PIANO_TWO_HANDS__"), 3, true},
        {QStringLiteral("__UKULELE__"), 7, std::nullopt},
    };
    return choices;
}

std::optional<int> currentNotationRow(const foundation::Defaults& defaults) {
    // Absence is settled before the number is read, so a missing key gives no row whatever
    // integerForKey would return for it.
    if (!defaults.hasStoredValue(settings::kSongViewFont.name())) {
        return std::nullopt;
    }
    const qint64 font = defaults.integerForKey(settings::kSongViewFont.name());
    const bool twoHands = defaults.boolForKey(settings::kPlayerPianoChordsTwoHands.name());
    const QList<NotationChoice>& choices = notationChoices();
    for (int row = 0; row < choices.size(); ++row) {
        // The two-hands flag counts only for choices that set it. With font 3 and the flag true,
        // row 4 wants false and is passed over, and row 5 matches; with font 2, row 3 matches
        // whatever the flag says.
        if (choices[row].songViewFont == font &&
            (!choices[row].twoHands || *choices[row].twoHands == twoHands)) {
            return row;
        }
    }
    return std::nullopt;
}

QString notationLabelKey(const foundation::Defaults& defaults) {
    const std::optional<int> row = currentNotationRow(defaults);
    // The index needs no range check, because currentNotationRow took it from this same list.
    return row ? notationChoices()[*row].labelKey : QString();
}

QString highlightNameKey(const QString& name) {
    return QStringLiteral("__%1__").arg(name.toUpper());
}

VisualSettingsScreen::VisualSettingsScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("CHORD_CHART_SETTINGS")), parent) {
    showDoneButton();
    // The chart behind redraws once more when this screen goes (a chooser may have
    // stored something without announcing it).
    connect(this, &platform::Screen::didDisappear, this,
            [this] { announceVisualSettingsChanged(); });
    // This call belongs in the derived constructor: a virtual function called during the base
    // constructor would not yet reach this class's sections().
    reload();
}

QList<SettingsSection> VisualSettingsScreen::sections() const {
    const foundation::Defaults& store = defaults();
    auto row = [](const char* key) {
        SettingsRow r;
        r.text = text(QString::fromLatin1(key));
        return r;
    };
    SettingsRow font = row("FONT");
    const QString fontKey = notationLabelKey(store);
    // With no known notation stored the label key is empty, and the detail stays blank instead of
    // an empty key being looked up.
    font.detail = fontKey.isEmpty() ? QString() : text(fontKey);
    font.accessory = RowAccessory::Disclosure;
    SettingsRow colors = row("COLORS");
    colors.accessory = RowAccessory::Disclosure;
    SettingsRow night = row("NIGHT_MODE");
    night.accessory = RowAccessory::Switch;
    night.switchOn = store.boolForKey(settings::kNightMode.name());
    SettingsRow minor = row("MINOR_SYMBOL");
    minor.detail = store.boolForKey(settings::kUseMForMinor.name()) ? QStringLiteral("m") : kEmDash;
    minor.accessory = RowAccessory::Disclosure;
    SettingsRow marker = row("__PLAYBACK_LOC__");
    marker.detail =
        store.boolForKey(settings::kShowPlaybackLocation.name())
            ? text(highlightNameKey(store.stringForKey(settings::kHighlightingColor.name())))
            : text(QStringLiteral("__OFF__"));
    marker.accessory = RowAccessory::Disclosure;
    SettingsRow rehearsal = row("__HIGHLIGHT_REHEARSAL_SYMBOLS__");
    rehearsal.accessory = RowAccessory::Switch;
    rehearsal.switchOn = store.boolForKey(settings::kHighlightRehearsalSymbols.name());
    // The order here must match the Row enum, since rowTapped and switchToggled compare the row
    // number with it.
    return {{QString(), {font, colors, night, minor, marker, rehearsal}, {}, 0}};
}

void VisualSettingsScreen::rowTapped(int, int row) {
    switch (row) {
        case Font:
            pushScreen(new FontSelectorScreen(context()));
            return;
        case Colors: {
            auto* picker = new ColorPickerScreen(context());
            // The picker reports its result through this signal, and storeColors does the writing.
            // With this screen as receiver, the connection ends when either object is destroyed.
            connect(picker, &ColorPickerScreen::colorsChosen, this,
                    &VisualSettingsScreen::storeColors);
            pushScreen(picker);
            return;
        }
        case NightMode:
        case RehearsalSymbols: {
            const QString key = row == NightMode ? settings::kNightMode.name()
                                                 : settings::kHighlightRehearsalSymbols.name();
            const SettingsSwitch* toggle = table().rowSwitch(0, row);
            // A tap on the row stores the opposite of what the switch shows. If there is no switch
            // for the row, it counts as off and true is stored.
            storeSwitch(key, !(toggle && toggle->isChecked()));
            reloadSoon();
            return;
        }
        case MinorSymbol:
            pushScreen(new MinorSymbolScreen(context()));
            return;
        case PlaybackLocation:
            pushScreen(new PlaybackLocationScreen(context()));
            return;
        default:
            return;
    }
}

void VisualSettingsScreen::switchToggled(int, int row, bool on) {
    if (row == NightMode) {
        storeSwitch(settings::kNightMode.name(), on);
    } else if (row == RehearsalSymbols) {
        storeSwitch(settings::kHighlightRehearsalSymbols.name(), on);
    }
}

void VisualSettingsScreen::storeSwitch(const QString& key, bool on) {
    defaults().setBool(key, on);
    synchronize();
    announceVisualSettingsChanged();
}

void VisualSettingsScreen::storeColors(const QString& colors) {
    defaults().setString(settings::kColors.name(), colors);
    // Both values are written before the one synchronise and the one announcement, so a listener
    // never sees the new colours with night mode still on. The reload then shows the night switch
    // as off.
    defaults().setBool(settings::kNightMode.name(), false);
    synchronize();
    reload();
    announceVisualSettingsChanged();
}

MinorSymbolScreen::MinorSymbolScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("MINOR_SYMBOL")), parent) {
    showDoneButton();
    connect(this, &platform::Screen::willDisappear, this,
            [this] { announceVisualSettingsChanged(); });
    reload();
}

QList<SettingsSection> MinorSymbolScreen::sections() const {
    const bool useM = defaults().boolForKey(settings::kUseMForMinor.name());
    SettingsSection section;
    for (int r = 0; r < 2; ++r) {
        SettingsRow row;
        row.text = r == 0 ? kEmDash : QStringLiteral("m");
        // Exactly one row passes: with useM false, row 0 gives false == false and is checked; with
        // useM true, row 1 is.
        if ((r == 1) == useM) {
            row.accessory = RowAccessory::CheckMark;
            row.textColor = tint();
            row.checkColor = tint();
        }
        section.rows << row;
    }
    return {section};
}

void MinorSymbolScreen::rowTapped(int, int row) {
    // Without this guard any stray row number other than 1 would be stored as the dash.
    if (row < 0 || row > 1) {
        return;
    }
    defaults().setBool(settings::kUseMForMinor.name(), row == 1);
    synchronize();
    reloadSoon();
    // The desktop is the tablet idiom: the chart beside the sheet redraws at once.
    announceVisualSettingsChanged();
}

FontSelectorScreen::FontSelectorScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("FONT")), parent) {
    showDoneButton();
    reload();
}

QList<SettingsSection> FontSelectorScreen::sections() const {
    const std::optional<int> current = currentNotationRow(defaults());
    SettingsSection section;
    const QList<NotationChoice>& choices = notationChoices();
    for (int r = 0; r < choices.size(); ++r) {
        // An empty optional equals no number, so when the stored notation is absent or unknown no
        // row is checked.
        const bool selected = current == r;
        SettingsRow row;
        row.text = text(choices[r].labelKey);
        row.icon = notationIcon(r, selected);
        if (selected) {
            row.accessory = RowAccessory::CheckMark;
            row.textColor = tint();
            row.checkColor = tint();
        }
        section.rows << row;
    }
    return {section};
}

void FontSelectorScreen::rowTapped(int, int row) {
    if (row < 0 || row >= notationChoices().size()) {
        return;
    }
    const NotationChoice& choice = notationChoices()[row];
    defaults().setInteger(settings::kSongViewFont.name(), choice.songViewFont);
    // Only the piano rows write the flag. Choosing two-handed piano and then guitar stores 3 with
    // true, then 2 with the flag still true, which currentNotationRow ignores for guitar.
    if (choice.twoHands) {
        defaults().setBool(settings::kPlayerPianoChordsTwoHands.name(), *choice.twoHands);
    }
    synchronize();
    reloadSoon();
    announceVisualSettingsChanged();
}

PlaybackLocationScreen::PlaybackLocationScreen(SettingsContext context, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("__PLAYBACK_LOC__")), parent),
      m_selectedColor(defaults().stringForKey(settings::kHighlightingColor.name())) {
    showDoneButton();
    reload();
}

QList<SettingsSection> PlaybackLocationScreen::sections() const {
    SettingsRow location;
    location.text = text(QStringLiteral("__PLAYBACK_LOC__"));
    location.accessory = RowAccessory::Switch;
    location.switchOn = defaults().boolForKey(settings::kShowPlaybackLocation.name());
    location.selectable = false;
    QList<SettingsSection> result = {{QString(), {location}, {}, 0}};
    // While the marker is off the result ends with section 0, so the colours exist as section 1
    // only when it is on.
    if (!location.switchOn) {
        return result;
    }
    SettingsSection colours;
    for (const QString& name : highlightNames()) {
        SettingsRow row;
        row.text = text(highlightNameKey(name));
        row.textColor = kit::toQColor(StyleKit::tableViewCellBackgroundColor());
        row.background = kit::toQColor(opaquePositionMarkerColorForName(name));
        // The check mark follows the member, not the store. A stored name that is not in
        // highlightNames() leaves every swatch unchecked.
        if (name == m_selectedColor) {
            row.accessory = RowAccessory::CheckMark;
            row.checkColor = kit::toQColor(StyleKit::backgroundColor());
        }
        colours.rows << row;
    }
    result << colours;
    return result;
}

void PlaybackLocationScreen::rowTapped(int section, int row) {
    // Section 0 holds just the switch, which switchToggled handles, so taps there are ignored. The
    // range check protects the list access below.
    if (section != 1 || row < 0 || row >= highlightNames().size()) {
        return;
    }
    // The member changes before the reload is requested, so the rebuilt rows mark the new colour
    // even though the store is written afterwards.
    m_selectedColor = highlightNames()[row];
    reloadSoon();
    defaults().setString(settings::kHighlightingColor.name(), m_selectedColor);
    synchronize();
    // The chart reads the marker at every drawing; the announcement makes the open
    // chart behind the sheet draw now rather than at its next bar.
    announceVisualSettingsChanged();
}

void PlaybackLocationScreen::switchToggled(int section, int, bool on) {
    if (section != 0) {
        return;
    }
    defaults().setBool(settings::kShowPlaybackLocation.name(), on);
    synchronize();
    // The reload is needed because the switch decides whether the colour section is listed at all.
    reloadSoon();
    announceVisualSettingsChanged();
}

}  // namespace ui::more
