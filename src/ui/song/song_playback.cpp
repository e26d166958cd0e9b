/*
 * Joins the song's player to the control bar and the settings tray, and passes on to the screen
 * what the screen has to do itself. Presses and tray choices come in as signals and become calls
 * on the player; the player answers through the display methods, which set labels, overlays and
 * kept tray values or emit signals. The player and the tray are made on first need, so either may
 * still be null when a method runs. The player learns of the shown song through instantiatePlayer,
 * which therefore runs before a start and again after a change of song.
 */
#include "ui/song/song_playback.h"

#include <QAbstractButton>
#include <QWidget>

#include "audio/audio_kit.h"
#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "player/player.h"
#include "styles/style_catalog.h"
#include "ui/events/app_events.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/song/song_player.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

namespace keys = foundation::settings;
using ui::player::TrayPage;

// The control bar clears its button selection this long after the tray closes.
constexpr double kDeselectDelay = 0.1;

}  // namespace

// The parameter is moved into m_services first, so everything after it reads m_services and not
// services. That relies on m_services being declared before m_playerServices in the class. The
// audio getter may be empty, and then the player services hold a null kit.
SongPlayback::SongPlayback(SongPlaybackHost& host, SongScreenServices services, QWidget& view)
    : m_host(host),
      m_services(std::move(services)),
      m_view(view),
      m_playerServices{m_services.defaults,     m_services.events,
                       m_services.scheduler,    m_services.animator,
                       styles::builtinStyles(), m_services.audio ? m_services.audio() : nullptr} {
    m_controls = std::make_unique<ui::player::PlayerControls>(*this, m_playerServices, &m_view);
    using Bar = ui::player::PlayerControls;
    connect(m_controls.get(), &Bar::playPressed, this,
            [this] { playButtonPressed(PlayRequest::transport()); });
    // A press without a song takes the same way as a normal one; the blank test in
    // playButtonPressed answers it.
    connect(m_controls.get(), &Bar::playPressedWithoutSong, this,
            [this] { playButtonPressed(PlayRequest::transport()); });
    connect(m_controls.get(), &Bar::stopPressed, this, &SongPlayback::stopPlayback);
    connect(m_controls.get(), &Bar::settingTouchedDown, this,
            &SongPlayback::playerControlsButtonTouchDown);
    connect(m_controls.get(), &Bar::settingTouchedUp, this,
            &SongPlayback::playerControlsButtonTouchUp);
    connect(m_controls.get(), &Bar::settingTapped, this,
            &SongPlayback::playerControlsButtonPressed);
    connect(m_controls.get(), &Bar::hideControlsRequested, this,
            &SongPlayback::hideControlsRequested);
}

SongPlayback::~SongPlayback() = default;

// Safe to repeat: the player is made once, but the song, playlist and key are handed over on each
// call. Without an audio kit m_player stays null, so callers test it afterwards, and a later call
// tries again.
void SongPlayback::instantiatePlayer() {
    if (!m_player) {
        audio::AudioKit* kit = m_services.audio ? m_services.audio() : nullptr;
        if (!kit) {
            return;
        }
        ::player::PlayerDisplay& display = *this;
        m_player =
            std::make_unique<SongPlayer>(m_services.book, m_services.defaults, *kit,
                                         m_services.events.center(), m_services.clock, display);
        // Listeners get this before the player has been given its song, playlist or key.
        Q_EMIT playerMade();
    }
    const model::Song& song = m_host.song();
    ::player::Player& p = m_player->player();
    p.setSong(song);
    m_player->setDiagramSong(song);
    p.setPlaylist(m_host.playlistName());
    p.playerWillAppear();
    // The key comes last because it is worked out for the song that was just set.
    setPlayerTransposition();
}

::player::Player* SongPlayback::player() {
    return m_player ? &m_player->player() : nullptr;
}

QString SongPlayback::songTitle() const {
    return m_host.song().title;
}

ui::player::ChordStrip SongPlayback::chordStrip() const {
    return m_host.chordStrip();
}

bool SongPlayback::isGenerating() const {
    return m_player && m_player->player().isGenerating();
}

// The player's isPlaying stays true during a pause, so this does not tell sounding from paused.
bool SongPlayback::isPlayingOrPaused() const {
    return m_player && m_player->player().isPlaying();
}

