/*
 * Builds a tiny MIDI file in memory for a click id and plays it through the kit's output system.
 * play() first makes sure that no song is playing or loaded there, then replaces the sound with
 * the new file. m_previewLoaded tells its own leftover sound, which may be replaced, from someone
 * else's.
 */
#include "ui/player/click_preview.h"

#include "audio/audio_kit.h"
#include "audio/gm_map.h"
#include "engine/instrument.h"
#include "model/catalogues.h"

namespace ui::player {
namespace {

// Most significant byte first, as MIDI files want: 480 in two bytes gives 0x01 0xE0.
void appendBigEndian(QByteArray& bytes, quint32 value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

}  // namespace

QByteArray ClickPreview::clickFile(int clickId) {
    if (!model::clickSounds().contains(clickId)) {
        return {};
    }
    bool ok = false;
    // The patch is read as hexadecimal text: "4C" gives note 76. Text that is no such number
    // yields an empty file.
    const auto note =
        static_cast<quint8>(engine::Instrument::patchForInstrument(clickId).toUInt(&ok, 16));
    if (!ok) {
        return {};
    }
    const auto noteOn = static_cast<char>(0x90 | audio::kClickChannel);
    // Zero bytes need an explicit length, as a C string would end at them. The events come to 13
    // bytes: note on at velocity 100, note off, then the end-of-track event.
    const auto noteOff = static_cast<char>(0x80 | audio::kClickChannel);
    // A quarter at 480 ticks: on now, off after 240 ticks (a delta of 0x81 0x70).
    const QByteArray events = QByteArray::fromRawData("\x00", 1) + QByteArray(1, noteOn) +
                              QByteArray(1, static_cast<char>(note)) + QByteArray(1, '\x64') +
                              QByteArray("\x81\x70", 2) + QByteArray(1, noteOff) +
                              QByteArray(1, static_cast<char>(note)) + QByteArray(1, '\x00') +
                              QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray file("MThd");
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2);    // format 0
    appendBigEndian(file, 1, 2);    // one track
    appendBigEndian(file, 480, 2);  // ticks a quarter
    file.append("MTrk");
    appendBigEndian(file, static_cast<quint32>(events.size()), 4);
    file.append(events);
    return file;
}

bool ClickPreview::play(int clickId) {
    if (m_kit == nullptr || m_kit->isPlaying()) {
        return false;
    }
    audio::AudioSystem* system = m_kit->outputSystemObject();
    // A sound that the preview did not load belongs to a song, perhaps a paused one, and is left
    // alone.
    if (system == nullptr || (system->hasSound() && !m_previewLoaded)) {
        return false;
    }
    const QByteArray file = clickFile(clickId);
    if (file.isEmpty()) {
        return false;
    }
    // The earlier preview goes first, as a new one replaces it.
    system->releaseSound();
    // Cleared before the load, so a failed one does not leave the preview claiming a sound.
    m_previewLoaded = false;
    if (!system->loadSound(file, m_kit->bankPath(audio::Bank::JazzPro)).ok()) {
        return false;
    }
    m_previewLoaded = true;
    m_kit->startAU();
    system->setPaused(false);
    m_kit->restWhenIdle();
    return true;
}

}  // namespace ui::player
