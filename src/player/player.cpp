/*
 * Turns the song screen's controls into generation requests and drives one Playback through
 * starting, pausing, looping and stopping. The current choices live in m_request;
 * generationRequest() adds the practice and count-in settings, and startPlayback() generates from
 * the result and hands it to the playback. A new start goes through playFromBar(), which puts the
 * work on the clock and sets up two polls, one for a failed generation and one for the end of the
 * sound. startPlayback() also keeps a snapshot of the settings used, so that play() can tell a
 * sound that must be made again from one to pause or resume.
 */
#include "player/player.h"

#include "audio/audio_kit.h"
#include "audio/audio_notifications.h"
#include "audio/gm_map.h"
#include "engine/instrument.h"
#include "engine/midi_generator.h"
#include "engine/shared_midi_file.h"
#include "engine/style_registry.h"
#include "engine/zorvi_pro_style.h"
#include "foundation/settings_keys.h"
#include "model/keys.h"
#include "model/text_helpers.h"
#include "player/player_notifications.h"

#include <algorithm>

namespace player {
namespace {

constexpr qint64 kGenerationDelayMs = 100;
constexpr qint64 kErrorPollMs = 200;
constexpr qint64 kEndPollMs = 1000;
constexpr qint64 kStopRetryMs = 100;

// Per-song values are looked up under these strings, so a changed string would no longer find what
// was saved under the old one.
const char kStyleKey[] = "ZVB_PLAYER_PERSISTENCE_STYLE";
const char kTempoKey[] = "ZVB_PLAYER_PERSISTENCE_TEMPO";
const char kChorusesKey[] = "ZVB_PLAYER_PERSISTENCE_CHORUSES";

}  // namespace

Player::Player(Environment environment) : m_env(std::move(environment)) {
    m_hideObserver = m_env.center.addObserver(player::kHidePlayerNotification,
                                              [this](const foundation::Notification&) { hide(); });
    m_importObserver = m_env.center.addObserver(
        kWillImportUrlNotification, [this](const foundation::Notification&) { hideAndStop(); });
    m_outputObserver =
        m_env.center.addObserver(audio::kOutputDidNotStartNotification,
                                 [this](const foundation::Notification& n) { outputFailed(n); });
    m_lostObserver =
        m_env.center.addObserver(audio::kOutputLostNotification,
                                 [this](const foundation::Notification& n) { outputFailed(n); });
    m_playback = std::make_unique<Playback>(
        Playback::Environment{m_env.kit, m_env.center, m_env.clock, m_env.setting,
                              m_env.temporaryFolder, [this] { startRecording(); },
                              [this] {
                                  // A loop and a starting bar hold for one start only.
                                  m_request.loop = {};
                                  m_request.startingBar = 0;
                              }});
    // Start values only: playerWillAppear() takes the song again, and showStoredSettings()
    // replaces the choruses and tempo and fills in the style.
    m_request.song = m_song;
    m_request.choruses = 3;
    m_request.tempo = 100;
    // The inter-app remote play trigger has no counterpart here; nothing to switch on.
}

// Background work holds its own share of the m_alive flag and may finish after this object is
// gone; clearing the flag makes its hand-back do nothing.
Player::~Player() {
    *m_alive = false;
    // The observer callbacks capture a bare this, so they must not outlive the controller.
    m_hideObserver.remove();
    m_importObserver.remove();
    m_outputObserver.remove();
    m_lostObserver.remove();
}

// isPlaying() also counts a paused band and one still being made, so a failure in those states is
// handled too. An export is left alone because its sound goes to a file, not to the device.
void Player::outputFailed(const foundation::Notification& notification) {
    // A band that cannot sound does not pretend to play: it stops as at a Stop (the
    // count-in, the clock, the highlight and a recording with it), and says why.
    if (!isPlaying() || isExporting())
        return;
    stop();
    if (m_display)
        m_display->showPlaybackFailure(
            foundation::makeError(notification.userInfo.value(audio::kOutputErrorKey).toString()));
}

void Player::post(const QString& name) const {
    m_env.center.post(name);
}

QVariant Player::setting(const char* key) const {
    return m_env.setting ? m_env.setting(QString::fromLatin1(key)) : QVariant();
}

// Looks up by the title in m_song and by m_playlist, so both must be set before the settings are
// shown. The result is empty when the environment gives no lookup function, as well as when the
// lookup finds nothing.
std::optional<QString> Player::stored(const char* key) const {
    if (!m_env.persistence.value)
        return std::nullopt;
    return m_env.persistence.value(QString::fromLatin1(key), m_song.title, m_playlist);
}

// A style object is made just to ask for its tempo and is dropped on return. The 0 for an unknown
// style is raised to kMinTempo when it passes through showSettings().
int Player::defaultTempoForCurrentStyle() const {
    const auto style =
        m_env.styles.create(model::styleAsClassName(m_request.style), m_env.styleSettings);
    return style ? style->defaultTempo() : 0;
}

// While a sound plays or is paused, m_request must stay as it is: soundIsStale() compares it with
// what the sound was made from, and loading stored settings would discard that state.
void Player::playerWillAppear() {
    if (m_playback->isPaused() || m_playback->isPlaying())
        return;
    // setSong() changes only m_song. Generation reads this copy, so a newly set song is not played
    // until it is taken over here.
    m_request.song = m_song;
    m_request.loop = {};
    m_request.startingBar = 0;
    showStoredSettings();
}

void Player::showStoredSettings() {
    // The style comes first because the default tempo below is read from m_request.style. A stored
    // tempo then replaces that default.
    m_request.style = model::resolveStyle(stored(kStyleKey), m_song.style, m_env.catalogue);
    m_style = m_request.style;  // style() is the style the song plays in from here on
    m_request.choruses = startingChoruses(m_song.style, stored(kChorusesKey));
    m_request.tempo = defaultTempoForCurrentStyle();
    if (const auto tempo = stored(kTempoKey))
        m_request.tempo = storedInteger(*tempo);
    m_request.keySignatureDiff = m_keySignatureDifference;
    showSettings();
}

// Showing a song's settings stores nothing: only a user's choice is a change. A
// stored value outside the tray's range plays (and shows) as the range allows.
void Player::showSettings() {
    // Clamping comes before the values are copied, so the request, the getters and the display
    // agree. With a range of 40 to 360, a stored tempo of 500 becomes 360 in all of them.
    m_request.tempo = std::clamp(m_request.tempo, kMinTempo, kMaxTempo);
    m_request.choruses = std::clamp(m_request.choruses, kMinChoruses, kMaxChoruses);
    m_tempo = m_request.tempo;
    m_choruses = m_request.choruses;
    const int tempo = m_request.tempo, choruses = m_request.choruses;
    const QString style = m_request.style;
    if (m_display) {
        m_display->setTempoButtonLabel(QString::number(tempo));
        m_display->setTrayTempo(tempo);
        m_display->setChorusesButtonLabel(QString::number(choruses));
        m_display->setTrayChoruses(choruses);
        m_display->setTrayStyle(style);
        // replace() edits in place, hence the temporary copy: "A-B" reads "A - B" on the button,
        // while the tray and the request keep "A-B".
        m_display->setStylesButtonLabel(QString(style).replace(u'-', QLatin1String(" - ")));
    }
    showWhetherStale();
}

void Player::start(const PlayRequest& request) {
    switch (request.kind) {
        case PlayRequest::Kind::FromBar:
            playFromBar(request.firstBar);
            break;
        case PlayRequest::Kind::Loop:
            loopFromBar(request.firstBar, request.lastBar);
            break;
        case PlayRequest::Kind::Transport:
            play();
            break;
    }
}

// Paused is tested first because isPlaying() is true for a paused sound as well; the other order
// would show it as playing.
void Player::showTransportState() {
    if (!m_display)
        return;
    if (m_playback->isPaused())
        m_display->setPaused();
    else if (isPlaying())
        m_display->setPlaying();
    else
        m_display->setStopped();
}

void Player::play() {
    if (soundIsStale()) {
        // Settings changed while it played: the band is made again with them.
        const engine::GenerationRequest::Loop loop = m_playingRequest->loop;
        // A stale sound is by definition not being generated, so this stop takes effect at once
        // and is not put off.
        stop();
        if (loop.times > 0)
            loopFromBar(loop.startBar, loop.endBar);
        else
            playFromBar(0);
        return;
    }
    // The system music player has no counterpart on a desktop: nothing to stop.
    if (m_playback->isPlaying()) {
        m_playback->playPause();
        showTransportState();
    } else if (m_playback->isPaused()) {
        m_playback->playPause();
        post(kAudioDidStartNotification);
        showTransportState();
    } else {
        playFromBar(0);  // shows it itself
    }
}

void Player::playFromBar(int bar) {
    if (m_display) {
        m_display->showActivityOverlay();
        if (m_display->chordScaleIsOn())
            m_display->loadChordScaleTables();
    }
    // Set now, although generation starts only 100 ms later. In between, isPlaying() is already
    // true, stop() puts itself off, and both polls keep waiting.
    m_playback->setIsGenerating(true);
    // A resting output stream starts while the band is made, so that it runs by the
    // time the first note sounds; on the next turn of the loop, as the first start
    // may wait for the device to open.
    m_startOutput = m_env.clock.schedule(0, [this] { m_env.kit.startAU(); });
    // Later, so the overlay is on screen before generation holds the main thread.
    m_deferredPlay = m_env.clock.schedule(kGenerationDelayMs, [this, bar] {
        if (!startPlayback(bar))
            reportRefusedSound();
    });
    m_errorPoll = m_env.clock.schedule(kErrorPollMs, [this] { removeActivityIndicator(); });
    // Counted from the press, the output starts at 0 ms, generation at 100 ms, the first error
    // check follows at 200 ms and the first end check at 1000 ms. Generation holds the main
    // thread, so a check that falls due meanwhile runs after it.
    m_endPoll = m_env.clock.schedule(kEndPollMs, [this] { checkIfPlayerReachedEnd(); });
    post(kAudioDidStartNotification);
    showTransportState();
}

engine::GenerationRequest Player::generationRequest() const {
    // Works on a copy, so m_request never takes in the practice and count-in values; they are read
    // afresh for each request. Without a settings function the practice values are 0, as an
    // invalid QVariant converts to 0.
    engine::GenerationRequest request = m_request;
    request.practiceKeys = setting(foundation::settings::kPrefsPlayerPracticeKeys.key).toInt();
    request.practiceTempo = setting(foundation::settings::kPrefsPlayerPracticeSpeed.key).toInt();
    request.countInBars =
        m_env.styleSettings.value(foundation::settings::kCountInBars.name()).toInt();
    return request;
}

// The loop, the starting bar and the count-in are left out, so a change in those does not make a
// sound stale. The instruments stand in a fixed order, with -1 for a part the style lacks, so two
// snapshots compare place by place.
Player::SoundSettings Player::soundSettings() const {
    const engine::GenerationRequest request = generationRequest();
    SoundSettings settings{request.style,
                           request.tempo,
                           request.choruses,
                           request.keySignatureDiff,
                           request.practiceKeys,
                           request.practiceTempo,
                           {}};
    if (engine::ZorviProStyle* style = soundStyle(request.style)) {
        for (const engine::Instrument* part : {static_cast<engine::Instrument*>(style->harmony()),
                                               static_cast<engine::Instrument*>(style->bass()),
                                               static_cast<engine::Instrument*>(style->drums())})
            settings.instruments.push_back(part ? part->currentInstrument() : -1);
    }
    return settings;
}

// The style belongs to m_soundStyle, so the pointer holds only until a call with another name. A
// null result is kept as well: an unknown name is not tried again until the name changes.
engine::ZorviProStyle* Player::soundStyle(const QString& style) const {
    if (m_soundStyleName != style) {
        m_soundStyle = m_env.styles.create(model::styleAsClassName(style), m_env.styleSettings);
        m_soundStyleName = style;
    }
    return m_soundStyle.get();
}

// m_playing survives a stop, so the playback's state must be checked too, and during generation it
// may still describe the previous start. A sound made at tempo 120 is stale once the tempo is 130,
// and no longer stale when it is set back to 120.
bool Player::soundIsStale() const {
    if (!m_playing || m_playback->isGenerating() ||
        !(m_playback->isPlaying() || m_playback->isPaused()))
        return false;
    return soundSettings() != *m_playing;
}

void Player::settingsChanged() {
    showWhetherStale();
}

void Player::showWhetherStale() {
    if (m_display)
        m_display->setNeedsRegeneration(soundIsStale());
}

bool Player::startPlayback(int bar) {
    m_playback->willGenerate();
    // Bars count from 1 and 0 means the beginning, so a negative bar is taken as 0.
    m_request.startingBar = std::max(bar, 0);
    const engine::GenerationRequest request = generationRequest();
    // Kept before playing, because the playback's callback clears the loop and starting bar in
    // m_request while this copy must still know them.
    m_playingRequest = request;
    m_playing = soundSettings();
    if (m_display)
        m_display->setNeedsRegeneration(false);
    // A failed performance is passed on like a good one. On false, callers tell a failed
    // generation from a refused sound by chordError() and lastSoundStatus().
    return m_playback->play(m_env.generator.perform(request), request);
}

void Player::reportRefusedSound() {
    // A failed generation is told by the activity poll; a sound that would not start
    // is told here, or the press only flashes the activity text.
    const foundation::Status& sound = m_playback->lastSoundStatus();
    if (m_playback->chordError() || sound.ok() || !m_display)
        return;
    m_display->setStopped();
    m_display->showPlaybackFailure(sound.error());
}

std::optional<QByteArray> Player::dataFromSong() {
    m_playback->setChordError(false);
    engine::Performance performance = m_env.generator.perform(generationRequest());
    if (!performance.ok())
        return std::nullopt;
    return std::move(performance.midi);
}

// Repeats every 200 ms until generation is over, then acts only on an error. By then stop() is no
// longer put off, so the transport is reset before the overlay goes.
void Player::removeActivityIndicator() {
    if (m_playback->isGenerating()) {
        m_errorPoll = m_env.clock.schedule(kErrorPollMs, [this] { removeActivityIndicator(); });
        return;
    }
    if (m_playback->chordError()) {
        stop();
        m_playback->setChordError(false);
        if (m_display)
            m_display->dismissActivityOverlay();
    }
}

// A pause keeps this check running, since isPlaying() includes it. After an explicit stop() it
// still runs once more, so stopRecording() is also called when nothing is being recorded.
void Player::checkIfPlayerReachedEnd() {
    if (isPlaying()) {
        m_endPoll = m_env.clock.schedule(kEndPollMs, [this] { checkIfPlayerReachedEnd(); });
        return;
    }
    if (m_display)
        m_display->setStopped();
    stopRecording();
}

// Differs from play() in that it does not look at stale settings: a sound made from older settings
// is simply paused or resumed.
void Player::togglePlayback() {
    if (m_playback->isPlaying() || m_playback->isPaused()) {
        m_playback->playPause();
        showTransportState();
    } else {
        play();
    }
}

void Player::loopFromBar(int firstBar, int lastBar) {
    // Stopping first makes the play() below take its start branch; with a sound still on, it would
    // pause that sound instead.
    stop();
    m_request.loop = {firstBar, lastBar,
                      loopCount(m_request.tempo, firstBar, lastBar, m_env.deviceModel)};
    play();
}

void Player::stop() {
    // Generation cannot be broken off, so the stop is tried again every 100 ms and takes effect
    // once the band has been made.
    if (m_playback->isGenerating()) {
        m_deferredStop = m_env.clock.schedule(kStopRetryMs, [this] { stop(); });
        return;
    }
    m_request.startingBar = 0;
    if (m_display) {
        m_display->setNeedsRegeneration(false);
        m_display->setStopped();
    }
    if (m_playback->isPaused() || m_playback->isPlaying())
        m_playback->stop();
    if (m_display)
        m_display->closeChordStrips();
    stopRecording();
}

// Only a paused sound is stopped here; one that is playing goes on while the player is hidden.
void Player::hide() {
    if (!m_display)
        return;
    if (m_playback->isPaused())
        stop();
    m_display->showChordsInStrips();
}

// hide() may leave a sound on, and returns early without a display, so the stop is made
// regardless. If hide() has already stopped a paused sound, the second call finds none to stop.
void Player::hideAndStop() {
    hide();
    stop();
}

bool Player::isPlaying() const {
    return m_playback->isPlaying() || m_playback->isPaused() || m_playback->isGenerating();
}

// The request must hold the value before saving, which reads it from there. If storing is refused,
// the save puts the stored settings back over both fields.
void Player::setTempo(int bpm) {
    m_tempo = bpm;
    m_request.tempo = bpm;
    savePlayerPersistence();
    showWhetherStale();
}

void Player::setChoruses(int count) {
    m_choruses = count;
    m_request.choruses = count;
    savePlayerPersistence();
    showWhetherStale();
}

void Player::setStyle(const QString& style) {
    // The style already chosen is no change: its default tempo would overwrite the
    // song's own while the band kept playing the old one.
    if (style == m_request.style)
        return;
    m_style = style;
    m_request.style = style;
    // Read after m_request.style is set, since that is where the lookup finds its style. A new
    // style thus replaces the tempo: going from 180 to a style with default 120 gives 120.
    const int tempo = defaultTempoForCurrentStyle();
    m_request.tempo = tempo;
    m_tempo = tempo;
    if (m_display) {
        m_display->setTempoButtonLabel(QString::number(tempo));
        m_display->setTrayTempo(tempo);
    }
    savePlayerPersistence();
    showWhetherStale();
}

void Player::savePlayerPersistence() {
    if (!m_env.persistence.setValue)
        return;
    // A refused choice is undone by reloading the stored settings, which itself saves nothing and
    // so cannot lead back here. Without a setValue function the choice simply stays in memory.
    if (m_env.persistence.canStore && !m_env.persistence.canStore()) {
        showStoredSettings();
        return;
    }
    m_env.persistence.setValue(QString::fromLatin1(kTempoKey), QString::number(m_request.tempo),
                               m_song.title, m_playlist);
    // A loop's count must never overwrite the stored choruses.
    if (m_request.loop.times == 0)
        m_env.persistence.setValue(QString::fromLatin1(kChorusesKey),
                                   QString::number(m_request.choruses), m_song.title, m_playlist);
    m_env.persistence.setValue(QString::fromLatin1(kStyleKey), m_request.style,
                               m_request.song.title, m_playlist);
}

// Generates afresh from the current settings and leaves m_playing alone, so a sound that is
// playing keeps its stale state. Nothing is returned if either the generation or the making of the
// shared file fails.
std::optional<QByteArray> Player::midiFileForSharing() {
    m_playback->setChordError(false);
    const engine::GenerationRequest request = generationRequest();
    const engine::Performance performance = m_env.generator.perform(request);
    if (!performance.ok())
        return std::nullopt;
    const QString playedKey =
        model::targetKeyName(request.song.keySignature, request.keySignatureDiff);
    const auto shared = engine::sharedMidiFile(performance, playedKey);
    if (!shared)
        return std::nullopt;
    return audio::gmMappedMidiFile(*shared, audio::drumKitFor(request.style));
}

}  // namespace player
