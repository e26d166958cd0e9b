// The song screen as the host of its player: play requests from every source, the
// tray's settings, the controls shown and hidden, and the strips.
#include "ui/song/song_view_controller.h"

#include "audio/audio_kit.h"
#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "model/keys.h"
#include "player/player.h"
#include "ui/events/app_events.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_controls.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_player.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

namespace keys = foundation::settings;
using ui::player::TrayPage;

constexpr double kDeselectDelay = 0.1;

}  // namespace

// Null while there is no page, so callers check the result before using it.
SongView* SongViewController::songView() const {
    return m_page ? m_page->songView() : nullptr;
}

// Makes the player on the first call and feeds it the current song on every call, so it is run
// before each play. Without an audio kit it returns early and m_player stays null, which callers
// must test.
void SongViewController::instantiatePlayer() {
    if (!m_player) {
        audio::AudioKit* kit = m_services.audio ? m_services.audio() : nullptr;
        if (!kit) {
            return;
        }
        ::player::PlayerDisplay& display = *this;
        // The controller passes itself as the display, so the player can report labels, states and
        // failures back to it.
        m_player =
            std::make_unique<SongPlayer>(m_services.book, m_services.defaults, *kit,
                                         m_services.events.center(), m_services.clock, display);
        m_strips->makeStrips();
    }
    ::player::Player& p = m_player->player();
    // The player and the strips' bar list hold separate copies of the song; both are set here so
    // that they stay on the same chart.
    p.setSong(m_song);
    m_player->setDiagramSong(m_song);
    p.setPlaylist(playlistName());
    p.playerWillAppear();
    setPlayerTransposition();
}

::player::Player* SongViewController::player() {
    return m_player ? &m_player->player() : nullptr;
}

QString SongViewController::songTitle() const {
    return m_song.title;
}

// Empty for a blank song. The key is looked up by title and playlist name together, not by title
// alone.
std::optional<int> SongViewController::currentTranspositionNumber() const {
    if (isBlank()) {
        return std::nullopt;
    }
    return m_services.book.transposition(m_song.title, playlistName());
}

// Turns the chosen key into an upward shift in semitones. With own key 10 and target 2 the
// difference is -8, which becomes 4; with no chosen key the target is the own key and the shift is
// 0. The player and the generator must get the same number, or the band and the held bar's list
// would be in different keys.
void SongViewController::setPlayerTransposition() {
    if (isBlank() || !m_player) {
        return;
    }
    const int own = m_song.integerValueOfKeySignature();
    const int target = currentTranspositionNumber().value_or(own);
    int difference = target - own;
    if (difference > 11) {
        difference -= 12;
    }
    if (difference < 0) {
        difference += 12;
    }
    // Target 12 is handled last because the folding above would lose it: with own key 0 the
    // difference 12 has already become 0, and is set back to 12 here.
    if (target == 12) {
        difference = 12;
    }
    m_player->player().setKeySignatureDifference(difference);
    m_player->setGeneratorKeyDifference(difference);
}

// The bullet marks a key that came from the song book; without one the song's own signature is
// shown plain. A song lacking a title or a key clears both the title and the button.
void SongViewController::updateKeySignatureButton() {
    if (m_song.title.isEmpty() || m_song.keySignature.isEmpty()) {
        setTitle(QString());
        m_controls->setTranspositionButtonLabel(QString());
        return;
    }
    setTitle(m_song.title);
    QString label = m_song.keySignature;
    if (const std::optional<int> chosen = currentTranspositionNumber()) {
        label = QStringLiteral("•") +
                model::nameOfKeySignatureValue(*chosen, m_song.keySignature.endsWith(u'-'));
    }
    m_controls->setTranspositionButtonLabel(label);
}

// Playback stops first, even for a blank song. The new key must be stored before the steps after
// it, because the button, the player and the page all read it back through
// currentTranspositionNumber instead of using the argument.
void SongViewController::redrawSongToNewKeySignatureValue(int key) {
    stopPlayback();
    if (isBlank()) {
        return;
    }
    m_services.book.setTransposition(m_song.title, playlistName(), key,
                                     m_song.integerValueOfKeySignature());
    updateKeySignatureButton();
    setPlayerTransposition();
    m_strips->clearTitleForGeneratedBarArray();
    m_codes->reset();
    if (m_page) {
        m_page->setChosenKey(currentTranspositionNumber());
        m_page->redrawSongView();
    }
}

