/*
 * Carries one playback from generated MIDI bytes to a sound running on the kit's current system. A
 * start ends the previous sound, selects the device or the WAV writer, loads the bytes with the
 * style's bank and drum kit, then applies volumes, trims and reverb before rewinding. The system
 * pointer is set only between a successful start and the next stop, and the controls and queries
 * check it before use, so they can be called with no sound loaded.
 */
#include "audio/midi_sound.h"

#include "audio/gm_map.h"
#include "audio/room_reverb.h"
#include "audio/style_mix.h"
#include "foundation/log.h"
#include "foundation/settings_keys.h"

namespace audio {
namespace {

constexpr float kReverbOffBelowMb = -2999.0f;

// An invalid variant leaves ok false, as does a failed conversion, so both end in the fallback.
float floatOr(const QVariant& v, float fallback) {
    bool ok = false;
    const float f = v.isValid() ? v.toFloat(&ok) : fallback;
    return ok ? f : fallback;
}

}  // namespace

MixerSettings MixerSettings::fromSettings(const std::function<QVariant(const QString&)>& value) {
    MixerSettings m;
    if (!value)
        return m;
    m.harmony = floatOr(value(foundation::settings::kPlayerPianoVolume.name()), kDefaultVolume);
    m.bass = floatOr(value(foundation::settings::kPlayerBassVolume.name()), kDefaultVolume);
    m.countIn = floatOr(value(foundation::settings::kCountInVolume.name()), kDefaultVolume);
    m.drums = floatOr(value(foundation::settings::kPlayerDrumsVolume.name()), kDefaultVolume);
    m.fxMb = floatOr(value(foundation::settings::kPlayerFx.name()), kDefaultFxMb);
    return m;
}

Bank bankForStyle(const QString& styleName) {
    return styleName.startsWith(QLatin1String("Pop")) ||
                   styleName.endsWith(QLatin1String("Long Notes"))
               ? Bank::PopPro
               : Bank::JazzPro;
}

// The comparison is strict: -3000 becomes the dry room, while -2999 passes through unchanged.
float roomForFx(float fxMb) {
    return fxMb < kReverbOffBelowMb ? RoomReverb::kDryRoomMb : fxMb;
}

MidiSound::MidiSound(AudioKit& kit) : m_kit(kit) {}
// Stopping here uses the kit, so the kit must outlive this object.
MidiSound::~MidiSound() {
    stop();
}

foundation::Status MidiSound::start(const QByteArray& midiFile, const QString& styleName,
                                    const MixerSettings& mixer, const QString& exportWavPath) {
    stop();
    const bool exporting = !exportWavPath.isEmpty();
    // Checked before switching the output, so a device start without a device fails early; an
    // export needs none.
    if (!exporting && !m_kit.outputStatus().ok())
        return m_kit.outputStatus();
    if (auto s = m_kit.switchOutput(exportWavPath); !s.ok())
        return s;
    // Fetched after the switch, because the output path decides which system is current.
    m_system = m_kit.systemObject();
    const QString bankPath = m_kit.bankPath(bankForStyle(styleName));
    if (auto s = m_system->loadSound(withDrumKit(midiFile, drumKitFor(styleName)), bankPath);
        !s.ok()) {
        // Forgetting the system makes exists() false after a failed load, and finalizing closes
        // the export that switchOutput may have opened.
        m_system = nullptr;
        m_kit.finalizeWavWriter();
        return s;
    }
    const std::pair<int, float> volumes[] = {{kHarmonyIndex, mixer.harmony},
                                             {kBassIndex, mixer.bass},
                                             {kDrumsIndex, mixer.drums},
                                             {kCountInIndex, mixer.countIn}};
    // Must follow loadSound: setPartVolume does nothing while no sound exists.
    for (const auto& [index, volume] : volumes)
        setPartVolume(index, volume);
    applyStyleMix(*m_system, styleMixTrims(bankPath, styleName));
    m_system->addReverb(roomForFx(mixer.fxMb), kRoomLfMb, kDecaySeconds);
    m_kit.startAU();
    // The system's miss count is not reset per sound, so stop() subtracts this starting value: 12
    // at the start and 15 at the end reports 3 silent blocks.
    m_missesAtStart = m_system->missedBlocks();
    m_system->rewind();
    // An export runs at once, while a device sound waits for playPause().
    m_system->setPaused(!exporting);
    return {};
}

void MidiSound::stop() {
    if (m_system) {
        // The device callback only counts the blocks it had to leave silent; the
        // main thread says so once the playback is over.
        if (const uint64_t missed = m_system->missedBlocks() - m_missesAtStart; missed > 0)
            foundation::writeLogLine(
                foundation::LogStream::System,
                QStringLiteral("audio: %1 output blocks were silent (mixer busy)").arg(missed));
        m_system->releaseSound();
        m_system->removeReverb();
        m_system = nullptr;
    }
    // Outside the condition, so the writer is finalized even when no system is held, and repeated
    // stops take the same path.
    m_kit.finalizeWavWriter();
}

bool MidiSound::exists() const {
    return m_system && m_system->hasSound();
}
bool MidiSound::isPaused() const {
    return exists() && m_system->isPaused();
}

bool MidiSound::playPause() {
    if (!exists())
        return false;
    const bool wasPaused = m_system->isPaused();
    m_system->setPaused(!wasPaused);
    // The state before the flip equals whether the sound now plays; false also means there is no
    // sound.
    return wasPaused;
}

void MidiSound::setPartVolume(int musicChannel, float volume) {
    if (!exists())
        return;
    // The kit refuses what it cannot set (a fifth part, a volume outside 0..1);
    // that is only logged, as every kit failure is.
    if (auto s = m_system->setMusicChannelVolume(musicChannel, volume); !s.ok())
        foundation::writeLogLine(foundation::LogStream::StandardError,
                                 QStringLiteral("audio: %1").arg(s.error().detail));
}

void MidiSound::setFx(float fxMb) {
    // Needs a reverb rather than a sound; with none installed the value is dropped, and start()
    // sets the room from the mixer settings.
    if (m_system && m_system->reverb())
        m_system->reverb()->setRoom(roomForFx(fxMb));
}

uint32_t MidiSound::lengthMs() const {
    return exists() ? m_system->lengthMs() : 0;
}

// With no sound the default result has channelExists and finished both false, so callers must test
// existence as well as the end.
SoundPosition MidiSound::position() const {
    if (!exists())
        return {};
    return {true, m_system->isFinished(), m_system->positionMs()};
}

}  // namespace audio
