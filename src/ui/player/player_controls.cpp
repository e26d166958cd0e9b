#include "ui/player/player_controls.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "player/player.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_host.h"

namespace ui::player {

PlayerControls::PlayerControls(PlayerHost& host, platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), m_host(host), m_scheduler(scheduler) {
    auto* row = new QHBoxLayout(this);
    auto* stop = new QPushButton(QStringLiteral("Stop"), this);
    auto* play = new QPushButton(QStringLiteral("Play"), this);
    m_stop = stop;
    m_play = play;
    row->addWidget(stop);
    row->addWidget(play);
    connect(play, &QPushButton::clicked, this, [this] {
        if (m_host.songTitle().isEmpty()) {
            return;
        }
        m_host.playButtonPressed(QVariant());
    });
    connect(stop, &QPushButton::clicked, this, [this] {
        if (m_host.songTitle().isEmpty()) {
            return;
        }
        setNeedsRegeneration(false);
        m_host.stopPlayback();
    });
}

PlayerControls::~PlayerControls() = default;

void PlayerControls::setTempoButtonLabel(const QString&) {}
void PlayerControls::setChorusesButtonLabel(const QString&) {}
void PlayerControls::setStylesButtonLabel(const QString&) {}
void PlayerControls::setTranspositionButtonLabel(const QString&) {}

QString PlayerControls::voiceOverStringForKeySignature(const QString& key) {
    return key;
}

void PlayerControls::setPlaying() {}
void PlayerControls::setPaused() {}
void PlayerControls::setStopped() {}

void PlayerControls::setNeedsRegeneration(bool needs) {
    m_needsRegeneration = needs;
}

void PlayerControls::setVisibleFromBottomOfView(bool visible, QWidget*) {
    setVisible(visible);
}

void PlayerControls::deselectAllButtonsAfterDelay(double) {}
void PlayerControls::updatedUI() {}

QAbstractButton* PlayerControls::button(TrayPage) const {
    return nullptr;
}

}  // namespace ui::player
