#include "audio/synth.h"

#include "audio/gm_map.h"

#include "audio/detail/fluidsynth_calls.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <set>

namespace audio {

namespace {

// A bank read once and shared by every instance on it while any lives: an export makes
// an instance per part (and per piece cut in time), and each reading the bank again
// cost a quarter of the export. A synthesizer of its own owns the bank; the instances
// add it to theirs and take it out again before they go, so only the owner deletes it.
// Only the presets a sound plays are loaded (a large GM bank opens in a fraction of
// the time), each pinned once under the bank's lock before an instance selects it: a
// pinned preset is never unloaded, so instances rendering side by side only read it.
class SharedBank {
public:
    static foundation::Result<std::shared_ptr<SharedBank>> open(const QString& path);
    ~SharedBank() {
        if (m_owner)
            delete_fluid_synth(m_owner);
        if (m_settings)
            delete_fluid_settings(m_settings);
    }
    // Adds the bank to `synth`; its font id there, or FLUID_FAILED.
    int addTo(fluid_synth_t* synth) {
        const std::lock_guard lock(m_mutex);
        return fluid_synth_add_sfont(synth, m_font);
    }
    void removeFrom(fluid_synth_t* synth) {
        const std::lock_guard lock(m_mutex);
        fluid_synth_remove_sfont(synth, m_font);
    }
    // Loads the preset's samples for good (a preset the bank lacks: nothing).
    void pin(int bank, int program) {
        const std::lock_guard lock(m_mutex);
        if (m_pinned.insert({bank, program}).second)
            fluid_synth_pin_preset(m_owner, m_fontId, bank, program);
    }

private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_owner = nullptr;
    fluid_sfont_t* m_font = nullptr;
    int m_fontId = FLUID_FAILED;
    std::set<std::pair<int, int>> m_pinned;
    std::mutex m_mutex;  // the font list and the loading of samples, one call at a time
};

foundation::Result<std::shared_ptr<SharedBank>> SharedBank::open(const QString& path) {
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<SharedBank>> banks;
    const std::lock_guard lock(mutex);
    if (auto bank = banks[path].lock())
        return bank;
    auto bank = std::make_shared<SharedBank>();
    bank->m_settings = new_fluid_settings();
    fluid_settings_setint(bank->m_settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(bank->m_settings, "synth.lock-memory", 0);
    fluid_settings_setint(bank->m_settings, "synth.reverb.active", 0);
    fluid_settings_setint(bank->m_settings, "synth.chorus.active", 0);
    bank->m_owner = new_fluid_synth(bank->m_settings);
    if (!bank->m_owner)
        return foundation::makeError("audio.error.synth_failed", path);
    bank->m_fontId = fluid_synth_sfload(bank->m_owner, QFile::encodeName(path).constData(), 0);
    if (bank->m_fontId == FLUID_FAILED)
        return foundation::makeError("audio.error.bank_unreadable", path);
    bank->m_font = fluid_synth_get_sfont_by_id(bank->m_owner, bank->m_fontId);
    if (!bank->m_font)
        return foundation::makeError("audio.error.bank_unreadable", path);
    // What every instance selects at once: the first piano and the first kit.
    bank->pin(0, 0);
    bank->pin(128, 0);
    banks[path] = bank;
    return bank;
}

}  // namespace

struct Synth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::shared_ptr<SharedBank> bank;
    std::array<int, kChannels> bankSelect{};  // each channel's bank (controller 0)
    int fontId = -1;
    QString bankPath;
    double sampleRate = 44100;
    int groups = 1;

    ~Impl() {
        if (synth) {
            if (bank && fontId != -1)
                bank->removeFrom(synth);  // the bank's owner deletes it, not this instance
            delete_fluid_synth(synth);
        }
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
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth)
        return foundation::makeError("audio.error.synth_failed", bankPath);
    auto bank = SharedBank::open(bankPath);
    if (!bank)
        return bank.error();
    impl->bank = std::move(bank).value();
    const int fontId = impl->bank->addTo(impl->synth);
    if (fontId == FLUID_FAILED)
        return foundation::makeError("audio.error.bank_unreadable", bankPath);
    impl->fontId = fontId;
    impl->setUpDrumChannels();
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
            if (data1 == 0)
                m_impl->bankSelect[size_t(channel)] = data2;
            fluid_synth_cc(s, channel, data1, data2);
            break;
        case 0xC0:
            // The preset is loaded before the channel selects it, and so is bank 0's,
            // where FluidSynth falls back for a bank that lacks the program. On a drum
            // channel FluidSynth picks the kit within bank 128.
            if (isDrumChannel(channel)) {
                m_impl->bank->pin(128, data1);
            } else {
                m_impl->bank->pin(m_impl->bankSelect[size_t(channel)], data1);
                m_impl->bank->pin(0, data1);
            }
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

void Synth::reset() {
    fluid_synth_system_reset(m_impl->synth);
    m_impl->bankSelect.fill(0);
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
