#include "app/key_click_sound.h"

#include "audio/sample_output.h"
#include "foundation/defaults.h"
#include "foundation/log.h"
#include "foundation/settings_keys.h"

namespace app {
namespace {

namespace keys = foundation::settings;

struct DeviceOutput final : KeyClickSound::Output {
    std::unique_ptr<audio::DeviceSampleOutput> device;
};

}  // namespace

KeyClickSound::KeyClickSound(foundation::Defaults& defaults, OutputFactory outputs)
    : m_defaults(defaults),
      m_outputs(std::move(outputs)),
      m_player(audio::renderKeyClick(kSampleRate), kSampleRate) {}

KeyClickSound::~KeyClickSound() = default;

KeyClickSound::OutputFactory KeyClickSound::deviceOutputs() {
    return [logged = false](audio::SamplePlayer& player) mutable -> std::unique_ptr<Output> {
        auto opened = audio::DeviceSampleOutput::open(player);
        if (!opened.ok()) {
            if (!logged) {
                foundation::writeLogLine(foundation::LogStream::System,
                                         QStringLiteral("no sound device for the key click (%1)")
                                             .arg(opened.error().detail));
                logged = true;
            }
            return nullptr;
        }
        auto output = std::make_unique<DeviceOutput>();
        output->device = std::move(opened).value();
        return output;
    };
}

void KeyClickSound::setOutputs(OutputFactory outputs) {
    m_output.reset();
    m_outputs = std::move(outputs);
}

bool KeyClickSound::clicksAreOn() const {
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
    openOutput();
    // With nothing pulling the player, a count kept now would all sound at the next open.
    if (m_output) {
        m_player.trigger();
    }
}

}  // namespace app
