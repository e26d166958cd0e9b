#pragma once

#include "ui/platform/unasked_alerts.h"
#include "ui/player/player_services.h"
#include "ui/player/tray_page.h"

#include <QWidget>

#include <array>
#include <optional>

class QAbstractButton;
class QLabel;

namespace ui::player {

class ControlBarButton;
class PlaybackProgressView;
class PlayerHost;

// The strip of transport and setting buttons over the bottom of the chart. It keeps no
// playback state: its presses are signals, and the screen and the tray set its labels
// and its play state. It follows the engine's playing time, its loop sign and the
// remote play toggle.
class PlayerControls : public QWidget {
    Q_OBJECT

public:
    PlayerControls(PlayerHost& host, const PlayerServices& services, QWidget* parent = nullptr);
    ~PlayerControls() override;

    // Labels, set by the host and the player whenever the song or a setting changes.
    void setTempoButtonLabel(const QString& text);
    // The count; the button shows it with an "x".
    void setChorusesButtonLabel(const QString& text);
    void setStylesButtonLabel(const QString& text);
    // A leading "•" marks a key transposed from the song's own: the key plate shows.
    void setTranspositionButtonLabel(const QString& text);
    // The spoken form of a key name ("Bb-" -> "B. flat. minor" in words).
    static QString voiceOverStringForKeySignature(const QString& key);

    // The bar's three looks.
    void setPlaying();
    void setPaused();
    void setStopped();
    // The player found the band playing older settings (the next play makes it again):
    // the play icon pulses until it says otherwise.
    void setNeedsRegeneration(bool needs);
    bool needsRegeneration() const { return m_needsRegeneration; }

    // Every setting button but `except` loses its selection and glow (play and stop
    // are never touched).
    void deselectAllButtonsBut(std::optional<TrayPage> except);
    void deselectAllButtonsAfterDelay(double seconds);
    // Selects the tempo, repeats (with glow) or mixer (without) button, for the tray's
    // return from the count-in page; other pages do nothing.
    void setButtonActiveForConfiguration(TrayPage page);
    // The indicator plates and the chord-diagram icon follow the settings.
    void updatedUI();
    // The bar's own height at the design width: the host lays the bar out by it.
    QSize sizeHint() const override;
    // Lays the bar out for its width (the tablet idiom's rows).
    void layoutForWidth(int width);

    // The button of a setting page (none for CountInAndClick), play and stop.
    QAbstractButton* button(TrayPage page) const;
    QAbstractButton* playButton() const;
    QAbstractButton* stopButton() const;
    QLabel* elapsedTimeLabel() const { return m_elapsed; }
    QLabel* remainingTimeLabel() const { return m_remaining; }
    PlaybackProgressView* progressView() const { return m_progress; }
    QWidget* practiceIndicator() const { return m_practicePlate; }
    QWidget* chordDiagramIndicator() const { return m_chordPlate; }
    QWidget* transpositionIndicator() const { return m_keyPlate; }
    // The distance of a fast-setting drag that reaches the value 1.
    static constexpr double kFastSettingDragDistance = 250;

public Q_SLOTS:
    // Play, pause or resume, as a press of the play button does.
    void playButtonPressed();
    void stopRwdButtonPressed();

Q_SIGNALS:
    // The play button (or the remote toggle) on a shown song: play, pause or resume;
    // the bar shows the player's state right after.
    void playPressed();
    // The same with no song shown: nothing plays, and the screen says why.
    void playPressedWithoutSong();
    void stopPressed();
    // A setting button with a fast setting was pressed (a drag may follow), and its
    // press ended (hide: it was a tap, or the drag ended).
    void settingTouchedDown(ui::player::TrayPage page);
    void settingTouchedUp(ui::player::TrayPage page, bool hide);
    // A setting button without a fast setting was tapped.
    void settingTapped(ui::player::TrayPage page);
    // Stop with the tray open: the tray closes.
    void hideControlsRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ControlBarButton* makeSettingButton(TrayPage page);
    void buttonPressed(ControlBarButton& button);
    void buttonReleased(ControlBarButton& button);
    void buttonCanceled(ControlBarButton& button);
    void onFastSettingPan(ControlBarButton& button, int phase, double translationY);
    void setButtonTextGlow(ControlBarButton& button, bool glow);
    void updatedTimeLabels(qulonglong elapsedMs, qulonglong totalMs);
    void chorusMarkNotification(const QString& text);
    void blinkLabels();
    void startBlinking();
    void stopBlinking();
    void pulseFrame(int frame);
    bool songIsShown() const;
    class PlayerGlassTray* tray() const;

    PlayerHost& m_host;
    PlayerServices m_services;
    std::array<ControlBarButton*, 7> m_settingButtons{};
    ControlBarButton* m_play = nullptr;
    ControlBarButton* m_stop = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_remaining = nullptr;
    PlaybackProgressView* m_progress = nullptr;
    QWidget* m_line1 = nullptr;
    QWidget* m_line2 = nullptr;
    QWidget* m_practicePlate = nullptr;
    QWidget* m_chordPlate = nullptr;
    QWidget* m_keyPlate = nullptr;
    std::optional<QString> m_tempRepeatsString;
    quint64 m_blinkTimer = 0;
    quint64 m_pulseTimer = 0;
    quint64 m_deselectTimer = 0;
    bool m_needsRegeneration = false;
    // While the play button shows the band playing, no alert comes by itself.
    std::optional<platform::UnaskedAlertsHold> m_alertsHeld;
};

}  // namespace ui::player
