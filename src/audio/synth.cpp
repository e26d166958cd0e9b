#include "audio/synth.h"

#include "audio/gm_map.h"

#include "audio/detail/fluidsynth_calls.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace audio {

struct Synth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int fontId = -1;
    QString bankPath;
    double sampleRate = 44100;
    int groups = 1;

    ~Impl() {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

    void setUpDrumChannels() {
        for (int channel = 0; channel < kChannels; ++channel) {
            if (isDrumChannel(channel)) {
                fluid_synth_set_channel_type(synth, channel, CHANNEL_TYPE_DRUM);
                fluid_synth_program_select(synth, channel, fontId, 128, 0);
            }
        }
    }
};

namespace {

// FluidSynth logs through its own handlers; quiet them so a bad bank is reported
// once, by our error, and the audio thread never writes to a stream.
void silenceFluidLogging() {
    static const bool once = [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

}  // namespace

foundation::Result<std::unique_ptr<Synth>> Synth::create(const QString& bankPath, double sampleRate,
                                                         int groups) {
    if (foundation::Status loaded = detail::loadFluidSynth(); !loaded.ok())
        return loaded.error();
    silenceFluidLogging();
    if (!QFileInfo(bankPath).isFile())
        return foundation::makeError("audio.error.bank_unreadable", bankPath);
    auto impl = std::make_unique<Impl>();
    impl->bankPath = bankPath;
    impl->sampleRate = sampleRate;
    impl->groups = std::clamp(groups, 1, kChannels);
    impl->settings = new_fluid_settings();
    fluid_settings_setnum(impl->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setint(impl->settings, "synth.reverb.active", 0);
    fluid_settings_setint(impl->settings, "synth.chorus.active", 0);
    fluid_settings_setint(impl->settings, "synth.audio-channels", impl->groups);
    fluid_settings_setint(impl->settings, "synth.audio-groups", impl->groups);
    fluid_settings_setint(impl->settings, "synth.effects-channels", 1);
    fluid_settings_setint(impl->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(impl->settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(impl->settings, "synth.polyphony", 256);
    // FluidSynth's default of 0.2 leaves a GM band some 20 dB below full scale; 0.4
    // keeps a full accompaniment clear of clipping and sounds at a usual level.
    fluid_settings_setnum(impl->settings, "synth.gain", 0.4);
    // Only the presets a song uses are loaded (see preloadPresets): a large GM bank
    // then opens in a fraction of the time.
    fluid_settings_setint(impl->settings, "synth.dynamic-sample-loading", 1);
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth)
        return foundation::makeError("audio.error.synth_failed", bankPath);
    impl->fontId = fluid_synth_sfload(impl->synth, QFile::encodeName(bankPath).constData(), 1);
    if (impl->fontId == FLUID_FAILED)
        return foundation::makeError("audio.error.bank_unreadable", bankPath);
    impl->setUpDrumChannels();
    fluid_synth_pin_preset(impl->synth, impl->fontId, 0, 0);
    fluid_synth_pin_preset(impl->synth, impl->fontId, 128, 0);
    return std::unique_ptr<Synth>(new Synth(std::move(impl)));
}

Synth::Synth(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Synth::~Synth() = default;

QString Synth::bankPath() const {
    return m_impl->bankPath;
}
double Synth::sampleRate() const {
    return m_impl->sampleRate;
}
int Synth::groups() const {
    return m_impl->groups;
}

void Synth::send(uint8_t status, uint8_t data1, uint8_t data2) {
    fluid_synth_t* s = m_impl->synth;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(s, channel, data1);
            break;
        case 0x90:
            if (data2 == 0)
                fluid_synth_noteoff(s, channel, data1);
            else
                fluid_synth_noteon(s, channel, data1, data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(s, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(s, channel, data1, data2);
            break;
        case 0xC0:
            // On a drum channel FluidSynth picks the kit within bank 128.
            fluid_synth_program_change(s, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(s, channel, data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(s, channel, data1 | (data2 << 7));
            break;
        default:
            break;
    }
}

void Synth::preloadPresets(const std::vector<std::pair<int, int>>& bankPrograms) {
    for (const auto& [bank, program] : bankPrograms)
        fluid_synth_pin_preset(m_impl->synth, m_impl->fontId, bank, program);
}

void Synth::reset() {
    fluid_synth_system_reset(m_impl->synth);
    m_impl->setUpDrumChannels();
}

void Synth::render(int frames, float* const* buffers) {
    const int outputs = 2 * m_impl->groups;
    for (int i = 0; i < outputs; ++i)
        std::fill_n(buffers[i], frames, 0.0f);
    float* fx[2] = {nullptr, nullptr};
    fluid_synth_process(m_impl->synth, frames, 0, fx, outputs, const_cast<float**>(buffers));
}

}  // namespace audio
