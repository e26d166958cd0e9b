#pragma once

#include "player/play_request.h"

namespace ui::song {

// The screen's presses ask the player's own request.
using PlayRequest = ::player::PlayRequest;

}  // namespace ui::song
