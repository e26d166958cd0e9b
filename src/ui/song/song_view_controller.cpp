#include "ui/song/song_view_controller.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextEdit>

#include "audio/audio_kit.h"
#include "chart/chord_code_store.h"
#include "chords/stored_diagram_choice.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "foundation/settings_keys.h"
#include "library/song_book.h"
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
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/pedal_commands.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_player.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

namespace keys = foundation::settings;
using ui::player::TrayPage;

QString text(const char* key) {
    return foundation::tr(QString::fromLatin1(key));
}

// The control bar clears its button selection this long after the tray closes.
constexpr double kDeselectDelay = 0.1;

}  // namespace

// The screen as its menus see it.
class SongViewController::MenuHost final : public SongMenuHost {
public:
    explicit MenuHost(SongViewController& screen) : m_screen(screen) {}

    model::Song shownSong() const override { return m_screen.m_song; }
    library::SongsDataSource* songDataSource() const override { return m_screen.m_source; }
    bool isInPlaylist() const override { return m_screen.m_isInPlaylist; }
    bool isAutomaticPlaylist() const override { return m_screen.m_isAutomaticPlaylist; }
    QString playlistName() const override { return m_screen.playlistName(); }
    bool chordDiagramsDetailsAreShowing() const override {
        return m_screen.m_strips->chordDiagramsDetailsAreShowing();
    }
    ::player::Player* player() override { return m_screen.player(); }
    ::player::Player* instantiatePlayer() override {
        m_screen.instantiatePlayer();
        return m_screen.player();
    }
    std::optional<QByteArray> songAsPdf() override {
        if (m_screen.isBlank() || !m_screen.songView()) {
            return std::nullopt;
        }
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

// The screen as its strips' coordinator sees it.
class SongViewController::StripsHost final : public ChordStripsHost {
public:
    explicit StripsHost(SongViewController& screen) : m_screen(screen) {}

    chords::StripScreen stripScreen() const override {
        chords::StripScreen s;
        s.width = m_screen.width();
        s.height = m_screen.height();
        s.controlsVisible = m_screen.m_controlsAreVisible;
        if (m_screen.m_controls != nullptr && m_screen.m_controlsAreVisible) {
            s.controlsHeight =
                std::max(0, m_screen.height() - m_screen.m_controls->geometry().top());
        }
        s.landscape = m_screen.width() > m_screen.height();
        return s;
    }
    bool trayIsVisible() const override { return m_screen.trayIsVisible(); }
    QString songTitle() const override { return m_screen.m_song.title; }
    QString transposedKeySignatureName() const override {
        return m_screen.transposedKeySignatureName();
    }
    SongView* songView() const override { return m_screen.songView(); }
    SongPlayer* songPlayer() const override { return m_screen.m_player.get(); }

private:
    SongViewController& m_screen;
};

SongViewController::SongViewController(SongScreenServices services, QWidget* parent)
    : Screen(parent),
      m_services(std::move(services)),
      m_playerServices{m_services.defaults,     m_services.events,
                       m_services.scheduler,    m_services.animator,
                       styles::builtinStyles(), m_services.audio ? m_services.audio() : nullptr} {
    setAccessibleName(text("song.screen"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, kit::toQColor(kit::StyleKitIOS::backgroundDarkColor()));
    setPalette(dark);

    // The diagram modes' codes, made in the background with the user's chosen diagrams.
    m_codes = std::make_shared<chart::ChordCodeStore>(
        styles::chartCodeGenerator(::chords::storedDiagramChoice(m_services.book)));
    m_paging = std::make_unique<SongPaging>(*this);
    m_stripsHost = std::make_unique<StripsHost>(*this);
    m_strips = std::make_unique<ChordStripsCoordinator>(*m_stripsHost, *this, m_services.book,
                                                        m_services.defaults, m_services.events,
                                                        m_services.animator);
    connect(m_strips.get(), &ChordStripsCoordinator::playbackToggleRequested, this,
            &SongViewController::togglePlayback);
    connect(m_strips.get(), &ChordStripsCoordinator::chartDiagramsChanged, this,
            &SongViewController::refreshChartDiagrams);

    m_pane = new QWidget(this);
    m_page = makePage(model::Song(), true).release();
    m_page->setParent(m_pane);
    m_paging->watch(*m_page);

    m_controls = new ui::player::PlayerControls(*this, m_playerServices, this);
    using Bar = ui::player::PlayerControls;
    connect(m_controls, &Bar::playPressed, this,
            [this] { playButtonPressed(PlayRequest::transport()); });
    connect(m_controls, &Bar::stopPressed, this, &SongViewController::stopPlayback);
    connect(m_controls, &Bar::settingTouchedDown, this,
            &SongViewController::playerControlsButtonTouchDown);
    connect(m_controls, &Bar::settingTouchedUp, this,
            &SongViewController::playerControlsButtonTouchUp);
    connect(m_controls, &Bar::settingTapped, this,
            &SongViewController::playerControlsButtonPressed);
    connect(m_controls, &Bar::hideControlsRequested, this, &SongViewController::hideControls);
    // Space, the desktop's play key, named in the button's tooltip (and so its
    // accessible description).
    m_controls->playButton()->setToolTip(QStringLiteral("%1 (%2)").arg(
        text("__PLAY_PAUSE__"), QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)));

    setupNavBarButtons();
    setupMenus();
    connectEvents();
    qApp->installEventFilter(this);
    layoutParts();
}

SongViewController::~SongViewController() {
    qApp->removeEventFilter(this);
    // The strips and the player go before the bridge and the book they read.
    m_strips.reset();
    m_player.reset();
    // A generation still running reads the book, which may go right after the screen.
    if (m_codes->isGenerating()) {
        foundation::waitForBackgroundWork();
    }
}

QString SongViewController::busyMessage() {
    return text("song.busy_generating");
}

std::unique_ptr<SongPageViewController> SongViewController::makePage(const model::Song& song,
                                                                     bool visible) {
    PageContext context{m_services.defaults, m_services.events.center(), m_services.scheduler,
                        m_codes, this};
    auto page = std::make_unique<SongPageViewController>(context, song, visible);
    page->setAccessibleName(text("song.chart"));
    page->songView()->setAccessibleName(text("song.chart"));
    if (!song.title.isEmpty()) {
        page->setChosenKey(m_services.book.transposition(song.title, playlistName()));
    }
    connect(page.get(), &SongPageViewController::countInStarted, this,
            [this] { dismissActivityOverlay(); });
    // What the page's chart view asks of the screen.
    SongView* view = page->songView();
    connect(view, &SongView::practiceModeSeen, this, &SongViewController::setIsInPracticeMode);
    connect(view, &SongView::chordsSideChosen, m_strips.get(),
            &ChordStripsCoordinator::setDrawChordsAtBottom);
    connect(view, &SongView::stopRequested, this, &SongViewController::stopPlayback);
    connect(view, &SongView::heldBarNotFound, this, &SongViewController::heldBarNotFound);
    connect(view, &SongView::diagramBarsFailed, this, &SongViewController::chordDiagramBarsFailed);
    connect(view, &SongView::pagingTakenAway, this,
            &SongViewController::removeSwipeGestureRecognizer);
    connect(view, &SongView::pagingGivenBack, this,
            &SongViewController::restoreSwipeGestureRecognizer);
    connect(view, &SongView::playRequested, this, &SongViewController::playButtonPressed);
    connect(view, &SongView::controlsToggleRequested, this, [this] {
        if (m_controlsAreVisible) {
            hideControls();
        } else {
            showControls();
        }
    });
    return page;
}

void SongViewController::replacePage(SongPageViewController* page) {
    if (page == m_page) {
        return;
    }
    SongPageViewController* old = m_page;
    m_page = page;
    m_page->setParent(m_pane);
    m_page->setGeometry(m_pane->rect());
    m_page->show();
    m_paging->watch(*m_page);
    if (old) {
        old->hide();
        old->deleteLater();
    }
}

void SongViewController::setupNavBarButtons() {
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
    connect(menus, &SongMenus::playRequested, this, &SongViewController::playButtonPressed);
    connect(menus, &SongMenus::nextSongRequested, this, [this] { (void)nextSong(); });
    connect(menus, &SongMenus::previousSongRequested, this, [this] { (void)previousSong(); });
    connect(menus, &SongMenus::blankChartRequested, this,
            [this] { (void)displaySong(std::nullopt); });
    connect(menus, &SongMenus::stripBarsForgotten, m_strips.get(),
            &ChordStripsCoordinator::clearTitleForGeneratedBarArray);
    connect(menus, &SongMenus::trayCloseRequested, this, [this] { hideTrayAndDeselect(true); });
    connect(menus, &SongMenus::stripsDismissed, m_strips.get(),
            &ChordStripsCoordinator::removeChordDiagrams);
}

void SongViewController::connectEvents() {
    events::AppEvents& events = m_services.events;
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
    connect(&events, &events::AppEvents::playerHidden, this, [this] { dismissActivityOverlay(); });
    connect(&events, &events::AppEvents::songEdited, this,
            [this](const model::Song& song) { songEdited(song); });
    connect(&events, &events::AppEvents::newSongFinishedEditing, this,
            [this](const model::Song& song) { songEdited(song); });
    connect(&events, &events::AppEvents::visualSettingsChanged, this,
            [this] { visualSettingsHaveChanged(); });
    connect(&events, &events::AppEvents::outsideDeletionPerformed, this,
            [this] { outsideDeletionPerformed(); });
    connect(&events, &events::AppEvents::cameToForeground, this, [this] {
        if (m_page) {
            m_page->redrawSongView();
        }
    });
    // The view's own selection marks come back as its marked chart.
    connect(m_page->songView(), &SongView::markedChartChanged, this, [this](const QString& marked) {
        if (m_page) {
            m_page->displayBarMark(marked, false);
        }
    });
}

void SongViewController::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    layoutParts();
}

void SongViewController::layoutParts() {
    const int barHeight = m_controls->sizeHint().height();
    const int paneHeight = m_controlsAreVisible ? height() - barHeight : height();
    m_pane->setGeometry(0, 0, width(), std::max(0, paneHeight));
    if (m_page && !m_paging->isSliding()) {
        m_page->setGeometry(m_pane->rect());
    }
    m_controls->setGeometry(0, height() - barHeight, width(), barHeight);
    m_controls->setVisible(m_controlsAreVisible);
    m_controls->raise();
    if (m_tray) {
        m_tray->raise();
        m_controls->raise();
    }
}

QString SongViewController::playlistName() const {
    if (!m_source || m_isAutomaticPlaylist || !m_source->supports(library::ListOperation::Name)) {
        return {};
    }
    return m_source->name().value_or(QString());
}

bool SongViewController::isGenerating() const {
    return m_player && m_player->player().isGenerating();
}

bool SongViewController::isPlayingOrPaused() const {
    return m_player && m_player->player().isPlaying();
}

void SongViewController::announceShown(const model::Song& song) {
    if (!song.title.isEmpty()) {
        m_services.events.announceLastSongViewed(song);
    }
}

void SongViewController::hideTrayAndDeselect(bool animated) {
    if (m_tray && m_tray->trayIsVisible()) {
        m_tray->setVisibleFromView(false, m_controls, animated);
        m_controls->deselectAllButtonsAfterDelay(kDeselectDelay);
    }
}

bool SongViewController::displaySong(const std::optional<model::Song>& song) {
    if (isGenerating()) {
        return false;
    }
    if (song && !song->title.isEmpty() && song->isEqualToSong(m_song)) {
        return true;
    }
    if (m_paging->isSliding()) {
        // A song chosen while a page slides in wins over the slide's song.
        replacePage(m_page);
    }
    hideTrayAndDeselect(true);
    stopPlayback();
    if (song && !song->title.isEmpty()) {
        announceShown(*song);
        m_strips->clearTitleForGeneratedBarArray();
        if (m_player) {
            m_player->resetGeneratorForNewSong();
        }
        m_song = *song;
        m_page->setChosenKey(m_services.book.transposition(m_song.title, playlistName()));
        m_page->setSong(m_song);
        m_page->setIsVisible(true);
        m_strips->removeChordDiagrams();
        updateKeySignatureButton();
        instantiatePlayer();
        Q_EMIT songShown(m_song);
        return true;
    }
    m_song = model::Song();
    m_page->setSong(m_song);
    m_services.scheduler.after(0.1, m_page, [page = QPointer(m_page)] {
        if (page) {
            page->redrawSongView();
        }
    });
    m_strips->removeChordDiagrams();
    updateKeySignatureButton();
    return true;
}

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

void SongViewController::setSongDataSource(library::SongsDataSource* source) {
    if (!source || source == m_source) {
        return;
    }
    if (isGenerating()) {
        return;
    }
    m_source = source;
    hideTrayAndDeselect(true);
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
    if (source && source != m_source) {
        setSongDataSource(source);
    }
    m_isInPlaylist = kind.isInPlaylist;
    m_isAutomaticPlaylist = kind.isAutomaticPlaylist;
    displaySong(song);
    conditionallyHideControls();
    return true;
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

void SongViewController::displayNewSongAfterSwipe(const model::Song& song) {
    m_song = song;
    m_strips->clearTitleForGeneratedBarArray();
    if (m_player) {
        m_player->resetGeneratorForNewSong();
    }
    if (m_page) {
        m_page->setChosenKey(m_services.book.transposition(m_song.title, playlistName()));
        m_page->redrawSongView();
    }
    updateKeySignatureButton();
    instantiatePlayer();
    Q_EMIT songShown(m_song);
}

void SongViewController::songEdited(const model::Song& song) {
    if (m_source && m_source->supports(library::ListOperation::ReloadData)) {
        m_source->reloadData();
    }
    stopPlayback();
    const std::optional<int> chosen = currentTranspositionNumber();
    if (chosen && *chosen == song.integerValueOfKeySignature()) {
        // The song's new key is the one it was played in: no transposition is left.
        m_services.book.setTransposition(song.title, playlistName(), *chosen, *chosen);
    }
    m_page->setSong(song);
    displayNewSongAfterSwipe(song);
}

void SongViewController::visualSettingsHaveChanged() {
    m_codes->reset();
    if (isBlank()) {
        return;
    }
    stopPlayback();
    m_strips->loadPreferences();
    hideTrayAndDeselect(true);
    m_controls->updatedUI();
    refreshSongView();
    m_services.scheduler.after(0.05, this, [this] { refreshSongView(); });
}

void SongViewController::outsideDeletionPerformed() {
    displaySong(std::nullopt);
}

void SongViewController::showStatus(const QString& message) {
    platform::ProgressOverlay::of(this).showStatus(message);
}

bool SongViewController::nextSong() {
    return m_paging->command(1);
}

bool SongViewController::previousSong() {
    return m_paging->command(-1);
}

bool SongViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_focusByKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (widget && (widget == this || isAncestorOf(widget)) &&
            handleKey(key->key(), key->modifiers())) {
            return true;
        }
        // Space plays from anywhere in the window (the lists beside the chart included)
        // while the chart shows, as on a desktop player.
        if (widget && widget->window() == window() && isVisible() && spaceIsFree(*widget) &&
            playPauseKey(key->key(), key->modifiers())) {
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

bool SongViewController::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key)));
    // While pedal input is on, a pedal's key runs the pedal's command; a pedal without one
    // leaves the key to paging. While it is off the keys are plain keys.
    const bool pedalsOn = m_services.defaults.boolForKey(keys::kAirTurnEnabled.name());
    if (const std::optional<int> pedal =
            pedalsOn ? pedalForKey(m_services.defaults, pressed) : std::nullopt;
        pedal && storedPedalCommand(m_services.defaults, *pedal)) {
        airTurnEvent(*pedal);
        return true;
    }
    if (const std::optional<int> direction = pagingDirectionForKey(key, modifiers)) {
        m_paging->swipe(*direction);
        return true;
    }
    return false;
}

