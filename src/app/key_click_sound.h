#pragma once

#include <functional>
#include <memory>

#include "audio/sample_player.h"
#include "ui/editor/input_click_sound.h"

namespace foundation {
class Defaults;
}

namespace app {

// The chart editor keyboard's click: one short sample, rendered once, played by our own
// sample player on an output of its own while an editor is open. A key press only
// counts a trigger (it never waits on the device or the band); the switch and the
// volume are settings, read at each press.
class KeyClickSound final : public ui::editor::InputClickSound {
public:
    // Something that pulls the player while it lives (the sound device, or a test's).
    struct Output {
        virtual ~Output() = default;
        // It pulls the player now: false while its device has not answered yet, and for
        // good once the device failed (failed()).
        virtual bool pulls() const { return true; }
        virtual bool failed() const { return false; }
        // It pulled, and its device ended it since (a sound server gone): the next
        // press opens a fresh one.
        virtual bool lost() const { return false; }
    };
    // Opens an output on `player`; null when there is none (no device).
    using OutputFactory = std::function<std::unique_ptr<Output>(audio::SamplePlayer& player)>;

    static constexpr double kSampleRate = 48000;

    // No factory: the keys are silent.
    explicit KeyClickSound(foundation::Defaults& defaults, OutputFactory outputs = {});
    ~KeyClickSound() override;

    // The default sound device, opened on the device thread; a device that will not
    // open is logged once and the keys stay silent.
    static OutputFactory deviceOutputs();
    void setOutputs(OutputFactory outputs);

    // An editor opens: the output is opened now, not at the first key (when clicks are on).
    void prepare();
    // The editor closed: the output is closed.
    void release();
    bool hasOutput() const { return m_output != nullptr; }

    void playInputClick() override;

    audio::SamplePlayer& player() { return m_player; }

private:
    bool clicksAreOn() const;
    void openOutput();

    foundation::Defaults& m_defaults;
    OutputFactory m_outputs;
    audio::SamplePlayer m_player;
    std::unique_ptr<Output> m_output;
    bool m_openFailed = false;  // tried once per editor
};

}  // namespace app
