#include "player/player.h"

#include "audio/audio_kit.h"
#include "audio/audio_notifications.h"
#include "audio/gm_map.h"
#include "engine/midi_generator.h"
#include "player/player_notifications.h"

#include <algorithm>

namespace player {
namespace {

constexpr qint64 kGenerationDelayMs = 100;
constexpr qint64 kErrorPollMs = 200;
constexpr qint64 kEndPollMs = 1000;
constexpr qint64 kStopRetryMs = 100;

const char kStyleKey[] = "ZVB_PLAYER_PERSISTENCE_STYLE";
const char kTempoKey[] = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const char kChorusesKey[] = "ZVB_PLAYER_PERSISTENCE_CHORUSES";

}  // namespace

Player::Player(Environment environment)
    : m_env(std::move(environment)), m_adapter(m_env.generator, m_env.styles, m_env.styleSettings) {
    m_hideObserver = m_env.center.addObserver(audio::kHidePlayerNotification,
                                              [this](const foundation::Notification&) { hide(); });
    m_importObserver = m_env.center.addObserver(
        kWillImportUrlNotification, [this](const foundation::Notification&) { hideAndStop(); });
    m_midi = std::make_unique<audio::MidiPlayer>(audio::MidiPlayer::Environment{
        m_env.kit, m_env.center, m_env.clock, m_adapter, m_env.setting, m_env.temporaryFolder,
        [this] { startRecording(); }});
    m_env.generator.setSong(m_song);
    m_env.generator.setChoruses(3);
    m_env.generator.setTempo(100);
    // The inter-app remote play trigger has no counterpart here; nothing to switch on.
    post(audio::kAudioDidStopNotification);
}

Player::~Player() {
    *m_alive = false;
    m_hideObserver.remove();
    m_importObserver.remove();
}

void Player::post(const QString& name) const {
    m_env.center.post(name);
}

QVariant Player::setting(const char* key) const {
    return m_env.setting ? m_env.setting(QString::fromLatin1(key)) : QVariant();
}

std::optional<QString> Player::stored(const char* key) const {
    if (!m_env.persistence.value)
        return std::nullopt;
    return m_env.persistence.value(QString::fromLatin1(key), m_song.title, m_playlist);
}

void Player::playerWillAppear() {
    if (m_midi->isPaused() || m_midi->isPlaying())
        return;
    engine::MidiGenerator& gen = m_env.generator;
    gen.setSong(m_song);
    gen.setChoruses(3);
    gen.setStyle(QString());
    gen.setLoopStartMeasureNumber(0);
    gen.setLoopEndMeasureNumber(0);
    gen.setLoopTimes(0);

    gen.setStyle(model::resolveStyle(stored(kStyleKey), m_song.style, m_env.catalogue));
    gen.setChoruses(startingChoruses(m_song.style, stored(kChorusesKey)));
    m_midi->setOriginalNumberOfChoruses(gen.choruses());
    gen.setTempo(m_adapter.defaultTempoForCurrentStyle());
    if (const auto tempo = stored(kTempoKey))
        gen.setTempo(storedInteger(*tempo));
    gen.setKeySignatureDiff(m_keySignatureDifference);
    showSettings();
}

void Player::showSettings() {
    engine::MidiGenerator& gen = m_env.generator;
    const int tempo = gen.tempo(), choruses = gen.choruses();
    const QString style = gen.style();
    if (m_display) {
        m_display->setTempoButtonLabel(QString::number(tempo));
        m_display->setTrayTempo(tempo);
        m_display->setChorusesButtonLabel(QString::number(choruses));
        m_display->setTrayChoruses(choruses);
        m_display->setTrayStyle(style);
        m_display->setStylesButtonLabel(QString(style).replace(u'-', QLatin1String(" - ")));
    }
    // What the tray hands back: its clamped values, which store the song's settings.
    setTempo(std::clamp(tempo, kMinTempo, kMaxTempo));
    setChoruses(std::clamp(choruses, kMinChoruses, kMaxChoruses));
}

void Player::play() {
    // The system music player has no counterpart on a desktop: nothing to stop.
    if (m_midi->isPlaying()) {
        m_midi->playPause();
        post(audio::kAudioDidStopNotification);
    } else if (m_midi->isPaused()) {
        m_midi->playPause();
        post(kAudioDidStartNotification);
    } else {
        playFromBar(QVariant());
    }
}

void Player::playFromBar(const QVariant& bar) {
    if (m_display) {
        m_display->showActivityOverlay();
        if (m_display->chordScaleIsOn())
            m_display->loadChordScaleTables();
    }
    m_midi->setIsGenerating(true);
    // Later, so the overlay is on screen before generation holds the main thread.
    m_deferredPlay = m_env.clock.schedule(kGenerationDelayMs, [this, bar] { m_midi->play(bar); });
    m_errorPoll = m_env.clock.schedule(kErrorPollMs, [this] { removeActivityIndicator(); });
    m_endPoll = m_env.clock.schedule(kEndPollMs, [this] { checkIfPlayerReachedEnd(); });
    post(kAudioDidStartNotification);
}

void Player::removeActivityIndicator() {
    if (m_midi->isGenerating()) {
        m_errorPoll = m_env.clock.schedule(kErrorPollMs, [this] { removeActivityIndicator(); });
        return;
    }
    if (m_midi->chordError()) {
        stop();
        m_midi->setChordError(false);
        if (m_display)
            m_display->dismissActivityOverlay();
    }
}

void Player::checkIfPlayerReachedEnd() {
    if (isPlaying()) {
        m_endPoll = m_env.clock.schedule(kEndPollMs, [this] { checkIfPlayerReachedEnd(); });
        return;
    }
    if (m_display)
        m_display->setStopped();
    stopRecording();
}

void Player::togglePlayback() {
    if (m_midi->isPlaying() || m_midi->isPaused())
        m_midi->playPause();
    else
        play();
}

void Player::loopFromBar(int firstBar, int lastBar) {
    stop();
    engine::MidiGenerator& gen = m_env.generator;
    gen.setLoopStartMeasureNumber(firstBar);
    gen.setLoopEndMeasureNumber(lastBar);
    gen.setLoopTimes(loopCount(gen.tempo(), firstBar, lastBar, m_env.deviceModel));
    play();
}

void Player::stop() {
    if (m_midi->isGenerating()) {
        m_deferredStop = m_env.clock.schedule(kStopRetryMs, [this] { stop(); });
        return;
    }
    m_env.generator.setStartingMeasureNumber(0);
    if (m_display) {
        m_display->setNeedsRegeneration(false);
        m_display->setStopped();
    }
    if (m_midi->isPaused() || m_midi->isPlaying())
        m_midi->stop();
    if (m_display)
        m_display->closeChordStrips();
    stopRecording();
}

void Player::hide() {
    if (!m_display)
        return;
    if (m_midi->isPaused())
        stop();
    m_display->showChordsInStrips();
}

void Player::hideAndStop() {
    hide();
    stop();
}

bool Player::isPlaying() const {
    return m_midi->isPlaying() || m_midi->isPaused() || m_midi->isGenerating();
}

void Player::setTempo(int bpm) {
    m_tempo = bpm;
    m_env.generator.setTempo(bpm);
    savePlayerPersistence();
}

void Player::setChoruses(int count) {
    m_choruses = count;
    m_env.generator.setChoruses(count);
    savePlayerPersistence();
}

void Player::setStyle(const QString& style) {
    m_style = style;
    m_env.generator.setStyle(style);
    const int tempo = m_adapter.defaultTempoForCurrentStyle();
    m_env.generator.setTempo(tempo);
    if (m_display) {
        m_display->setTempoButtonLabel(QString::number(tempo));
        m_display->setTrayTempo(tempo);
    }
    savePlayerPersistence();
}

void Player::savePlayerPersistence() {
    if (!m_env.persistence.setValue)
        return;
    const engine::MidiGenerator& gen = m_env.generator;
    m_env.persistence.setValue(QString::fromLatin1(kTempoKey), QString::number(gen.tempo()),
                               m_song.title, m_playlist);
    // A loop's count must never overwrite the stored choruses.
    if (gen.loopTimes() == 0)
        m_env.persistence.setValue(QString::fromLatin1(kChorusesKey),
                                   QString::number(gen.choruses()), m_song.title, m_playlist);
    m_env.persistence.setValue(QString::fromLatin1(kStyleKey), gen.style(), gen.song().title,
                               m_playlist);
}

std::optional<QByteArray> Player::midiFileForSharing() {
    const auto data = m_midi->dataFromSong();
    if (!data)
        return std::nullopt;
    return audio::gmMappedMidiFile(*data);
}

}  // namespace player