void SongPlayback::resetGeneratorForNewSong() {
    if (m_player) {
        m_player->resetGeneratorForNewSong();
    }
}

// Brings the step from the song's own key to the target into the range 0 to 11: own 9 and target 2
// give -7, which becomes 5. Without a stored target the song's own key is the target and the
// difference is 0, unless that key is itself 12.
void SongPlayback::setPlayerTransposition() {
    if (isBlank() || !m_player) {
        return;
    }
    const int own = m_host.song().integerValueOfKeySignature();
    const int target = m_host.currentTranspositionNumber().value_or(own);
    int difference = target - own;
    if (difference > 11) {
        difference -= 12;
    }
    if (difference < 0) {
        difference += 12;
    }
    // A target of 12 gives 12 whatever the song's own key is, so this has to follow the two range
    // steps, which would turn 12 into 0 for a song whose own key is 0.
    if (target == 12) {
        difference = 12;
    }
    // The player and the generator both get the same difference; changing only one would let them
    // disagree about the key.
    m_player->player().setKeySignatureDifference(difference);
    m_player->setGeneratorKeyDifference(difference);
}

// Handles a request in a fixed order: a selection on the chart, a blank screen, a missing player,
// then the screen's signals and at last the start. Only a transport request is turned into a loop
// of the selection; a bar or loop request goes on even while bars are selected.
void SongPlayback::playButtonPressed(const PlayRequest& request) {
    SongView* view = m_host.songView();
    // The screen's play button while bars are selected plays the selection.
    if (request.kind == PlayRequest::Kind::Transport && view && view->selectionMode()) {
        view->playLoopSelectionButtonPressed();
        return;
    }
    if (isBlank()) {
        // An empty screen (after Erase, say) has nothing to play: the press is answered.
        platform::ProgressOverlay::of(&m_view).showStatus(
            foundation::tr(QStringLiteral("song.nothing_to_play")));
        return;
    }
    instantiatePlayer();
    // The player is still null only when there was no audio kit to make it with.
    if (!m_player) {
        platform::ProgressOverlay::of(&m_view).showError(
            foundation::tr(QStringLiteral("audio.error.no_output_device")));
        return;
    }
    ::player::Player& p = m_player->player();
    // A recording keeps the control bar: its Stop ends the take.
    const bool fullScreen =
        m_services.defaults.boolForKey(keys::kDefaultIpadToFullScreen.name()) && !isRecording();
    // This and the full screen request exclude each other, since fullScreen is false during a
    // recording.
    if (isRecording()) {
        Q_EMIT controlsNeeded();
    }
    // Only the transport closes the tray, and at once rather than animated; a bar or loop request
    // leaves it as it is.
    if (request.kind == PlayRequest::Kind::Transport) {
        hideTrayAndDeselect(false);
    }
    if (fullScreen) {
        Q_EMIT fullScreenRequested();
    }
    // A sound made from older settings is made again by the player, which then
    // shows the transport's state on the control bar.
    p.start(request);
}

// In practice mode the strips and the generator are reset before the player stops. This happens
// even if nothing was playing, as long as a player exists.
void SongPlayback::stopPlayback() {
    if (!m_player) {
        return;
    }
    if (m_isInPracticeMode) {
        Q_EMIT stripBarsForgotten();
        m_player->resetGeneratorForNewSong();
    }
    m_player->player().stop();
}

void SongPlayback::togglePlayback() {
    if (m_player) {
        m_player->player().togglePlayback();
    }
}

// Hands the player the shown song on each press, then ignores the press while a sound is being
// generated. A stopped player starts through playButtonPressed, so the pedal gets the same
// selection, recording and full screen handling as the button.
void SongPlayback::playPauseFromPedal() {
    if (isBlank()) {
        return;
    }
    instantiatePlayer();
    if (!m_player || isGenerating()) {
        return;
    }
    ::player::Player& p = m_player->player();
    if (!p.isPlaying()) {
        playButtonPressed(PlayRequest::transport());
        return;
    }
    // Pauses or resumes; a sound made from older settings is made again.
    p.play();
}

// Goes straight to the player, so unlike stopPlayback it leaves the strips' bars and the practice
// key alone.
void SongPlayback::stopFromPedal() {
    if (m_player) {
        m_player->player().stop();
    } else {
        // Without a player nobody would report the stop back, so the bar is set directly.
        m_controls->setStopped();
    }
}

