/*
 * Runs the song screen, keeping the chart page, the control bar, the chord strips, the menus and
 * the page turning on one current song. m_song is the shared state: three small host adapters let
 * the menus, the playback and the strips read it on demand, and what those parts want comes back
 * as signals wired in the set-up methods. The constructor makes the strips before the page, the
 * page before the playback and the playback before the menus, as later steps connect to earlier
 * ones. A song arrives through displaySong, or through displayNewSongAfterSwipe when the page
 * already holds it. Changes of key, settings or diagrams reset the chord codes before the chart is
 * redrawn.
 */
#include "ui/song/song_view_controller.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QResizeEvent>

#include "audio/audio_kit.h"
#include "chart/chord_code_store.h"
#include "chords/stored_diagram_choice.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
#include "model/keys.h"
#include "player/player.h"
#include "styles/code_pass.h"
#include "styles/style_catalog.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/share_dialog.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

namespace keys = foundation::settings;
using ui::player::TrayPage;

// The key's bytes are widened one by one, so a key has to be plain Latin-1.
QString text(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

}  // namespace

// The screen as its menus see it.
class SongViewController::MenuHost final : public SongMenuHost {
public:
    // Keeps a reference to the screen and no data of its own, so an answer is read at the moment
    // the menus ask and cannot go stale when the song changes.
    explicit MenuHost(SongViewController& screen) : m_screen(screen) {}

    // Returns a copy, so a menu action that goes on to change the shown song keeps working with
    // the one it started from. A blank screen gives a default-made song, not an absent one.
    model::Song shownSong() const override { return m_screen.m_song; }
    library::SongsDataSource* songDataSource() const override { return m_screen.m_source; }
    bool isInPlaylist() const override { return m_screen.m_isInPlaylist; }
    bool isAutomaticPlaylist() const override { return m_screen.m_isAutomaticPlaylist; }
    QString playlistName() const override { return m_screen.playlistName(); }
    bool chordDiagramsDetailsAreShowing() const override {
        return m_screen.m_strips->chordDiagramsDetailsAreShowing();
    }
    ::player::Player* player() override {
        return m_screen.m_playback ? m_screen.m_playback->player() : nullptr;
    }
    ::player::Player* instantiatePlayer() override {
        // Unlike player(), this uses the playback unchecked. That holds because setupMenus runs
        // after setupPlayback, so the menus never exist before the playback does.
        m_screen.m_playback->instantiatePlayer();
        return m_screen.m_playback->player();
    }
    std::optional<QByteArray> songAsPdf() override {
        if (m_screen.isBlank() || !m_screen.songView()) {
            return std::nullopt;
        }
        // The export is given the live chart view, not a copy of it, so the page is redrawn
        // afterwards to bring its own picture for the screen back.
        std::optional<QByteArray> pdf = songViewAsPdf(*m_screen.songView());
        m_screen.m_page->redrawSongView();
        return pdf;
    }
    QAction* editCommand() const override { return m_screen.m_editAction; }
    QAction* shareCommand() const override { return m_screen.m_shareAction; }
    QWidget* menuParent() const override { return &m_screen; }

private:
    SongViewController& m_screen;
};

// The screen as its playback sees it.
class SongViewController::PlaybackHost final : public SongPlaybackHost {
public:
    explicit PlaybackHost(SongViewController& screen) : m_screen(screen) {}

    const model::Song& song() const override { return m_screen.m_song; }
    QString playlistName() const override { return m_screen.playlistName(); }
    std::optional<int> currentTranspositionNumber() const override {
        return m_screen.currentTranspositionNumber();
    }
    SongView* songView() const override { return m_screen.songView(); }
    ui::player::ChordStrip chordStrip() const override {
        // The destructor drops the strips before the playback, so the playback may still ask here
        // when they are gone; None stands in for them then.
        return m_screen.m_strips ? m_screen.m_strips->chordStrip() : ui::player::ChordStrip::None;
    }

private:
    SongViewController& m_screen;
};

// The screen as its strips' coordinator sees it.
class SongViewController::StripsHost final : public ChordStripsHost {
public:
    explicit StripsHost(SongViewController& screen) : m_screen(screen) {}

    chords::StripScreen stripScreen() const override {
        chords::StripScreen s;
        s.width = m_screen.width();
        s.height = m_screen.height();
        s.controlsVisible = m_screen.m_controlsAreVisible;
        // The strips are made before the playback, so they may ask when there is no control bar
        // yet. controlsHeight then keeps its default, as it also does while the controls are
        // hidden.
        if (m_screen.m_playback && m_screen.m_controlsAreVisible) {
            const int top = m_screen.m_playback->controls().geometry().top();
            // Measured from the bar's top edge down to the bottom of the screen: a screen 800 high
            // with the bar's top at 720 gives 80. The max keeps the result from going negative
            // when the bar's top lies below the screen's edge.
            s.controlsHeight = std::max(0, m_screen.height() - top);
        }
        // A square screen counts as portrait, as the comparison is strict.
        s.landscape = m_screen.width() > m_screen.height();
        return s;
    }
    bool trayIsVisible() const override {
        return m_screen.m_playback && m_screen.m_playback->trayIsVisible();
    }
    QString songTitle() const override { return m_screen.m_song.title; }
    QString transposedKeySignatureName() const override {
        return m_screen.transposedKeySignatureName();
    }
    SongView* songView() const override { return m_screen.songView(); }
    SongPlayer* songPlayer() const override {
        // Null until the playback has been made, so the strips have to cope without a song player
        // during the constructor.
        return m_screen.m_playback ? m_screen.m_playback->songPlayer() : nullptr;
    }

private:
    SongViewController& m_screen;
};