// Sends a request down one of four ways: the view's selected bars, a start from one bar, a loop
// between two bars, or a plain play. The selection is checked before anything else, so that way
// neither creates a player nor updates the controls here.
void SongViewController::playButtonPressed(const PlayRequest& request) {
    SongView* view = songView();
    // The screen's play button while bars are selected plays the selection.
    if (request.kind == PlayRequest::Kind::Transport && view && view->selectionMode()) {
        view->playLoopSelectionButtonPressed();
        return;
    }
    if (isBlank()) {
        return;
    }
    // Brings the player up to the current song before playing. A null player afterwards means
    // there was no audio kit, and the user is told so.
    instantiatePlayer();
    if (!m_player) {
        platform::ProgressOverlay::of(this).showError(
            foundation::tr(QStringLiteral("audio.error.no_output_device")));
        return;
    }
    ::player::Player& p = m_player->player();
    const bool fullScreen = m_services.defaults.boolForKey(keys::kDefaultIpadToFullScreen.name());
    if (request.kind == PlayRequest::Kind::FromBar) {
        if (fullScreen) {
            setFullScreen(true);
        }
        p.playFromBar(QString::number(request.firstBar));
        // The button follows what the player reports after the call, not what was asked. If the
        // band is not playing yet, the controls stay as they are.
        if (p.isPlaying()) {
            m_controls->setPlaying();
        }
    } else if (request.kind == PlayRequest::Kind::Loop) {
        if (fullScreen) {
            setFullScreen(true);
        }
        p.loopFromBar(request.firstBar, request.lastBar);
        if (p.isPlaying()) {
            m_controls->setPlaying();
        }
    } else {
        // Only a plain play closes the tray here; it does so before going to full screen.
        hideTrayAndDeselect(false);
        if (fullScreen) {
            setFullScreen(true);
        }
        // A sound made from older settings is made again here, by the player.
        p.play();
        // A plain play can also leave the player paused, so the pause is asked about first and the
        // button shows it.
        if (p.isPaused()) {
            m_controls->setPaused();
        } else if (p.isPlaying()) {
            m_controls->setPlaying();
        }
    }
}

// In practice mode the strips' title and the generator's practice key and chord codes are reset
// before the player stops. Without a player nothing happens, and the controls are not touched
// either.
void SongViewController::stopPlayback() {
    if (!m_player) {
        return;
    }
    if (m_isInPracticeMode) {
        m_strips->clearTitleForGeneratedBarArray();
        m_player->resetGeneratorForNewSong();
    }
    m_player->player().stop();
    m_controls->setStopped();
}

void SongViewController::setPlayerTempo(int bpm) {
    m_controls->setTempoButtonLabel(QString::number(bpm));
    if (!m_player) {
        return;
    }
    m_player->player().setTempo(bpm);
}

void SongViewController::setPlayerChoruses(int count) {
    m_controls->setChorusesButtonLabel(QString::number(count));
    if (!m_player) {
        return;
    }
    m_player->player().setChoruses(count);
}

void SongViewController::setPlayerStyle(const QString& style) {
    // Only the label is changed: a style named "A-B" reads "A - B" on the button, while the player
    // gets the name unaltered.
    m_controls->setStylesButtonLabel(QString(style).replace(u'-', QStringLiteral(" - ")));
    if (m_player) {
        m_player->player().setStyle(style);
    }
    m_services.scheduler.after(0.6, this, [this] {
        hideTrayAndDeselect(true);
        restoreSwipeGestureRecognizer();
    });
}

