#pragma once

#include "ui/player/tray_page.h"

#include <QWidget>

class QAbstractButton;

namespace ui::platform {
class Scheduler;
}

namespace ui::player {

class PlayerHost;

// The strip of transport and setting buttons over the bottom of the chart. It keeps no
// playback state: presses go to the host, and the host and the tray set its labels and
// its play state.
class PlayerControls : public QWidget {
    Q_OBJECT

public:
    PlayerControls(PlayerHost& host, platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~PlayerControls() override;

    // Labels, set by the host and the player whenever the song or a setting changes.
    void setTempoButtonLabel(const QString& text);
    void setChorusesButtonLabel(const QString& text);
    void setStylesButtonLabel(const QString& text);
    // A leading "•" marks a key transposed from the song's own.
    void setTranspositionButtonLabel(const QString& text);
    // The spoken form of a key name ("Bb" -> "B flat").
    static QString voiceOverStringForKeySignature(const QString& key);

    // The bar's three looks.
    void setPlaying();
    void setPaused();
    void setStopped();
    // A setting changed while playing: the next play generates the band again.
    void setNeedsRegeneration(bool needs);
    bool needsRegeneration() const { return m_needsRegeneration; }

    // Shows the bar against the bottom of `view`, or moves it just below it.
    void setVisibleFromBottomOfView(bool visible, QWidget* view);
    void deselectAllButtonsAfterDelay(double seconds);
    // The indicator plates and the chord-diagram icon follow the settings.
    void updatedUI();

    // The button of a setting page (none for CountInAndClick), play and stop.
    QAbstractButton* button(TrayPage page) const;
    QAbstractButton* playButton() const { return m_play; }
    QAbstractButton* stopButton() const { return m_stop; }

private:
    PlayerHost& m_host;
    platform::Scheduler& m_scheduler;
    QAbstractButton* m_play = nullptr;
    QAbstractButton* m_stop = nullptr;
    bool m_needsRegeneration = false;
};

}  // namespace ui::player