// The services are moved into the member first. Everything below has to read m_services, because
// the parameter has been emptied by then.
SongViewController::SongViewController(SongScreenServices services, QWidget* parent)
    : Screen(parent), m_services(std::move(services)) {
    setAccessibleName(text("song.screen"));
    // Qt fills a child widget's background only when asked to. With this set, the dark Window
    // colour shows wherever the page and the control bar do not cover the screen.
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, kit::toQColor(kit::StyleKitIOS::backgroundDarkColor()));
    setPalette(dark);

    // The diagram modes' codes, made in the background with the user's chosen diagrams.
    m_codes = std::make_shared<chart::ChordCodeStore>(
        styles::chartCodeGenerator(::chords::storedDiagramChoice(m_services.book)));
    m_paging = std::make_unique<SongPaging>(*this);
    // A turn refused while the band plays, is paused or is made says why, and what frees
    // the turn for the way it was asked (a pause frees a swipe, not a pedal): a key or a
    // pedal that did nothing without a word looks broken.
    connect(m_paging.get(), &SongPaging::refused, this, [this](PagingRefusal why, TurnKind kind) {
        if (why == PagingRefusal::Playing) {
            showRefusal(
                text(kind == TurnKind::Swipe ? "song.paging.playing" : "song.paging.playing_stop"));
        } else if (why == PagingRefusal::Paused) {
            showRefusal(text("song.paging.paused"));
        } else if (why == PagingRefusal::Generating) {
            // A reason other than these three would pass without a message.
            showRefusal(busyMessage());
        }
    });
    // A refused turn's reason is about the song it was asked over: another song shown
    // takes it away.
    connect(this, &SongViewController::songShown, this, [this] {
        // The overlay also carries messages from other places, such as showStatus. It is dismissed
        // only while it is in status mode and still shows the very text of the refusal, so a
        // progress display or a newer message stays up.
        platform::ProgressOverlay& overlay = platform::ProgressOverlay::of(this);
        if (!m_refusalShown.isEmpty() &&
            overlay.mode() == platform::ProgressOverlay::Mode::Status &&
            overlay.status() == m_refusalShown) {
            overlay.dismiss();
        }
        // Forgotten even when the overlay was left alone, or a later status that happens to have
        // the same text would be taken for the refusal and dismissed.
        m_refusalShown.clear();
    });
    // The host comes first, since the coordinator is built on a reference to it. The playback and
    // the menus follow the same pattern with their own hosts.
    m_stripsHost = std::make_unique<StripsHost>(*this);
    m_strips = std::make_unique<ChordStripsCoordinator>(*m_stripsHost, *this, m_services.book,
                                                        m_services.defaults, m_services.events,
                                                        m_services.animator);
    connect(m_strips.get(), &ChordStripsCoordinator::chartDiagramsChanged, this,
            &SongViewController::refreshChartDiagrams);
    connect(m_strips.get(), &ChordStripsCoordinator::coverChanged, this,
            &SongViewController::chartCoverMayHaveChanged);

    // The pane is the area left for the chart. Being the page's parent, it clips a page that is
    // partly outside it, so the chart cannot run over the control bar below.
    m_pane = new QWidget(this);
    // A blank page from the start, so that m_page is set before the playback, the events and the
    // layout use it. release() gives up the ownership, which passes to the pane as Qt parent on
    // the next line.
    m_page = makePage(model::Song(), true).release();
    m_page->setParent(m_pane);
    m_paging->watch(*m_page);

    // The playback has to come first of these: the menus connect to it, and layoutParts reads the
    // height of its control bar.
    setupPlayback();
    setupNavBarButtons();
    setupMenus();
    connectEvents();
    setupKeys();
    layoutParts();
}

SongViewController::~SongViewController() {
    // The strips and the player go before the bridge and the book they read; the strips
    // say their cover changed as they go, and a screen that goes schedules nothing.
    disconnect(m_strips.get(), nullptr, this, nullptr);
    m_strips.reset();
    m_playback.reset();
    // A generation still running reads the book, which may go right after the screen.
    if (m_codes->isGenerating()) {
        // The wait is skipped when no codes are being generated, so closing an idle screen does
        // not stop here.
        foundation::waitForBackgroundWork();
    }
}

QString SongViewController::busyMessage() {
    return text("song.busy_generating");
}