// Creates the tray on first use and connects it once, so callers may use the result without a null
// check. Choices made in the tray come back as signals to the setters of this class, to the strips
// or to the player.
ui::player::PlayerGlassTray* SongViewController::playerGlassTray() {
    if (!m_tray) {
        m_tray = new ui::player::PlayerGlassTray(*this, *m_controls, m_playerServices, this);
        using Tray = ui::player::PlayerGlassTray;
        connect(m_tray, &Tray::tempoChosen, this, &SongViewController::setPlayerTempo);
        connect(m_tray, &Tray::chorusesChosen, this, &SongViewController::setPlayerChoruses);
        connect(m_tray, &Tray::styleChosen, this, &SongViewController::setPlayerStyle);
        connect(m_tray, &Tray::keyChosen, this,
                &SongViewController::redrawSongToNewKeySignatureValue);
        connect(m_tray, &Tray::chartRedrawRequested, this, &SongViewController::refreshSongView);
        connect(m_tray, &Tray::practiceModeChanged, this, &SongViewController::setIsInPracticeMode);
        connect(m_tray, &Tray::chordStripChosen, m_strips.get(),
                &ChordStripsCoordinator::setChordStrip);
        connect(m_tray, &Tray::stripsDismissed, m_strips.get(),
                &ChordStripsCoordinator::removeChordDiagrams);
        connect(m_tray, &Tray::pagingGivenBack, this,
                &SongViewController::restoreSwipeGestureRecognizer);
        connect(m_tray, &Tray::hideControlsRequested, this, &SongViewController::hideControls);
        connect(m_tray, &ui::player::PlayerGlassTray::chordLibraryRequested, this,
                &SongViewController::chordLibraryRequested);
        // The practice steps and the instruments live outside the player: it learns of
        // their change and says whether the band now plays stale settings.
        connect(m_tray, &ui::player::PlayerGlassTray::soundSettingsChanged, this, [this] {
            if (m_player) {
                m_player->player().settingsChanged();
            }
        });
        // The chord page's FONT button opens the chart's display settings.
        connect(m_tray, &ui::player::PlayerGlassTray::chartDisplaySettingsRequested, this,
                &SongViewController::chartSettingsRequested);
        // The player showed the song's tempo, repeats and style before the tray existed.
        if (m_trayValues.tempo > 0) {
            m_tray->setTempo(m_trayValues.tempo);
            m_tray->setChoruses(m_trayValues.choruses);
        }
        m_tray->setStyle(m_trayValues.style);
        layoutParts();
    }
    return m_tray;
}

bool SongViewController::trayIsVisible() const {
    return m_tray && m_tray->trayIsVisible();
}

namespace {

// Run before each opening, because the song and its chosen key may have changed since the last
// one. An empty value means that no other key was chosen.
void prepareTray(ui::player::PlayerGlassTray& tray, const QString& key, std::optional<int> chosen) {
    tray.setDefaultKeySignature(key);
    tray.setTransposedKeySignatureValue(chosen);
}

}  // namespace

// Shows the page at once on touch down. Swiping between songs is taken away only if the page's
// button is now checked.
void SongViewController::playerControlsButtonTouchDown(TrayPage page) {
    ui::player::PlayerGlassTray& tray = *playerGlassTray();
    prepareTray(tray, m_song.keySignature, currentTranspositionNumber());
    tray.configureAs(page, true);
    tray.setVisibleFromView(true, m_controls, true);
    if (auto* button = m_controls->button(page); button && button->isChecked()) {
        removeSwipeGestureRecognizer();
    }
}

// Finishes what the touch down began: it either closes the tray and gives swiping back, or sets
// the page up again with the opposite flags.
void SongViewController::playerControlsButtonTouchUp(TrayPage page, bool hide) {
    ui::player::PlayerGlassTray& tray = *playerGlassTray();
    if (hide) {
        tray.setVisibleFromView(false, m_controls, true);
        restoreSwipeGestureRecognizer();
        return;
    }
    prepareTray(tray, m_song.keySignature, currentTranspositionNumber());
    tray.configureAs(page, false);
    tray.setVisibleFromView(true, m_controls, false);
    if (auto* button = m_controls->button(page); button && button->isChecked()) {
        removeSwipeGestureRecognizer();
    }
}

