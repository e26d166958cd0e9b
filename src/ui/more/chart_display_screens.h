#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "ui/more/settings_screen.h"

namespace ui::more {

// One row of the notation chooser: what it writes under "SONG_VIEW_FONT" and, for the
// two piano rows, under "PLAYER_PIANO_CHORDS_TWO_HANDS".
struct NotationChoice {
    QString labelKey;
    int songViewFont;
    std::optional<bool> twoHands;  // none: the flag is left as it is
};
const QList<NotationChoice>& notationChoices();
// The row of the stored notation; none when "SONG_VIEW_FONT" is absent or unknown.
std::optional<int> currentNotationRow(const foundation::Defaults& defaults);
// The chart settings' notation detail: the stored mode's label key; empty for none.
QString notationLabelKey(const foundation::Defaults& defaults);

// The chord-chart settings: notation, colours, night mode, minor symbol, playback
// marker, highlighted rehearsal marks. Every change is stored at once and announced.
class VisualSettingsScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit VisualSettingsScreen(SettingsContext context, QWidget* parent = nullptr);

    enum Row { Font = 0, Colors, NightMode, MinorSymbol, PlaybackLocation, RehearsalSymbols };

    // The colour picker's hand-over: stores the "COLORS" text, switches night mode off,
    // and announces the change.
    void storeColors(const QString& colors);

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;
    void switchToggled(int section, int row, bool on) override;

private:
    void storeSwitch(const QString& key, bool on);
};

// The two-row chooser of the minor symbol: the dash (row 0) or "m" (row 1).
class MinorSymbolScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit MinorSymbolScreen(SettingsContext context, QWidget* parent = nullptr);

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;
};

// The notation chooser: seven chart display modes.
class FontSelectorScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit FontSelectorScreen(SettingsContext context, QWidget* parent = nullptr);

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;
};

// The playback marker: a switch for the highlight of the playing bar and, while it is
// on, the four highlight colours in their swatches.
class PlaybackLocationScreen : public SettingsScreen {
    Q_OBJECT
public:
    explicit PlaybackLocationScreen(SettingsContext context, QWidget* parent = nullptr);
    QString selectedColor() const { return m_selectedColor; }

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;
    void switchToggled(int section, int row, bool on) override;

private:
    QString m_selectedColor;
};

// The text key of a highlight name: "__YELLOW__" for "Yellow".
QString highlightNameKey(const QString& name);

}  // namespace ui::more