// Builds a page and wires its chart view to the screen, then hands it to the caller, who has to
// give it a parent or keep it. The page or its view is the sender of each connection made here, so
// the wiring ends with the page and nothing has to be undone on a page turn.
std::unique_ptr<SongPageViewController> SongViewController::makePage(const model::Song& song,
                                                                     bool visible) {
    PageContext context{m_services.defaults, m_services.events.center(), m_services.scheduler,
                        m_codes, this};
    auto page = std::make_unique<SongPageViewController>(context, song, visible);
    page->setAccessibleName(text("song.chart"));
    page->songView()->setAccessibleName(text("song.chart"));
    // Chosen keys are kept by title and playlist, so a blank page has nothing to look up.
    if (!song.title.isEmpty()) {
        page->setChosenKey(m_services.book.transposition(song.title, playlistName()));
    }
    // The first page comes before the playback: these reach it when they happen.
    connect(page.get(), &SongPageViewController::countInStarted, this,
            [this] { m_playback->dismissActivityOverlay(); });
    // What the page's chart view asks of the screen.
    SongView* view = page->songView();
    connect(view, &SongView::practiceModeSeen, this,
            [this](bool on) { m_playback->setIsInPracticeMode(on); });
    // This takes the strips object itself as the receiver, not a lambda that looks it up later.
    // The strips must therefore exist before the first page is made.
    connect(view, &SongView::chordsSideChosen, m_strips.get(),
            &ChordStripsCoordinator::setDrawChordsAtBottom);
    connect(view, &SongView::stopRequested, this, &SongViewController::stopPlayback);
    connect(view, &SongView::heldBarNotFound, this, [this] { m_playback->heldBarNotFound(); });
    connect(view, &SongView::diagramBarsFailed, this,
            [this] { m_playback->chordDiagramBarsFailed(); });
    // Without this, the drag that extends a selection could also count as a swipe to another song.
    connect(view, &SongView::pagingTakenAway, this,
            &SongViewController::removeSwipeGestureRecognizer);
    connect(view, &SongView::pagingGivenBack, this,
            &SongViewController::restoreSwipeGestureRecognizer);
    connect(view, &SongView::playRequested, this,
            [this](const PlayRequest& request) { m_playback->playButtonPressed(request); });
    // The view's own selection marks come back to its page as its marked chart: every
    // page's, not only the first one's, or a hold after a page turn draws nothing.
    connect(view, &SongView::markedChartChanged, page.get(),
            [shown = page.get()](const QString& marked) { shown->displayBarMark(marked, false); });
    connect(view, &SongView::controlsToggleRequested, this, [this] {
        if (m_controlsAreVisible) {
            // With the tray open this closes just the tray, so hiding the bar then takes a second
            // tap.
            hideControls();
        } else {
            showControls();
        }
    });
    return page;
}

// Makes the given page the current one, parents it to the pane and retires the old one. After this
// call the pane owns the page, and a pointer to the old page is valid only until the event loop
// deletes it.
void SongViewController::replacePage(SongPageViewController* page) {
    // Given the current page, the code below would treat it as the old one too, and hide and
    // delete the page on screen.
    if (page == m_page) {
        return;
    }
    SongPageViewController* old = m_page;
    m_page = page;
    m_page->setParent(m_pane);
    m_page->setGeometry(m_pane->rect());
    // Needed because setParent hides a widget even when it was visible before.
    m_page->show();
    m_paging->watch(*m_page);
    // Done at once and not through chartCoverMayHaveChanged, so the new page knows which part a
    // strip covers without waiting for the next scheduler turn.
    updateChartCover();
    if (old) {
        old->hide();
        // Deferred, because a page turn can start from an event or a signal of the old page, which
        // must not vanish while its own code is still on the stack.
        old->deleteLater();
    }
}

// Makes the playback and connects it both ways: its requests go to the screen and the strips, and
// the strips' play request goes back to it. The strips must exist before this runs.
void SongViewController::setupPlayback() {
    m_playbackHost = std::make_unique<PlaybackHost>(*this);
    m_playback = std::make_unique<SongPlayback>(*m_playbackHost, m_services, *this);
    SongPlayback* playback = m_playback.get();
    ChordStripsCoordinator* strips = m_strips.get();
    connect(playback, &SongPlayback::playerMade, strips, &ChordStripsCoordinator::makeStrips);
    // The tray is made later than the bar, and layoutParts sets the stacking order, so it has to
    // run again once there is a tray to place between the page and the bar.
    connect(playback, &SongPlayback::trayMade, this, &SongViewController::layoutParts);
    connect(playback, &SongPlayback::fullScreenRequested, this, [this] { setFullScreen(true); });
    connect(playback, &SongPlayback::controlsNeeded, this, [this] {
        // showControls lays out and redraws the chart even when the bar is already there, so the
        // check saves that work.
        if (!m_controlsAreVisible) {
            showControls();
        }
    });
    connect(playback, &SongPlayback::pagingTakenAway, this,
            &SongViewController::removeSwipeGestureRecognizer);
    connect(playback, &SongPlayback::pagingGivenBack, this,
            &SongViewController::restoreSwipeGestureRecognizer);
    connect(playback, &SongPlayback::stripBarsForgotten, strips,
            &ChordStripsCoordinator::clearTitleForGeneratedBarArray);
    connect(playback, &SongPlayback::hideControlsRequested, this,
            &SongViewController::hideControls);
    connect(playback, &SongPlayback::keyChosen, this,
            &SongViewController::redrawSongToNewKeySignatureValue);
    connect(playback, &SongPlayback::chartRedrawRequested, this,
            &SongViewController::refreshSongView);
    connect(playback, &SongPlayback::chordStripChosen, strips,
            &ChordStripsCoordinator::setChordStrip);
    connect(playback, &SongPlayback::stripsDismissed, strips,
            &ChordStripsCoordinator::removeChordDiagrams);
    connect(playback, &SongPlayback::chordLibraryRequested, this,
            &SongViewController::chordLibraryRequested);
    connect(playback, &SongPlayback::chartDisplaySettingsRequested, this,
            &SongViewController::chartSettingsRequested);
    connect(strips, &ChordStripsCoordinator::playbackToggleRequested, playback,
            &SongPlayback::togglePlayback);
    // Space, the desktop's play key, named in the button's tooltip (and so its
    // accessible description).
    playback->controls().playButton()->setToolTip(QStringLiteral("%1 (%2)").arg(
        text("__PLAY_PAUSE__"), QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)));
}

