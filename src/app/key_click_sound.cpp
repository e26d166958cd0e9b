/*
 * Sounds a key press by triggering one sample player, which an output pulls while it is open.
 * prepare opens the output ahead of the first key and release closes it; playInputClick reads the
 * settings, replaces a lost output and triggers only if something is pulling. m_openFailed keeps
 * further presses from trying a failed device again until prepare or release clears it.
 */
#include "app/key_click_sound.h"

#include "audio/sample_output.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/settings_keys.h"

namespace app {
namespace {

namespace keys = foundation::settings;

struct DeviceOutput final : KeyClickSound::Output {
    DeviceOutput(audio::SamplePlayer& player, std::shared_ptr<bool> logged)
        : device(player), failureLogged(std::move(logged)) {}

    bool pulls() const override {
        // Empty until the device has answered; in that time pulls() and failed() are both false.
        const auto started = device.started();
        return started && started->ok();
    }
    bool lost() const override { return device.lost(); }
    bool failed() const override {
        const auto started = device.started();
        if (!started || started->ok())
            return false;
        if (!*failureLogged) {
            foundation::writeLogLine(foundation::LogStream::System,
                                     QStringLiteral("no sound device for the key click (%1)")
                                         .arg(started->error().detail));
            *failureLogged = true;
        }
        return true;
    }

    audio::DeviceSampleOutput device;
    std::shared_ptr<bool> failureLogged;
};

}  // namespace

KeyClickSound::KeyClickSound(foundation::Defaults& defaults, OutputFactory outputs)
    : m_defaults(defaults),
      m_outputs(std::move(outputs)),
      m_player(audio::renderKeyClick(kSampleRate), kSampleRate) {}

// m_output is declared after m_player and so destroyed before it: the output never outlives the
// player it was opened on.
KeyClickSound::~KeyClickSound() = default;

KeyClickSound::OutputFactory KeyClickSound::deviceOutputs() {
    // The flag is shared by all outputs of this factory, so a device that fails again for the next
    // editor is not logged a second time.
    return [logged = std::make_shared<bool>(false)](
               audio::SamplePlayer& player) -> std::unique_ptr<Output> {
        return std::make_unique<DeviceOutput>(player, logged);
    };
}

void KeyClickSound::setOutputs(OutputFactory outputs) {
    m_output.reset();
    m_outputs = std::move(outputs);
}

bool KeyClickSound::clicksAreOn() const {
    // Asks for a stored value first, so that a stored "off" is told apart from nothing stored,
    // which means the default.
    const QString key = keys::kKeyboardClicks.name();
    return m_defaults.hasStoredValue(key) ? m_defaults.boolForKey(key)
                                          : keys::kKeyboardClicks.defaultValue;
}

void KeyClickSound::openOutput() {
    if (m_output || m_openFailed || !m_outputs) {
        return;
    }
    m_output = m_outputs(m_player);
    m_openFailed = m_output == nullptr;
}

void KeyClickSound::prepare() {
    m_openFailed = false;
    if (m_output && !m_output->pulls()) {
        m_output.reset();  // a device that failed, or never answered, is tried afresh
    }
    if (clicksAreOn()) {
        openOutput();
    }
}

void KeyClickSound::release() {
    m_output.reset();
    m_openFailed = false;
}

void KeyClickSound::playInputClick() {
    if (!clicksAreOn()) {
        return;
    }
    const QString key = keys::kKeyboardClickVolume.name();
    const double volume = m_defaults.hasStoredValue(key) ? m_defaults.doubleForKey(key)
                                                         : keys::kKeyboardClickVolume.defaultValue;
    m_player.setVolume(float(volume));
    // A lost output is dropped before openOutput, so this same press opens a fresh one. A failed
    // output is handled after it and sets m_openFailed, so the next press returns early from
    // openOutput and stays silent.
    if (m_output && m_output->lost()) {
        m_output.reset();
    }
    openOutput();
    if (m_output && m_output->failed()) {
        m_output.reset();
        m_openFailed = true;
    }
    // With nothing pulling the player, a count kept now would all sound at the next open.
    if (m_output && m_output->pulls()) {
        m_player.trigger();
    }
}

}  // namespace app