// The label changes even when there is no player to take the tempo.
void SongPlayback::setPlayerTempo(int bpm) {
    m_controls->setTempoButtonLabel(QString::number(bpm));
    if (!m_player) {
        return;
    }
    m_player->player().setTempo(bpm);
}

void SongPlayback::setPlayerChoruses(int count) {
    m_controls->setChorusesButtonLabel(QString::number(count));
    if (!m_player) {
        return;
    }
    m_player->player().setChoruses(count);
}

void SongPlayback::setPlayerStyle(const QString& style) {
    // Only the label gets the spaced dash: "A-B" shows as "A - B", while the player is given the
    // name unchanged. The copy is needed because replace edits the string in place.
    m_controls->setStylesButtonLabel(QString(style).replace(u'-', QStringLiteral(" - ")));
    if (m_player) {
        m_player->player().setStyle(style);
    }
    // The tray stays open for another 0.6 seconds after the choice. Paging is given back then,
    // even if the tray was closed in the meantime.
    m_services.scheduler.after(0.6, this, [this] {
        hideTrayAndDeselect(true);
        Q_EMIT pagingGivenBack();
    });
}

// Makes the tray once and wires its signals before any value is set. trayMade goes out last, so
// its listeners find a tray that already holds the kept values.
ui::player::PlayerGlassTray* SongPlayback::playerGlassTray() {
    if (!m_tray) {
        using Tray = ui::player::PlayerGlassTray;
        m_tray = std::make_unique<Tray>(*this, *m_controls, m_playerServices, &m_view);
        Tray* tray = m_tray.get();
        connect(tray, &Tray::tempoChosen, this, &SongPlayback::setPlayerTempo);
        connect(tray, &Tray::chorusesChosen, this, &SongPlayback::setPlayerChoruses);
        connect(tray, &Tray::styleChosen, this, &SongPlayback::setPlayerStyle);
        connect(tray, &Tray::keyChosen, this, &SongPlayback::keyChosen);
        connect(tray, &Tray::chartRedrawRequested, this, &SongPlayback::chartRedrawRequested);
        connect(tray, &Tray::practiceModeChanged, this, &SongPlayback::setIsInPracticeMode);
        connect(tray, &Tray::chordStripChosen, this, &SongPlayback::chordStripChosen);
        connect(tray, &Tray::stripsDismissed, this, &SongPlayback::stripsDismissed);
        connect(tray, &Tray::pagingGivenBack, this, &SongPlayback::pagingGivenBack);
        connect(tray, &Tray::hideControlsRequested, this, &SongPlayback::hideControlsRequested);
        connect(tray, &Tray::chordLibraryRequested, this, &SongPlayback::chordLibraryRequested);
        // The practice steps and the instruments live outside the player: it learns of
        // their change and says whether the band now plays stale settings.
        connect(tray, &Tray::soundSettingsChanged, this, [this] {
            if (m_player) {
                m_player->player().settingsChanged();
            }
        });
        // The chord page's FONT button opens the chart's display settings.
        connect(tray, &Tray::chartDisplaySettingsRequested, this,
                &SongPlayback::chartDisplaySettingsRequested);
        // The player showed the song's tempo, repeats and style before the tray existed.
        if (m_trayValues.tempo > 0) {
            // A tempo of 0 means that the player has shown none yet; the choruses then stay unset
            // too, while the style is set in any case.
            m_tray->setTempo(m_trayValues.tempo);
            m_tray->setChoruses(m_trayValues.choruses);
        }
        m_tray->setStyle(m_trayValues.style);
        Q_EMIT trayMade();
    }
    return m_tray.get();
}

bool SongPlayback::trayIsVisible() const {
    return m_tray && m_tray->trayIsVisible();
}

// Does nothing when the tray is missing or closed, so callers need not ask first. It does not emit
// pagingGivenBack; setPlayerStyle does that itself after calling it.
void SongPlayback::hideTrayAndDeselect(bool animated) {
    if (m_tray && m_tray->trayIsVisible()) {
        m_tray->setVisibleFromView(false, m_controls.get(), animated);
        m_controls->deselectAllButtonsAfterDelay(kDeselectDelay);
    }
}

