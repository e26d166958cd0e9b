#include "ui/player/player_glass_tray.h"

#include "foundation/defaults.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_host.h"

namespace ui::player {

PlayerGlassTray::PlayerGlassTray(PlayerHost& host, PlayerControls& controls,
                                 const PlayerServices& services, QWidget* parent)
    : QWidget(parent), m_host(host), m_controls(controls), m_services(services) {
    hide();
}

PlayerGlassTray::~PlayerGlassTray() = default;

void PlayerGlassTray::setVisibleFromView(bool visible, QWidget*, bool) {
    if (visible) {
        m_host.removeChordDiagrams();
    }
    m_visible = visible;
    setVisible(visible);
}

void PlayerGlassTray::configureAs(TrayPage page, bool fastSetting) {
    if (fastSetting && !allowsFastSetting(page)) {
        return;
    }
    m_page = page;
    m_fastSetting = fastSetting;
}

void PlayerGlassTray::sliderValueChanged(float) {}
void PlayerGlassTray::hideSlideHelpMessage() {}

void PlayerGlassTray::setDefaultKeySignature(const QString&) {}
void PlayerGlassTray::setTransposedKeySignatureValue(std::optional<int>) {}
void PlayerGlassTray::setTempo(int) {}
void PlayerGlassTray::setChoruses(int) {}
void PlayerGlassTray::setStyle(const QString&) {}
void PlayerGlassTray::chordDiagramSelected() {}

}  // namespace ui::player