// With the tray open, pressing the button of the shown page closes it and any other button
// switches the page in place. With the tray closed, the opening is put off to a scheduled call.
void SongViewController::playerControlsButtonPressed(TrayPage page) {
    ui::player::PlayerGlassTray& tray = *playerGlassTray();
    prepareTray(tray, m_song.keySignature, currentTranspositionNumber());
    if (tray.trayIsVisible()) {
        if (tray.currentConfiguration() == page) {
            tray.setVisibleFromView(false, m_controls, true);
            restoreSwipeGestureRecognizer();
        } else {
            tray.configureAs(page, false);
        }
        return;
    }
    m_services.scheduler.after(0, this, [this, page] {
        ui::player::PlayerGlassTray& shown = *playerGlassTray();
        shown.configureAs(page, false);
        auto* button = m_controls->button(page);
        // The button is read when the scheduled call runs, not at the press. A missing button or
        // one that cannot be checked counts as selected; a checkable button that is now unchecked
        // keeps the tray hidden and swiping on.
        const bool selected = !button || button->isChecked() || !button->isCheckable();
        shown.setVisibleFromView(selected, m_controls, true);
        if (selected) {
            removeSwipeGestureRecognizer();
        }
    });
}

ui::player::ChordStrip SongViewController::chordStrip() const {
    return m_strips->chordStrip();
}

void SongViewController::closeAllPlayerSettingsControls() {
    hideTrayAndDeselect(true);
}

// Goes with restoreSwipeGestureRecognizer: code that opens the tray takes swiping away, and code
// that closes it must give it back, or the songs could no longer be paged.
void SongViewController::removeSwipeGestureRecognizer() {
    m_paging->takeAway();
}

void SongViewController::restoreSwipeGestureRecognizer() {
    m_paging->giveBack();
}

void SongViewController::showControls() {
    // The flag is set first, then the parts are laid out and the chart is refreshed; hideControls
    // does the same in the same order.
    m_controlsAreVisible = true;
    layoutParts();
    refreshSongView();
}

void SongViewController::hideControls() {
    if (trayIsVisible()) {
        // A first hide request closes the tray, a second one hides the controls.
        hideTrayAndDeselect(true);
        return;
    }
    m_controlsAreVisible = false;
    layoutParts();
    refreshSongView();
}

// Stops the band when the application is no longer active. It carries on if background audio is
// enabled, or while an export or a recording is running. Generating counts as playing, so a song
// still being prepared is stopped too.
void SongViewController::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive || !m_player ||
        m_services.defaults.boolForKey(keys::kPrefsBackgroundAudio.name())) {
        return;
    }
    const ::player::Player& p = m_player->player();
    if (p.isExporting() || p.audioKit().recording().isRecording() ||
        !(p.isPlaying() || p.isGenerating())) {
        return;
    }
    stopPlayback();
}

void SongViewController::conditionallyHideControls() {
    if (m_services.defaults.boolForKey(keys::kDefaultIpadToFullScreen.name()) &&
        m_controlsAreVisible) {
        // The delayed call goes through hideControls, so a tray that is open by then is closed and
        // the controls stay.
        m_services.scheduler.after(0.7, this, [this] { hideControls(); });
    }
}

void SongViewController::refreshSongView() {
    if (m_page) {
        m_page->refreshSongView();
    }
}

void SongViewController::updatePianoHandSelection() {
    if (m_tray) {
        m_tray->chordDiagramSelected();
    }
}

void SongViewController::togglePlayback() {
    // Unlike playButtonPressed this never creates a player, so it does nothing before the first
    // play.
    if (m_player) {
        m_player->player().togglePlayback();
    }
}

// The same choice of key as on the transposition button, but without the bullet.
QString SongViewController::transposedKeySignatureName() const {
    if (const std::optional<int> chosen = currentTranspositionNumber()) {
        return model::nameOfKeySignatureValue(*chosen, m_song.keySignature.endsWith(u'-'));
    }
    return m_song.keySignature;
}

QString SongViewController::pageChart() const {
    const SongView* view = songView();
    return view ? view->song().chordProgression : QString();
}

QSize SongViewController::songViewSize() const {
    const SongView* view = songView();
    return view ? view->size() : QSize();
}

