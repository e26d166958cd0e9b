#pragma once

namespace audio {
class AudioKit;
}
namespace engine {
class StyleRegistry;
}
namespace foundation {
class Defaults;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Animator;
class Scheduler;
}  // namespace ui::platform

namespace ui::player {

// What the control bar and the settings tray use besides their host: the settings they
// read and write, the bridge to the core's notifications, the one clock, the styles
// whose parts the mixer switches, and the audio layer that plays the click preview
// (none: the preview stays silent). Everything must outlive the widgets.
struct PlayerServices {
    foundation::Defaults& defaults;
    events::AppEvents& events;
    platform::Scheduler& scheduler;
    platform::Animator& animator;
    const engine::StyleRegistry& styles;
    audio::AudioKit* previewAudio = nullptr;
};

}  // namespace ui::player
