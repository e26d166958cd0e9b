#include "ui/player/recording_dialog.h"

#include "foundation/defaults.h"
#include "player/player.h"
#include "ui/platform/scheduler.h"

namespace ui::player {

RecordingDialog::RecordingDialog(::player::Player& player, foundation::Defaults& defaults,
                                 platform::Scheduler& scheduler, QWidget* parent)
    : QDialog(parent), m_player(player), m_defaults(defaults), m_scheduler(scheduler) {}

RecordingDialog::~RecordingDialog() = default;

}  // namespace ui::player
