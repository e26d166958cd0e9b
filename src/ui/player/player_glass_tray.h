#pragma once

#include "ui/player/player_services.h"
#include "ui/player/tray_page.h"

#include <QWidget>

#include <optional>

namespace ui::player {

class PlayerControls;
class PlayerHost;

// Which browser a "library" button asks for.
enum class ChordLibrary { Guitar, Piano, Ukulele, ChordScales };

// The settings tray: a glass panel that slides up from behind the control bar and
// shows one settings page at a time. The song screen creates it on first use and
// feeds it the song's values.
class PlayerGlassTray : public QWidget {
    Q_OBJECT

public:
    PlayerGlassTray(PlayerHost& host, PlayerControls& controls, const PlayerServices& services,
                    QWidget* parent = nullptr);
    ~PlayerGlassTray() override;

    // Slides the tray up above `bar` (the control bar) or back behind it.
    void setVisibleFromView(bool visible, QWidget* bar, bool animated);
    // True from the end of the show to the end of the hide.
    bool trayIsVisible() const { return m_visible; }
    // Switches to a page; a fast setting (press and drag) only for tempo, repeats, key.
    void configureAs(TrayPage page, bool fastSetting);
    TrayPage currentConfiguration() const { return m_page; }
    // True while the shown page was opened by a press and drag on the control bar.
    bool fastSetting() const { return m_fastSetting; }
    // A slider position (0 to 1) for the shown page: tempo, repeats, key or click volume.
    void sliderValueChanged(float value);
    // Hides the "slide to set" hint (each drag step of a fast setting).
    void hideSlideHelpMessage();

    // The song's values, handed over before a page shows.
    void setDefaultKeySignature(const QString& key);
    void setTransposedKeySignatureValue(std::optional<int> key);
    void setTempo(int bpm);
    void setChoruses(int count);
    void setStyle(const QString& style);
    // Re-applies the chord-diagram page's choice (the piano browser changed hands).
    void chordDiagramSelected();

Q_SIGNALS:
    // The chord page's or help's library button: the browser of that kind.
    void chordLibraryRequested(ui::player::ChordLibrary library);

private:
    PlayerHost& m_host;
    PlayerControls& m_controls;
    PlayerServices m_services;
    TrayPage m_page = TrayPage::Style;
    bool m_visible = false;
    bool m_fastSetting = false;
};

}  // namespace ui::player