// From a worker thread, for a bar held on the chart.
bool SongViewController::generateSongMeasuresArrayForChordDiagrams() {
    return m_strips->generateSongMeasuresArrayForChordDiagrams();
}

void SongViewController::chordDiagramBarsFailed() {
    if (!m_player) {
        return;
    }
    // An empty reason means that nothing is known, and no error is shown.
    if (const QString why = m_player->diagramBarsFailure(); !why.isEmpty()) {
        platform::ProgressOverlay::of(this).showError(why);
    }
}

void SongViewController::heldBarNotFound() {
    if (!m_player) {
        return;
    }
    // Only the chart is asked here, not the generator, so a chart that parses to bars shows
    // nothing.
    if (const QString why = m_player->whyChartCannotPlay(); !why.isEmpty()) {
        platform::ProgressOverlay::of(this).showError(why);
    }
}

void SongViewController::setTempoButtonLabel(const QString& label) {
    m_controls->setTempoButtonLabel(label);
}

void SongViewController::setChorusesButtonLabel(const QString& label) {
    m_controls->setChorusesButtonLabel(label);
}

void SongViewController::setStylesButtonLabel(const QString& label) {
    m_controls->setStylesButtonLabel(label);
}

// Stopping also ends the activity overlay, and a refusal from the generator is shown on that way.
void SongViewController::setStopped() {
    m_controls->setStopped();
    dismissActivityOverlay();
}

void SongViewController::setNeedsRegeneration(bool needs) {
    m_controls->setNeedsRegeneration(needs);
}

void SongViewController::setTrayTempo(int bpm) {
    // Remembered even without a tray: playerGlassTray hands the stored tempo, choruses and style
    // to a tray created later.
    m_trayValues.tempo = bpm;
    if (m_tray) {
        m_tray->setTempo(bpm);
    }
}

void SongViewController::setTrayChoruses(int count) {
    m_trayValues.choruses = count;
    if (m_tray) {
        m_tray->setChoruses(count);
    }
}

void SongViewController::setTrayStyle(const QString& style) {
    m_trayValues.style = style;
    if (m_tray) {
        m_tray->setStyle(style);
    }
}

void SongViewController::showActivityOverlay() {
    // Marks the overlay as shown by this controller; dismissActivityOverlay does nothing without
    // the mark.
    m_activityShown = true;
    platform::ProgressOverlay::of(this).showActivity(
        foundation::tr(QStringLiteral("song.generating")));
}

// Closes the overlay and then shows the generator's refusal, if there is one. When no activity was
// shown it returns early, and the message stays in the sink.
void SongViewController::dismissActivityOverlay() {
    if (!m_activityShown) {
        return;
    }
    m_activityShown = false;
    platform::ProgressOverlay& overlay = platform::ProgressOverlay::of(this);
    // The overlay may have moved on to another message since; only one still showing activity is
    // dismissed, so an error on it is left to be read.
    if (overlay.mode() == platform::ProgressOverlay::Mode::Activity) {
        overlay.dismiss();
    }
    if (m_player) {
        // Taken after the dismissal, so the refusal is not cleared away along with the activity.
        if (const QString refused = m_player->takeGeneratorMessage(); !refused.isEmpty()) {
            overlay.showError(refused);
        }
    }
}

// Export failures and the export screen calls go to the menus, while playback failures use the
// overlay.
void SongViewController::showFailure(const foundation::Error& error) {
    m_menus->showExportFailure(error);
}

void SongViewController::showPlaybackFailure(const foundation::Error& error) {
    platform::ProgressOverlay::of(this).showError(foundation::tr(error.key));
}

void SongViewController::presentExportScreen() {
    m_menus->presentExportScreen();
}

void SongViewController::updateExportScreen(const ::player::ExportScreenState& state) {
    m_menus->updateExportScreen(state);
}

void SongViewController::dismissExportScreen() {
    m_menus->dismissExportScreen();
}

void SongViewController::shareAudioFileAtPath(const QString& path) {
    m_menus->shareAudioFileAtPath(path);
}

platform::ActionSheet* SongViewController::actionSheet() const {
    return m_menus->actionSheet();
}

}  // namespace ui::song