bool SongViewController::spaceIsFree(const QWidget& focused) const {
    // A text field keeps Space for typing, a button reached with Tab for pressing it (a
    // button merely clicked last does not: Space then plays, as a user expects).
    if (qobject_cast<const QAbstractButton*>(&focused)) {
        return !m_focusByKeyboard;
    }
    return !qobject_cast<const QLineEdit*>(&focused) && !qobject_cast<const QTextEdit*>(&focused) &&
           !qobject_cast<const QPlainTextEdit*>(&focused) &&
           !qobject_cast<const QAbstractSpinBox*>(&focused) &&
           !qobject_cast<const QComboBox*>(&focused);
}

bool SongViewController::playPauseKey(int key, Qt::KeyboardModifiers modifiers) {
    // Space is the desktop's play and pause: the control bar's play button, pressed.
    if (key != Qt::Key_Space || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return false;
    }
    // A pedal that sends Space keeps it while pedal input is on.
    if (m_services.defaults.boolForKey(keys::kAirTurnEnabled.name()) &&
        pedalForKey(m_services.defaults, QKeySequence(Qt::Key_Space))) {
        return false;
    }
    m_controls->playButton()->click();
    return true;
}

void SongViewController::airTurnEvent(int pedal) {
    // A screen over the song screen (a sheet, a menu) keeps the pedals for itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return;
    }
    runPedalCommand(pedal);
}