// Makes the tray if needed, so m_tray may be used without a test afterwards. The keys are set on
// each opening because the song or its target key can have changed since the last one.
void SongPlayback::prepareTray() {
    ui::player::PlayerGlassTray& tray = *playerGlassTray();
    tray.setDefaultKeySignature(m_host.song().keySignature);
    tray.setTransposedKeySignatureValue(m_host.currentTranspositionNumber());
}

void SongPlayback::playerControlsButtonTouchDown(TrayPage page) {
    prepareTray();
    m_tray->configureAs(page, true);
    m_tray->setVisibleFromView(true, m_controls.get(), true);
    // Paging is taken away only if the page has a button and that button is checked.
    if (auto* button = m_controls->button(page); button && button->isChecked()) {
        Q_EMIT pagingTakenAway();
    }
}

void SongPlayback::playerControlsButtonTouchUp(TrayPage page, bool hide) {
    ui::player::PlayerGlassTray& tray = *playerGlassTray();
    // The caller decides through hide whether the release closes the tray. If not, the page is
    // configured again with false in place of the true given on touch down, and shown without
    // animation.
    if (hide) {
        tray.setVisibleFromView(false, m_controls.get(), true);
        Q_EMIT pagingGivenBack();
        return;
    }
    prepareTray();
    tray.configureAs(page, false);
    tray.setVisibleFromView(true, m_controls.get(), false);
    if (auto* button = m_controls->button(page); button && button->isChecked()) {
        Q_EMIT pagingTakenAway();
    }
}

// A tap on the open page's button closes the tray, and a tap for another page switches the open
// tray in place. Paging is then already away, so the switch emits nothing.
void SongPlayback::playerControlsButtonPressed(TrayPage page) {
    prepareTray();
    ui::player::PlayerGlassTray& tray = *m_tray;
    if (tray.trayIsVisible()) {
        if (tray.currentConfiguration() == page) {
            tray.setVisibleFromView(false, m_controls.get(), true);
            Q_EMIT pagingGivenBack();
        } else {
            tray.configureAs(page, false);
        }
        return;
    }
    // Opening is put off through the scheduler, so the button's checked state is read in the later
    // call and not during the tap.
    m_services.scheduler.after(0, this, [this, page] {
        ui::player::PlayerGlassTray& shown = *playerGlassTray();
        shown.configureAs(page, false);
        auto* button = m_controls->button(page);
        // A page with no button, or with one that cannot be checked, counts as selected and opens.
        // A checkable button that ended up unchecked keeps the tray closed.
        const bool selected = !button || button->isChecked() || !button->isCheckable();
        shown.setVisibleFromView(selected, m_controls.get(), true);
        if (selected) {
            Q_EMIT pagingTakenAway();
        }
    });
}

void SongPlayback::updatePianoHandSelection() {
    if (m_tray) {
        m_tray->chordDiagramSelected();
    }
}

bool SongPlayback::isRecording() const {
    if (!m_player) {
        return false;
    }
    const ::player::Player& p = m_player->player();
    // Either source is enough: the player's playback or the audio kit's own recording.
    return p.playback().isRecording() || p.audioKit().recording().isRecording();
}

// Every state but active counts as leaving the front, so losing the focus is enough to stop the
// band when background audio is off.
void SongPlayback::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive || !m_player ||
        m_services.defaults.boolForKey(keys::kPrefsBackgroundAudio.name())) {
        return;
    }
    const ::player::Player& p = m_player->player();
    if (p.isExporting() || p.audioKit().recording().isRecording() ||
        !(p.isPlaying() || p.isGenerating())) {
        return;
    }
    // Uses the full stop, so practice mode is reset here as well.
    stopPlayback();
}

void SongPlayback::chordDiagramBarsFailed() {
    if (!m_player) {
        return;
    }
    // An empty reason means there is nothing to tell, and no overlay appears.
    if (const QString why = m_player->diagramBarsFailure(); !why.isEmpty()) {
        platform::ProgressOverlay::of(&m_view).showError(why);
    }
}

void SongPlayback::heldBarNotFound() {
    if (!m_player) {
        return;
    }
    if (const QString why = m_player->whyChartCannotPlay(); !why.isEmpty()) {
        platform::ProgressOverlay::of(&m_view).showError(why);
    }
}

void SongPlayback::clearControlsLabels() {
    m_controls->setTempoButtonLabel({});
    m_controls->setChorusesButtonLabel({});
    m_controls->setStylesButtonLabel({});
}

