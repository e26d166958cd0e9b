#pragma once

#include <functional>

namespace audio {
class AudioKit;
}
namespace foundation {
class Clock;
class Defaults;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
class ShareEnvironment;
class Scheduler;
}  // namespace ui::platform

namespace ui::song {

// What the song screen is built on. Every reference must outlive the screen.
struct SongScreenServices {
    ::library::SongBook& book;
    foundation::Defaults& defaults;
    events::AppEvents& events;  // the bridge; its centre is the one the player posts to
    foundation::Clock& clock;   // the player's and the scheduler's
    platform::Scheduler& scheduler;
    platform::Animator& animator;
    // The audio layer, asked for when the player is made; null: there is none.
    std::function<audio::AudioKit*()> audio;
    // Where the share dialog opens and saves files; null: the desktop's own.
    platform::ShareEnvironment* share = nullptr;
};

}  // namespace ui::song