bool SongViewController::runPedalCommand(int pedal) {
    const std::optional<PedalCommand> command = storedPedalCommand(m_services.defaults, pedal);
    if (!command) {
        return false;
    }
    switch (*command) {
        case PedalCommand::PreviousSong:
            executeAirTurnCommand(QStringLiteral("BACK"));
            break;
        case PedalCommand::NextSong:
            executeAirTurnCommand(QStringLiteral("NEXT"));
            break;
        case PedalCommand::PlayPause:
            executeAirTurnCommand(QStringLiteral("__PLAY__"));
            break;
        case PedalCommand::Stop:
            executeAirTurnCommand(QStringLiteral("__STOP__"));
            break;
    }
    return true;
}

void SongViewController::executeAirTurnCommand(const QString& command) {
    const std::optional<PedalCommand> what = pedalCommandFor(command);
    if (!what) {
        return;
    }
    switch (*what) {
        case PedalCommand::PreviousSong:
            if (!isPlayingOrPaused()) {
                previousSong();
            }
            return;
        case PedalCommand::NextSong:
            if (!isPlayingOrPaused()) {
                nextSong();
            }
            return;
        case PedalCommand::PlayPause: {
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
                m_controls->setPlaying();
                return;
            }
            // Pauses or resumes; a sound made from older settings is made again.
            p.play();
            if (p.isPaused()) {
                m_controls->setPaused();
            } else {
                m_controls->setPlaying();
            }
            return;
        }
        case PedalCommand::Stop:
            if (m_player) {
                m_player->player().stop();
            }
            m_controls->setStopped();
            return;
    }
}

bool SongViewController::prepareForMenu(bool clearGeneratedBars) {
    return m_menus->prepareForMenu(clearGeneratedBars ? MenuButton::Edit : MenuButton::Help);
}

void SongViewController::helpButtonPressed() {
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
    m_menus->showSheet(sheet, m_helpAction);
}

void SongViewController::visualSettingsButtonPressed() {
    if (!prepareForMenu(false)) {
        return;
    }
    Q_EMIT chartSettingsRequested();
}

void SongViewController::editButtonPressed() {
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
    if (on == m_fullScreen) {
        return;
    }
    m_fullScreen = on;
    if (on) {
        hideTrayAndDeselect(false);
    }
    m_controlsAreVisible = !on;
    m_fullScreenAction->setText(text(on ? "song.exit_full_screen" : "song.full_screen"));
    layoutParts();
    refreshSongView();
    Q_EMIT fullScreenChanged(on);
}

void SongViewController::refreshChartDiagrams() {
    m_codes->reset();
    refreshSongView();
}

}  // namespace ui::song