void SongPlayback::setTempoButtonLabel(const QString& label) {
    m_controls->setTempoButtonLabel(label);
}

void SongPlayback::setChorusesButtonLabel(const QString& label) {
    m_controls->setChorusesButtonLabel(label);
}

void SongPlayback::setStylesButtonLabel(const QString& label) {
    m_controls->setStylesButtonLabel(label);
}

void SongPlayback::setPlaying() {
    m_controls->setPlaying();
}

void SongPlayback::setPaused() {
    m_controls->setPaused();
}

void SongPlayback::setStopped() {
    m_controls->setStopped();
    // Playback can end while the generating overlay is still up; taking it down here also brings
    // up a message the generator left.
    dismissActivityOverlay();
}

void SongPlayback::setNeedsRegeneration(bool needs) {
    m_controls->setNeedsRegeneration(needs);
}

void SongPlayback::setTrayTempo(int bpm) {
    // Kept even when the tray exists or is yet to come; playerGlassTray reads it when it makes the
    // tray.
    m_trayValues.tempo = bpm;
    if (m_tray) {
        m_tray->setTempo(bpm);
    }
}

void SongPlayback::setTrayChoruses(int count) {
    m_trayValues.choruses = count;
    if (m_tray) {
        m_tray->setChoruses(count);
    }
}

void SongPlayback::setTrayStyle(const QString& style) {
    m_trayValues.style = style;
    if (m_tray) {
        m_tray->setStyle(style);
    }
}

void SongPlayback::showActivityOverlay() {
    // Remembers that this object put up the activity, which dismissActivityOverlay needs before it
    // touches the overlay or asks for the generator's message.
    m_activityShown = true;
    platform::ProgressOverlay::of(&m_view).showActivity(
        foundation::tr(QStringLiteral("song.generating")));
}

// Runs once for each shown activity: the flag is cleared first, so a second call, such as one from
// setStopped, returns at once.
void SongPlayback::dismissActivityOverlay() {
    if (!m_activityShown) {
        return;
    }
    m_activityShown = false;
    platform::ProgressOverlay& overlay = platform::ProgressOverlay::of(&m_view);
    // An error or status may have taken the overlay over since; only the activity is dismissed, so
    // that message stays readable.
    if (overlay.mode() == platform::ProgressOverlay::Mode::Activity) {
        overlay.dismiss();
    }
    if (m_player) {
        // The message is fetched after the overlay is down, so the alert does not compete with it.
        if (const QString refused = m_player->takeGeneratorMessage(); !refused.isEmpty()) {
            showGeneratorAlert(refused);
        }
    }
}

// What the generator refused (or played otherwise than written) stays until it is read:
// an alert over the screen, half a second after the report, that only "OK" closes.
void SongPlayback::showGeneratorAlert(const QString& message) {
    // The message is captured by value because the call returns long before the alert is made.
    m_services.scheduler.after(kGeneratorAlertDelay, &m_view, [this, message] {
        auto* alert =
            new platform::Alert(foundation::tr(QStringLiteral("ERROR")), message, &m_view);
        // Nothing here keeps the alert, so it deletes itself when it closes; the view as its
        // parent covers the case that it is never closed.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(foundation::tr(QStringLiteral("OK")), platform::ButtonStyle::Cancel);
        alert->present();
    });
}

// This failure goes to the screen as a signal, while a playback failure is shown here on the
// overlay.
void SongPlayback::showFailure(const foundation::Error& error) {
    Q_EMIT exportFailed(error);
}

void SongPlayback::showPlaybackFailure(const foundation::Error& error) {
    // The error carries a text key, which is translated only at the moment it is shown.
    platform::ProgressOverlay::of(&m_view).showError(foundation::tr(error.key));
}

// The export methods from here on hold no state: each passes the player's call to the screen as
// one signal, and the screen does the showing.
void SongPlayback::presentExportScreen() {
    Q_EMIT exportScreenPresented();
}

void SongPlayback::updateExportScreen(const ::player::ExportScreenState& state) {
    Q_EMIT exportScreenUpdated(state);
}

void SongPlayback::dismissExportScreen() {
    Q_EMIT exportScreenDismissed();
}

// Only the path is passed on; the file is neither opened nor moved here.
void SongPlayback::shareAudioFileAtPath(const QString& path) {
    Q_EMIT audioFileFinished(path);
}

}  // namespace ui::song