void SongViewController::setupNavBarButtons() {
    // The one text serves as both the action's label and its tooltip. The screen is the action's
    // parent and so deletes it.
    const auto make = [this](const QImage& image, const char* name,
                             void (SongViewController::*slot)()) {
        auto* action = new QAction(QIcon(QPixmap::fromImage(image)), text(name), this);
        action->setToolTip(text(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_shareAction = make(kit::IconImages::imageOfShareIcon(), "__SHARE__",
                         &SongViewController::shareButtonPressed);
    m_editAction = make(kit::IconImages::imageOfEditIcon(), "__EDITOR__",
                        &SongViewController::editButtonPressed);
    m_chartSettingsAction = make(kit::IconImages::imageOfSettingsIcon(), "CHORD_CHART_SETTINGS",
                                 &SongViewController::visualSettingsButtonPressed);
    m_helpAction = make(kit::IconImages::imageOfHelpIcon(), "__HELP__",
                        &SongViewController::helpButtonPressed);
    // F1, the desktop's help key, named in the button's tooltip.
    m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_helpAction->setToolTip(QStringLiteral("%1 (%2)").arg(
        text("__HELP__"), m_helpAction->shortcut().toString(QKeySequence::NativeText)));
    // Made without the helper, as it has no icon and its tooltip differs from its label.
    // setFullScreen later swaps the label between entering and leaving.
    m_fullScreenAction = new QAction(text("song.full_screen"), this);
    m_fullScreenAction->setToolTip(text("song.full_screen.tip"));
    connect(m_fullScreenAction, &QAction::triggered, this,
            &SongViewController::fullScreenButtonPressed);
    // From the title to the edge: full screen, help, chart settings, edit, share.
    navigationItem().setRightItems(
        {platform::BarItem::action(m_fullScreenAction), platform::BarItem::action(m_helpAction),
         platform::BarItem::action(m_chartSettingsAction), platform::BarItem::action(m_editAction),
         platform::BarItem::action(m_shareAction)});
}

void SongViewController::setupMenus() {
    platform::ShareEnvironment* share = m_services.share;
    // A caller may bring its own share environment. Otherwise a desktop one is made and kept in a
    // member, so that it stays alive after this method for the menus to use.
    if (!share) {
        m_shareEnvironment = platform::makeDesktopShareEnvironment();
        share = m_shareEnvironment.get();
    }
    m_menuHost = std::make_unique<MenuHost>(*this);
    m_menus = std::make_unique<SongMenus>(
        *m_menuHost,
        SongMenuServices{m_services.book, m_services.defaults, m_services.events.center(),
                         m_services.scheduler, *share, foundation::Paths::standard().temporary()});
    connect(m_menus.get(), &SongMenus::editRequested, this, &SongViewController::editRequested);
    connect(m_menus.get(), &SongMenus::newSongRequested, this,
            &SongViewController::newSongRequested);
    connect(m_menus.get(), &SongMenus::forumShareRequested, this,
            &SongViewController::forumShareRequested);
    connect(m_menus.get(), &SongMenus::findSongRequested, this,
            &SongViewController::findSongRequested);
    SongMenus* menus = m_menus.get();
    connect(menus, &SongMenus::stopRequested, this, &SongViewController::stopPlayback);
    connect(menus, &SongMenus::playRequested, m_playback.get(), &SongPlayback::playButtonPressed);
    // The result can be dropped, because a refused turn is reported through the paging's refused
    // signal.
    connect(menus, &SongMenus::nextSongRequested, this, [this] { (void)nextSong(); });
    connect(menus, &SongMenus::previousSongRequested, this, [this] { (void)previousSong(); });
    connect(menus, &SongMenus::blankChartRequested, this,
            [this] { (void)displaySong(std::nullopt); });
    connect(menus, &SongMenus::stripBarsForgotten, m_strips.get(),
            &ChordStripsCoordinator::clearTitleForGeneratedBarArray);
    connect(menus, &SongMenus::trayCloseRequested, this,
            [this] { m_playback->hideTrayAndDeselect(true); });
    connect(menus, &SongMenus::stripsDismissed, m_strips.get(),
            &ChordStripsCoordinator::removeChordDiagrams);
    // The export's screens are the menus' own.
    SongPlayback* playback = m_playback.get();
    connect(playback, &SongPlayback::exportScreenPresented, menus, &SongMenus::presentExportScreen);
    connect(playback, &SongPlayback::exportScreenUpdated, menus, &SongMenus::updateExportScreen);
    connect(playback, &SongPlayback::exportScreenDismissed, menus, &SongMenus::dismissExportScreen);
    connect(playback, &SongPlayback::audioFileFinished, menus, &SongMenus::shareAudioFileAtPath);
    connect(playback, &SongPlayback::exportFailed, menus, &SongMenus::showExportFailure);
}

void SongViewController::connectEvents() {
    events::AppEvents& events = m_services.events;
    // The handlers here look up m_page when the event arrives and do not capture a page. After a
    // page turn the marks therefore go to the new page without any reconnecting.
    connect(&events, &events::AppEvents::chartMarked, this,
            [this](const QString& marked, bool playing) {
                if (m_page) {
                    m_page->displayBarMark(marked, playing);
                }
            });
    connect(&events, &events::AppEvents::chorusCounterChanged, this,
            [this](const QString& chorus, int practiceKeyDifference) {
                if (m_page) {
                    m_page->displayChorusMark(chorus, practiceKeyDifference);
                }
            });
    connect(&events, &events::AppEvents::countInBeat, this,
            [this](const QString& label, int beats) {
                if (m_page) {
                    m_page->displayCountInMark(label, beats);
                }
            });
    // The band is generated and its sound starts: the generation's activity text goes (a
    // song without a count-in has no count-in mark to take it away). Not on audioStarted:
    // the player posts that at the press, before the generation the text is shown for.
    connect(&events, &events::AppEvents::playerHidden, m_playback.get(),
            &SongPlayback::dismissActivityOverlay);
    connect(&events, &events::AppEvents::songEdited, this,
            [this](const model::Song& song) { songEdited(song); });
    // A newly written song takes the same path as an edited one, so it replaces whatever is on
    // screen.
    connect(&events, &events::AppEvents::newSongFinishedEditing, this,
            [this](const model::Song& song) { songEdited(song); });
    connect(&events, &events::AppEvents::visualSettingsChanged, this,
            [this] { visualSettingsHaveChanged(); });
    connect(&events, &events::AppEvents::outsideDeletionPerformed, this,
            [this] { outsideDeletionPerformed(); });
    // The page's picture may be out of date after a time in the background, so it is drawn again.
    connect(&events, &events::AppEvents::cameToForeground, this, [this] {
        if (m_page) {
            m_page->redrawSongView();
        }
    });
}

void SongViewController::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    layoutParts();
}

// Places the page's pane above the control bar. With a screen 800 high and a bar of 80, the pane
// is 720 high while the controls are visible and 800 when they are hidden. It needs the playback,
// whose control bar it measures.
void SongViewController::layoutParts() {
    ui::player::PlayerControls& controls = m_playback->controls();
    const int barHeight = controls.sizeHint().height();
    const int paneHeight = m_controlsAreVisible ? height() - barHeight : height();
    // A window lower than the bar would give a negative height, so it stops at 0.
    m_pane->setGeometry(0, 0, width(), std::max(0, paneHeight));
    // During a slide the page is on its way across the pane, and setting its geometry would make
    // it jump to the end. The pane itself is still resized.
    if (m_page && !m_paging->isSliding()) {
        m_page->setGeometry(m_pane->rect());
    }
    // The bar is placed even while hidden, so it is already in the right spot when it is shown
    // again.
    controls.setGeometry(0, height() - barHeight, width(), barHeight);
    controls.setVisible(m_controlsAreVisible);
    controls.raise();
    if (ui::player::PlayerGlassTray* tray = m_playback->trayIfMade()) {
        // Raising the tray and then the bar gives the order from bottom to top: page, tray, bar.
        tray->raise();
        controls.raise();
    }
    chartCoverMayHaveChanged();
}

// Gathers requests: however many calls come before the next scheduler turn, the cover is worked
// out once. The delay also lets a layout in progress finish before anything is measured.
void SongViewController::chartCoverMayHaveChanged() {
    if (m_coverUpdatePending) {
        return;
    }
    m_coverUpdatePending = true;
    m_services.scheduler.after(0, this, [this] {
        // Cleared before the update and not after it, so a change reported while the update runs
        // still schedules another pass.
        m_coverUpdatePending = false;
        updateChartCover();
    });
}

// A strip in the lower half of the page covers its bottom, else its top.
void SongViewController::updateChartCover() {
    if (!m_page) {
        return;
    }
    // The page's position is mapped to the screen's coordinates so that it can be intersected with
    // the strips' rectangle. Clipping to the page leaves out a strip, or the part of one, that
    // lies over something else.
    const QRect page(m_page->mapTo(this, QPoint(0, 0)), m_page->size());
    const QRect covered = m_strips->coveredRect() & page;
    if (covered.isEmpty()) {
        m_page->setCoveredBands(0, 0);
    } else if (covered.center().y() >= page.center().y()) {
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1. With a page from row 0 to 719 and a strip starting at row 620, the band
        // is 719 - 620 + 1 = 100 rows. It runs to the page's bottom even if the strip ends higher.
        m_page->setCoveredBands(0, page.bottom() - covered.top() + 1);
    } else {
        // The same count from the top: a strip covering rows 0 to 99 of a page that starts at 0
        // gives 99 - 0 + 1 = 100 rows.
        m_page->setCoveredBands(covered.bottom() - page.top() + 1, 0);
    }
}

// Chosen keys are looked up in the book by title and this name. Automatic playlists and lists that
// have no name to give therefore share one stored key per title, while a named playlist keeps its
// own.
QString SongViewController::playlistName() const {
    if (!m_source || m_isAutomaticPlaylist || !m_source->supports(library::ListOperation::Name)) {
        return {};
    }
    return m_source->name().value_or(QString());
}

bool SongViewController::isGenerating() const {
    return m_playback->isGenerating();
}

bool SongViewController::isPlayingOrPaused() const {
    return m_playback->isPlayingOrPaused();
}

void SongViewController::announceShown(const model::Song& song) {
    // A blank screen is not announced, so the last song viewed stays the last real one.
    if (!song.title.isEmpty()) {
        m_services.events.announceLastSongViewed(song);
    }
}

// Shows the song, or blanks the screen when there is none or it has no title. Returns false only
// when refused because the band is being generated; a song that is already on screen counts as
// shown.
bool SongViewController::displaySong(const std::optional<model::Song>& song) {
    if (isGenerating()) {
        return false;
    }
    // Choosing the shown song again leaves the playback and the tray as they are.
    if (song && !song->title.isEmpty() && song->isEqualToSong(m_song)) {
        return true;
    }
    if (m_paging->isSliding()) {
        // A song chosen while a page slides in wins over the slide's song.
        replacePage(m_page);
    }
    // The tray and the playback end while m_song is still the old song, because the playback's
    // host hands out m_song whenever it is asked.
    m_playback->hideTrayAndDeselect(true);
    stopPlayback();
    if (song && !song->title.isEmpty()) {
        announceShown(*song);
        m_strips->clearTitleForGeneratedBarArray();
        m_playback->resetGeneratorForNewSong();
        // Set before the lines below, since the key lookup, the key button and the player all read
        // m_song.
        m_song = *song;
        // The key comes before the song, so the page already has the right one by the time it is
        // given the new chart.
        m_page->setChosenKey(m_services.book.transposition(m_song.title, playlistName()));
        m_page->setSong(m_song);
        m_page->setIsVisible(true);
        m_strips->removeChordDiagrams();
        updateKeySignatureButton();
        m_playback->instantiatePlayer();
        // Emitted last, when the page, the label and the player agree on the new song. The screen
        // listens too, to take away a refusal message that was about the previous one.
        Q_EMIT songShown(m_song);
        return true;
    }
    m_song = model::Song();
    m_page->setSong(m_song);
    m_playback->clearControlsLabels();
    // The page may have been turned away and deleted within the 0.1 s, so the QPointer is checked
    // before it is used.
    m_services.scheduler.after(0.1, m_page, [page = QPointer(m_page)] {
        if (page) {
            page->redrawSongView();
        }
    });
    m_strips->removeChordDiagrams();
    updateKeySignatureButton();
    return true;
}

// Moves on when a song has left the list, but only if it is the one on screen, matched by title. A
// neighbour with the shown title counts as no neighbour: the next song is tried, then the previous
// one, and after that the screen goes blank.
void SongViewController::songToDisplay(const model::Song& removed) {
    if (!m_source || removed.title != m_song.title) {
        return;
    }
    std::optional<model::Song> candidate = m_source->nextSong(m_song);
    if (candidate->title == m_song.title) {
        candidate = m_source->previousSong(m_song);
        if (candidate->title == m_song.title) {
            candidate.reset();
        }
    }
    displaySong(candidate);
}

// Switching to another list stops the band and blanks the screen, so a caller has to show a song
// afterwards, as showSongFromList does. A null list, the current list, or a call while the band is
// generated changes nothing.
void SongViewController::setSongDataSource(library::SongsDataSource* source) {
    if (!source || source == m_source) {
        return;
    }
    if (isGenerating()) {
        return;
    }
    m_source = source;
    m_playback->hideTrayAndDeselect(true);
    stopPlayback();
    m_song = model::Song();
    m_page->setSong(m_song);
    m_strips->removeChordDiagrams();
}

bool SongViewController::showSongFromList(const model::Song& song, library::SongsDataSource* source,
                                          library::ListKind kind) {
    // One step, refused whole while the band is being generated: the list, its flags
    // and the song go together or not at all.
    if (isGenerating()) {
        showStatus(busyMessage());
        return false;
    }
    // Changing the list also clears m_song. The same song picked from another list is therefore
    // set up anew, with the key stored for that list, and not skipped by displaySong as already
    // shown.
    if (source && source != m_source) {
        setSongDataSource(source);
    }
    // The flags go before displaySong, because playlistName() reads the automatic one when the
    // song's stored key is looked up.
    m_isInPlaylist = kind.isInPlaylist;
    m_isAutomaticPlaylist = kind.isAutomaticPlaylist;
    displaySong(song);
    if (!m_showingWithoutHiding) {
        conditionallyHideControls();
    }
    return true;
}

bool SongViewController::showSongWithoutHiding(const model::Song& song,
                                               library::SongsDataSource* source) {
    // The flag is needed only during the call: showSongFromList decides about hiding before it
    // returns, and only the hiding itself is delayed.
    m_showingWithoutHiding = true;
    const bool shown = showSongFromList(song, source, {});
    m_showingWithoutHiding = false;
    return shown;
}

void SongViewController::songsLeaveList(const std::optional<model::Song>& song) {
    if (song) {
        songToDisplay(*song);
    } else {
        displaySong(std::nullopt);
    }
}

std::optional<model::Song> SongViewController::shownSong() const {
    if (isBlank()) {
        return std::nullopt;
    }
    return m_song;
}

// The screen's side of a song change when the page already holds the new song: the page gets the
// key and a redraw, but not the song. A caller must have given it the song first, and must have
// stopped the band if it was playing, as songEdited does.
void SongViewController::displayNewSongAfterSwipe(const model::Song& song) {
    m_song = song;
    m_strips->clearTitleForGeneratedBarArray();
    m_playback->resetGeneratorForNewSong();
    if (m_page) {
        m_page->setChosenKey(m_services.book.transposition(m_song.title, playlistName()));
        m_page->redrawSongView();
    }
    updateKeySignatureButton();
    m_playback->instantiatePlayer();
    Q_EMIT songShown(m_song);
}

void SongViewController::songEdited(const model::Song& song) {
    // The list is read again before anything else, so later page turns find the edited song and
    // its neighbours as they are now.
    if (m_source && m_source->supports(library::ListOperation::ReloadData)) {
        m_source->reloadData();
    }
    stopPlayback();
    // Read while m_song is still the song from before the edit, so it is the key stored under the
    // old title. The comparison below is with the edited song's own key, and the result is stored
    // under the new title.
    const std::optional<int> chosen = currentTranspositionNumber();
    if (chosen && *chosen == song.integerValueOfKeySignature()) {
        // The song's new key is the one it was played in: no transposition is left.
        m_services.book.setTransposition(song.title, playlistName(), *chosen, *chosen);
    }
    // The page has to get the song here, since the next call only redraws it.
    m_page->setSong(song);
    displayNewSongAfterSwipe(song);
}

void SongViewController::visualSettingsHaveChanged() {
    // Comes before the check for a blank screen: codes made under the old settings must not be
    // used for the next song either.
    m_codes->reset();
    if (isBlank()) {
        return;
    }
    stopPlayback();
    m_strips->loadPreferences();
    m_playback->hideTrayAndDeselect(true);
    m_playback->controls().updatedUI();
    refreshSongView();
    m_services.scheduler.after(0.05, this, [this] { refreshSongView(); });
}

void SongViewController::outsideDeletionPerformed() {
    displaySong(std::nullopt);
    // An erase resets the settings with the library: the strips and the control bar's
    // strip button read them again, or the strip switched on before stays on.
    m_strips->loadPreferences();
    m_playback->controls().updatedUI();
}

void SongViewController::showStatus(const QString& message) {
    platform::ProgressOverlay::of(this).showStatus(message);
}

// Keeps the text next to showing it, so that the songShown handler can tell a refusal from other
// messages and take away just that.
void SongViewController::showRefusal(const QString& message) {
    showStatus(message);
    m_refusalShown = message;
}

// Steps are signed: 1 is the next song, -1 the previous one. The result is false when the paging
// did not take the command.
bool SongViewController::nextSong() {
    return m_paging->command(1);
}

bool SongViewController::previousSong() {
    return m_paging->command(-1);
}

bool SongViewController::prepareForMenu(bool clearGeneratedBars) {
    // The menus know this choice as a button: Edit stands for clearing the generated bars, Help
    // for keeping them. That is why the chart settings button goes in as Help.
    return m_menus->prepareForMenu(clearGeneratedBars ? MenuButton::Edit : MenuButton::Help);
}

void SongViewController::helpButtonPressed() {
    // A false answer means no menu may open now, so the press ends here.
    if (!prepareForMenu(false)) {
        return;
    }
    auto* sheet = new platform::ActionSheet(text("__HELP__"), this);
    // The screens open on the next turn, after the sheet has gone.
    const auto later = [this](std::function<void()> open) {
        return [this, open = std::move(open)] { m_services.scheduler.after(0, this, open); };
    };
    using ui::player::ChordLibrary;
    sheet->addItem(text("__TUTORIALS__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT tutorialsRequested(); }));
    sheet->addItem(text("__HELP_AND_SUPPORT__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT helpAndSupportRequested(); }));
    sheet->addItem(text("__GUITAR_CHORD_LIBRARY__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT chordLibraryRequested(ChordLibrary::Guitar); }));
    sheet->addItem(text("__PIANO_CHORD_LIBRARY__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT chordLibraryRequested(ChordLibrary::Piano); }));
    sheet->addItem(text("__UKULELE_CHORD_LIBRARY__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT chordLibraryRequested(ChordLibrary::Ukulele); }));
    sheet->addItem(text("__CHORD_SCALES_LIBRARY__"), platform::ButtonStyle::Default, this,
                   later([this] { Q_EMIT chordLibraryRequested(ChordLibrary::ChordScales); }));
    sheet->addItem(text("__CANCEL__"), platform::ButtonStyle::Cancel);
    // Shown through the menus, so the help sheet is handled in the same place as theirs, anchored
    // to the help button.
    m_menus->showSheet(sheet, m_helpAction);
}

void SongViewController::visualSettingsButtonPressed() {
    if (!prepareForMenu(false)) {
        return;
    }
    Q_EMIT chartSettingsRequested();
}

void SongViewController::editButtonPressed() {
    // Sent before the menu opens, so a listener can act first. The share button does the same.
    Q_EMIT editMenuRequested();
    m_menus->editButtonPressed();
}

void SongViewController::shareButtonPressed() {
    Q_EMIT shareMenuRequested();
    m_menus->shareButtonPressed();
}

void SongViewController::fullScreenButtonPressed() {
    setFullScreen(!m_fullScreen);
}

void SongViewController::setFullScreen(bool on) {
    // The playback can ask for full screen when it is already on; the check keeps that from
    // redrawing the chart and announcing a change that did not happen.
    if (on == m_fullScreen) {
        return;
    }
    m_fullScreen = on;
    if (on) {
        m_playback->hideTrayAndDeselect(false);
    }
    // Leaving full screen always brings the bar back. Entering hides it unless a recording is
    // running, whose Stop button has to stay in reach.
    m_controlsAreVisible = !on || m_playback->isRecording();
    m_fullScreenAction->setText(text(on ? "song.exit_full_screen" : "song.full_screen"));
    // The layout comes before the redraw, so the chart is drawn for its new size.
    layoutParts();
    refreshSongView();
    Q_EMIT fullScreenChanged(on);
}

void SongViewController::refreshChartDiagrams() {
    // Without the reset the redraw would go on using codes made for the previous diagrams.
    m_codes->reset();
    refreshSongView();
}

SongView* SongViewController::songView() const {
    return m_page ? m_page->songView() : nullptr;
}

ui::player::PlayerControls* SongViewController::playerControls() const {
    return &m_playback->controls();
}

// Empty for a blank screen as well as when the book has no key stored for this song and playlist;
// callers then use the song's own key.
std::optional<int> SongViewController::currentTranspositionNumber() const {
    if (isBlank()) {
        return std::nullopt;
    }
    return m_services.book.transposition(m_song.title, playlistName());
}

QString SongViewController::transposedKeySignatureName() const {
    if (const std::optional<int> chosen = currentTranspositionNumber()) {
        // The second argument tells whether the song's own key ends in '-': true for "A-", false
        // for "A". The chosen key is thus named in the same kind as the original.
        return model::nameOfKeySignatureValue(*chosen, m_song.keySignature.endsWith(u'-'));
    }
    return m_song.keySignature;
}

// Sets the screen's title and the key label together. A song in C with no stored key shows "C";
// with a stored key named F it shows "•F", the dot marking a chosen key. A song without a key
// signature is treated like a blank one, and both texts are cleared.
void SongViewController::updateKeySignatureButton() {
    ui::player::PlayerControls& controls = m_playback->controls();
    if (m_song.title.isEmpty() || m_song.keySignature.isEmpty()) {
        setTitle(QString());
        controls.setTranspositionButtonLabel(QString());
        return;
    }
    setTitle(m_song.title);
    QString label = m_song.keySignature;
    if (const std::optional<int> chosen = currentTranspositionNumber()) {
        label = QStringLiteral("•") +
                model::nameOfKeySignatureValue(*chosen, m_song.keySignature.endsWith(u'-'));
    }
    controls.setTranspositionButtonLabel(label);
}

void SongViewController::redrawSongToNewKeySignatureValue(int key) {
    // The band stops first, as it is playing in the old key. This happens even when the new key
    // then turns out not to be storable.
    stopPlayback();
    // A key that cannot be stored is not shown: the song stays in its stored key.
    if (isBlank() || !m_services.book.canStoreChange()) {
        return;
    }
    // The store comes before all the updates below, because the key button and the page read the
    // key back from the book. The last argument is the song's own key, which lets the book see
    // when nothing is transposed any more.
    m_services.book.setTransposition(m_song.title, playlistName(), key,
                                     m_song.integerValueOfKeySignature());
    updateKeySignatureButton();
    m_playback->setPlayerTransposition();
    // The strips' bar list, like the chord codes reset on the next line, belongs to the old key
    // and has to be made again.
    m_strips->clearTitleForGeneratedBarArray();
    m_codes->reset();
    if (m_page) {
        // Uses the key as read back from the book, not the parameter, so the chart and the key
        // label follow the same source.
        m_page->setChosenKey(currentTranspositionNumber());
        m_page->redrawSongView();
    }
}

void SongViewController::stopPlayback() {
    m_playback->stopPlayback();
}

void SongViewController::closeAllPlayerSettingsControls() {
    m_playback->hideTrayAndDeselect(true);
}

void SongViewController::removeSwipeGestureRecognizer() {
    m_paging->takeAway();
}

void SongViewController::restoreSwipeGestureRecognizer() {
    m_paging->giveBack();
}

void SongViewController::showControls() {
    m_controlsAreVisible = true;
    // Layout first: the bar takes height from the page, and the chart is then redrawn at the size
    // it has left.
    layoutParts();
    refreshSongView();
}

void SongViewController::hideControls() {
    if (m_playback->trayIsVisible()) {
        // A first hide request closes the tray, a second one hides the controls.
        m_playback->hideTrayAndDeselect(true);
        return;
    }
    if (m_playback->isRecording()) {
        return;  // the take's Stop stays in reach
    }
    m_controlsAreVisible = false;
    layoutParts();
    refreshSongView();
}

void SongViewController::applicationStateChanged(Qt::ApplicationState state) {
    m_playback->applicationStateChanged(state);
}

void SongViewController::conditionallyHideControls() {
    if (m_services.defaults.boolForKey(keys::kDefaultIpadToFullScreen.name()) &&
        m_controlsAreVisible) {
        // The hiding goes through hideControls, which looks at the state 0.7 s later: a tray
        // opened meanwhile is closed in place of the bar, and a recording started meanwhile keeps
        // the bar up.
        m_services.scheduler.after(0.7, this, [this] { hideControls(); });
    }
}

void SongViewController::refreshSongView() {
    if (m_page) {
        m_page->refreshSongView();
    }
}

void SongViewController::updatePianoHandSelection() {
    m_playback->updatePianoHandSelection();
}

// The chart as the page's view holds it, including any bar marks put into it, so it can differ
// from the chart in m_song.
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
    // False means either that there are no strips or that they could not make the bars.
    return m_strips && m_strips->generateSongMeasuresArrayForChordDiagrams();
}

platform::ActionSheet* SongViewController::actionSheet() const {
    return m_menus->actionSheet();
}

}  // namespace ui::song
