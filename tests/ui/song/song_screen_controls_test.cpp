// The song screen's page turns and transport from every place they start: the chart
// (drag), the keyboard, the pedals, the control bar, the remote toggle and the chart's
// own selection button; the regeneration a changed setting asks for; the count-in panel.
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>

#include "audio/audio_notifications.h"
#include "model/chart_geometry.h"
#include "song_screen_fixture.h"
#include "support/no_sound_device.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/control_bar_button.h"
#include "ui/player/player_controls.h"
#include "ui/song/count_in_view.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_view.h"

namespace song_screen_test {
namespace {

using ui::song::PagingRefusal;
using ui::song::SongPaging;

enum class TurnSource { Drag, Key, Pedal, PedalBack };

class SongScreenControls : public SongScreenFixture {
protected:
    void SetUp() override {
        SongScreenFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        generated =
            std::make_unique<QSignalSpy>(&events, &ui::events::AppEvents::songBarsGenerated);
        started = std::make_unique<QSignalSpy>(&events, &ui::events::AppEvents::audioStarted);
        refusals = std::make_unique<QSignalSpy>(&screen->paging(), &SongPaging::refused);
        // The pedals of these tests listen: pedal input is on.
        defaults.setBool("AirTurnEnabled", true);
    }

    // A drag across the chart, `dx` points sideways.
    // As the window system gives it: to whatever lies at the point (an overlay over the
    // chart takes it), the keys to the window's focus.
    void dragChart(int dx) {
        QWidget* view = screen->songView();
        QWindow* window = view->window()->windowHandle();
        const QPoint from = view->mapTo(view->window(), QPoint(view->width() / 2, 80));
        const QPoint to = from + QPoint(dx, 4);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }
    void pressKey(Qt::Key key) {
        if (!QApplication::focusWidget() ||
            QApplication::focusWidget()->window() != screen->songView()->window()) {
            screen->songView()->setFocus();
        }
        QTest::keyClick(screen->songView()->window()->windowHandle(), key);
    }

    // Lets a started slide end; true when one was started.
    bool slideEnds() {
        const bool sliding = screen->paging().isSliding();
        clock.advance(SongPaging::kSlideMs + 50);
        return sliding && !screen->paging().isSliding();
    }

    // The turn towards the next song from each place a user starts one: a drag to the
    // left, the Right key while the pedals listen to other keys, and pedal 3's key with
    // its stored "NEXT".
    void turnToNext(TurnSource source) {
        switch (source) {
            case TurnSource::Drag:
                dragChart(-120);
                return;
            case TurnSource::Key:
                for (const char* pedal :
                     {"PEDAL_KEY_1", "PEDAL_KEY_2", "PEDAL_KEY_3", "PEDAL_KEY_4"}) {
                    defaults.setString(pedal, "F9");
                }
                pressKey(Qt::Key_Right);
                for (const char* pedal :
                     {"PEDAL_KEY_1", "PEDAL_KEY_2", "PEDAL_KEY_3", "PEDAL_KEY_4"}) {
                    defaults.removeObject(pedal);
                }
                return;
            case TurnSource::Pedal:
                defaults.setString("AIRTURN_PEDAL_3", "NEXT");
                pressKey(Qt::Key_Left);
                defaults.removeObject("AIRTURN_PEDAL_3");
                return;
            case TurnSource::PedalBack:
                turnBack();
                return;
        }
    }

    // Pedal 1's key (PgUp) with its stored "BACK": the turn towards the previous song.
    void turnBack() {
        defaults.setString("AIRTURN_PEDAL_1", "BACK");
        pressKey(Qt::Key_PageUp);
        defaults.removeObject("AIRTURN_PEDAL_1");
    }

    // Back to a quiet screen: the band stopped, paging given back.
    void quieten() {
        if (screen->playback().player() && player().isGenerating()) {
            clock.advance(100);
        }
        screen->stopPlayback();
        clock.advance(300);
        screen->restoreSwipeGestureRecognizer();
    }

    PagingRefusal lastRefusal() const {
        return refusals->isEmpty() ? PagingRefusal::None
                                   : refusals->constLast().at(0).value<PagingRefusal>();
    }

    std::unique_ptr<QSignalSpy> generated;
    std::unique_ptr<QSignalSpy> started;
    std::unique_ptr<QSignalSpy> refusals;
};

// What each state of the screen lets each source do.
// A refusal is about the song it was said over: the band paused, a pedal's turn is
// refused (a pause frees a swipe, not a pedal), then a swipe turns to the next song;
// the screen no longer says the refusal over the new one.
TEST_F(SongScreenControls, ARefusalSaidBeforeATurnLeavesWithTheSong) {
    open(1);
    const QString before = screen->song().title;
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    screen->playback().playButtonPressed();
    startSounding();
    screen->playback().playButtonPressed();
    ASSERT_TRUE(player().isPaused());
    turnToNext(TurnSource::Pedal);
    ASSERT_EQ(lastRefusal(), PagingRefusal::Paused);
    ASSERT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Status);
    const QString refusal = overlay.status();
    turnToNext(TurnSource::Drag);
    ASSERT_TRUE(slideEnds());
    ASSERT_NE(screen->song().title, before);
    clock.advance(ui::platform::ProgressOverlay::kFadeMs + 50);
    EXPECT_FALSE(overlay.isVisible() &&
                 overlay.mode() == ui::platform::ProgressOverlay::Mode::Status &&
                 overlay.status() == refusal)
        << "the refusal stays over " << screen->song().title.toStdString();
}

TEST_F(SongScreenControls, EveryWayOfTurningThePageKeepsItsRefusals) {
    enum class State {
        Idle,
        AtTheEnd,
        Generating,
        Playing,
        Paused,
        Stopped,
        Blank,
        TrayTookPaging
    };
    struct Case {
        const char* name;
        State state;
        TurnSource source;
        bool turns;
        PagingRefusal why;  // the refusal reported (None: none reported)
        const char* says;   // the words on screen (none: no words)
    };
    using R = PagingRefusal;
    using S = State;
    using T = TurnSource;
    // A pause frees a swipe, not a pedal: each refusal says what frees the turn asked.
    const char* const playing = "The band is playing: stop it (or pause it) to turn the page.";
    const char* const playingStop = "The band is playing: stop it to turn the page.";
    const char* const paused = "The band is paused: stop it to turn the page.";
    const char* const preparing = "The band is being prepared: choose the song again in a moment.";
    const Case cases[] = {
        {"drag, idle", S::Idle, T::Drag, true, R::None, nullptr},
        {"key, idle", S::Idle, T::Key, true, R::None, nullptr},
        {"pedal NEXT, idle", S::Idle, T::Pedal, true, R::None, nullptr},
        {"pedal BACK, idle", S::Idle, T::PedalBack, true, R::None, nullptr},
        {"drag, at the list's end", S::AtTheEnd, T::Drag, false, R::None, nullptr},
        {"key, at the list's end", S::AtTheEnd, T::Key, false, R::None, nullptr},
        {"pedal NEXT, at the list's end", S::AtTheEnd, T::Pedal, false, R::None, nullptr},
        {"pedal BACK, at the list's start", S::AtTheEnd, T::PedalBack, false, R::None, nullptr},
        // The activity text takes every input to the screen while the band is generated:
        // it is on screen, and says why nothing turns.
        {"drag, generating", S::Generating, T::Drag, false, R::None, nullptr},
        {"key, generating", S::Generating, T::Key, false, R::None, nullptr},
        {"pedal NEXT, generating", S::Generating, T::Pedal, false, R::None, nullptr},
        {"pedal BACK, generating", S::Generating, T::PedalBack, false, R::None, nullptr},
        {"drag, playing", S::Playing, T::Drag, false, R::Playing, playing},
        {"key, playing", S::Playing, T::Key, false, R::Playing, playing},
        {"pedal NEXT, playing", S::Playing, T::Pedal, false, R::Playing, playingStop},
        {"pedal BACK, playing", S::Playing, T::PedalBack, false, R::Playing, playingStop},
        // A swipe may turn while paused (and stops the band); a pedal may not.
        {"drag, paused", S::Paused, T::Drag, true, R::None, nullptr},
        {"key, paused", S::Paused, T::Key, true, R::None, nullptr},
        {"pedal NEXT, paused", S::Paused, T::Pedal, false, R::Paused, paused},
        {"pedal BACK, paused", S::Paused, T::PedalBack, false, R::Paused, paused},
        // Stopped with the bar's Stop after playing: every way turns again.
        {"drag, stopped", S::Stopped, T::Drag, true, R::None, nullptr},
        {"key, stopped", S::Stopped, T::Key, true, R::None, nullptr},
        {"pedal NEXT, stopped", S::Stopped, T::Pedal, true, R::None, nullptr},
        {"pedal BACK, stopped", S::Stopped, T::PedalBack, true, R::None, nullptr},
        {"drag, blank", S::Blank, T::Drag, false, R::Blank, nullptr},
        {"key, blank", S::Blank, T::Key, false, R::Blank, nullptr},
        {"pedal NEXT, blank", S::Blank, T::Pedal, false, R::Blank, nullptr},
        {"pedal BACK, blank", S::Blank, T::PedalBack, false, R::Blank, nullptr},
        // The tray takes the gestures away, not the pedals.
        {"drag, tray open", S::TrayTookPaging, T::Drag, false, R::TakenAway, nullptr},
        {"key, tray open", S::TrayTookPaging, T::Key, false, R::TakenAway, nullptr},
        {"pedal NEXT, tray open", S::TrayTookPaging, T::Pedal, true, R::None, nullptr},
        {"pedal BACK, tray open", S::TrayTookPaging, T::PedalBack, true, R::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quieten();
        const bool back = c.source == T::PedalBack;
        if (c.state == S::Blank) {
            ASSERT_TRUE(screen->displaySong(std::nullopt));
        } else if (c.state == S::AtTheEnd) {
            open(back ? 0 : 2);
        } else {
            open(1);
        }
        const QString before = screen->song().title;
        ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
        overlay.dismiss();
        clock.advance(ui::platform::ProgressOverlay::kFadeMs + 50);
        if (c.state == S::Generating || c.state == S::Playing || c.state == S::Paused ||
            c.state == S::Stopped) {
            screen->playback().playButtonPressed();
            ASSERT_TRUE(player().isGenerating());
            if (c.state != S::Generating) {
                startSounding();
                ASSERT_TRUE(player().isPlaying());
            }
            if (c.state == S::Paused) {
                screen->playback().playButtonPressed();
                ASSERT_TRUE(player().isPaused());
            }
            if (c.state == S::Stopped) {
                QTest::mouseClick(screen->playback().controls().stopButton(), Qt::LeftButton);
                ASSERT_FALSE(player().isPlaying());
                overlay.dismiss();
                clock.advance(ui::platform::ProgressOverlay::kFadeMs + 50);
            }
        }
        if (c.state == S::TrayTookPaging) {
            screen->removeSwipeGestureRecognizer();
        }
        refusals->clear();
        turnToNext(c.source);
        EXPECT_EQ(slideEnds(), c.turns);
        EXPECT_EQ(lastRefusal(), c.why);
        // A turn refused while the band plays or is paused says why; nothing else says
        // anything but the activity text of a band being prepared.
        const bool status =
            overlay.mode() == ui::platform::ProgressOverlay::Mode::Status && overlay.isVisible();
        if (c.says != nullptr) {
            EXPECT_TRUE(status);
            EXPECT_EQ(overlay.status().toStdString(), c.says);
        } else if (status) {
            EXPECT_EQ(overlay.status().toStdString(), preparing) << "said a refusal";
        }
        if (c.turns) {
            EXPECT_NE(screen->song().title, before);
            EXPECT_EQ(screen->songView()->song().title, screen->song().title);
            EXPECT_FALSE(screen->playback().player() && player().isPlaying())
                << "a turn stops the band";
        } else {
            EXPECT_EQ(screen->song().title, before);
            if (c.state == S::Playing || c.state == S::Paused) {
                EXPECT_TRUE(player().isPlaying()) << "a refused turn leaves the band as it was";
                EXPECT_EQ(player().isPaused(), c.state == S::Paused);
            }
        }
        screen->restoreSwipeGestureRecognizer();
    }
}

// Every turn to another song counts as viewing it, whatever started it (a drag, a paging
// key, a pedal), so that it enters Last Viewed; the song left comes before it.
TEST_F(SongScreenControls, EveryTurnAnnouncesTheSongItShows) {
    QSignalSpy viewed(&events, &ui::events::AppEvents::lastSongViewed);
    for (const TurnSource source : {TurnSource::Drag, TurnSource::Key, TurnSource::Pedal}) {
        SCOPED_TRACE(int(source));
        quieten();
        open(0);
        viewed.clear();
        turnToNext(source);
        ASSERT_TRUE(slideEnds());
        ASSERT_FALSE(viewed.isEmpty());
        EXPECT_EQ(viewed.constLast().at(0).value<model::Song>().title, "Bravo");
    }
}

// With pedal input off, as at first launch, the pedals' keys are plain paging keys: the
// commands stored for the pedals (Left "NEXT", Right "__PLAY__", PgDown "__STOP__") are
// not run, and no key plays or stops the band.
TEST_F(SongScreenControls, WhilePedalInputIsOffItsKeysOnlyTurnPages) {
    defaults.setBool("AirTurnEnabled", false);
    defaults.setString("AIRTURN_PEDAL_1", "BACK");
    defaults.setString("AIRTURN_PEDAL_2", "__STOP__");
    defaults.setString("AIRTURN_PEDAL_3", "NEXT");
    defaults.setString("AIRTURN_PEDAL_4", "__PLAY__");
    open(1);
    struct Case {
        Qt::Key key;
        const char* shown;
    };
    for (const Case& c : {Case{Qt::Key_Right, "Charlie"}, Case{Qt::Key_Left, "Bravo"},
                          Case{Qt::Key_PageUp, "Alpha"}, Case{Qt::Key_PageDown, "Bravo"}}) {
        SCOPED_TRACE(c.shown);
        QTest::keyClick(screen->songView(), c.key);
        EXPECT_TRUE(slideEnds());
        EXPECT_EQ(screen->song().title, c.shown);
        EXPECT_FALSE(screen->playback().player() &&
                     (player().isGenerating() || player().isPlaying()));
    }
    screen->playback().playButtonPressed();
    startSounding();
    ASSERT_TRUE(player().isPlaying());
    QTest::keyClick(screen->songView(), Qt::Key_PageDown);
    playFor(100);
    EXPECT_TRUE(player().isPlaying()) << "a plain key stops nothing";
    EXPECT_EQ(lastRefusal(), PagingRefusal::Playing);
}

// A short drag, a mostly vertical one and a drag to the right at the list's start turn
// nothing; a drag to the right from the second song turns back to the first.
TEST_F(SongScreenControls, OnlyAWideSidewaysDragTurnsAndItsDirectionDecides) {
    open(0);
    dragChart(-(SongPaging::kDragDistancePx - 10));
    EXPECT_FALSE(slideEnds());
    dragChart(120);  // towards the previous song of the first one
    EXPECT_FALSE(slideEnds());
    EXPECT_EQ(screen->song().title, "Alpha");
    dragChart(-120);
    EXPECT_TRUE(slideEnds());
    EXPECT_EQ(screen->song().title, "Bravo");
    dragChart(120);
    EXPECT_TRUE(slideEnds());
    EXPECT_EQ(screen->song().title, "Alpha");
}

// A page-turner key whose pedal has no command is a paging key again; given a command,
// the same key runs it.
TEST_F(SongScreenControls, APedalKeyWithoutACommandStillTurnsThePage) {
    open(0);
    QTest::keyClick(screen->songView(), Qt::Key_Right);  // pedal 4's key
    EXPECT_TRUE(slideEnds());
    EXPECT_EQ(screen->song().title, "Bravo");
    defaults.setString("AIRTURN_PEDAL_4", "__PLAY__");
    QTest::keyClick(screen->songView(), Qt::Key_Right);
    EXPECT_FALSE(slideEnds());
    EXPECT_TRUE(player().isGenerating());
    EXPECT_EQ(screen->song().title, "Bravo");
}

// A pedal given a key of its own (not a paging key) runs its command once the focus is
// in the screen, and the key is a plain key again once pedal input is off.
TEST_F(SongScreenControls, APedalOnAKeyOfItsOwnRunsItsCommand) {
    open(0);
    defaults.setString("PEDAL_KEY_3", "F9");
    defaults.setString("AIRTURN_PEDAL_3", "NEXT");
    pressKey(Qt::Key_F9);
    EXPECT_TRUE(slideEnds());
    EXPECT_EQ(screen->song().title, "Bravo");
    defaults.setBool("AirTurnEnabled", false);
    pressKey(Qt::Key_F9);
    EXPECT_FALSE(slideEnds());
    EXPECT_EQ(screen->song().title, "Bravo");
}

// Play, pause, resume and stop from each place that sends them reach the player once
// each: one generation and one start for a play, a pause that stays a pause, a resume
// that generates nothing, and a stop.
TEST_F(SongScreenControls, TransportFromEverySourceReachesThePlayerOnce) {
    struct Source {
        const char* name;
        std::function<void()> play;
        std::function<void()> stop;  // none: the source has no stop
    };
    ui::player::PlayerControls& bar = *screen->playerControls();
    defaults.setString("AIRTURN_PEDAL_4", "__PLAY__");
    defaults.setString("AIRTURN_PEDAL_2", "__STOP__");
    const Source sources[] = {
        {"control bar", [&] { bar.playButton()->click(); }, [&] { bar.stopButton()->click(); }},
        {"pedal keys", [&] { QTest::keyClick(screen->songView(), Qt::Key_Right); },
         [&] { QTest::keyClick(screen->songView(), Qt::Key_PageDown); }},
        {"remote toggle", [&] { center.post(audio::kTogglePlayNotification, nullptr, {}); }, {}},
        {"space bar", [&] { QTest::keyClick(screen->songView(), Qt::Key_Space); }, {}},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        quieten();
        open(0);
        generated->clear();
        started->clear();
        source.play();
        EXPECT_TRUE(player().isGenerating());
        startSounding();
        EXPECT_TRUE(player().isPlaying() && !player().isPaused());
        EXPECT_EQ(generated->size(), 1);
        EXPECT_EQ(started->size(), 1);
        source.play();
        EXPECT_TRUE(player().isPaused());
        playFor(300);
        EXPECT_TRUE(player().isPaused());
        source.play();
        playFor(300);
        EXPECT_TRUE(player().isPlaying() && !player().isPaused());
        EXPECT_EQ(generated->size(), 1) << "a resume generates nothing";
        if (source.stop) {
            source.stop();
            EXPECT_FALSE(player().isPlaying());
            playFor(300);
            EXPECT_FALSE(player().isPlaying());
            EXPECT_EQ(generated->size(), 1);
        }
    }
}

// Space is the play button's key, but a button reached with Tab keeps Space for itself, a
// pedal that sends Space keeps it while pedal input is on, and the play button names the
// key.
TEST_F(SongScreenControls, SpacePlaysUnlessAButtonOrAPedalTakesIt) {
    ui::player::PlayerControls& bar = *screen->playerControls();
    EXPECT_EQ(bar.playButton()->toolTip(), QStringLiteral("Play (Space)"));
    QSignalSpy plays(bar.playButton(), &QAbstractButton::clicked);
    QSignalSpy stops(bar.stopButton(), &QAbstractButton::clicked);
    open(0);

    QWindow* window = screen->window()->windowHandle();
    // A click gives the stop button the focus, after keys pressed before it: Space still
    // plays.
    QTest::keyClick(window, Qt::Key_Shift);
    QTest::mouseClick(bar.stopButton(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), bar.stopButton());
    stops.clear();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(plays.size(), 1) << "a button clicked last leaves Space to play";
    EXPECT_EQ(stops.size(), 0);
    quieten();
    // Tab away and back: the stop button, reached with the keys, takes Space.
    bar.stopButton()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), bar.stopButton());
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), bar.stopButton());
    stops.clear();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(plays.size(), 1);
    EXPECT_EQ(stops.size(), 1) << "a button reached with Tab takes Space";
    quieten();
    plays.clear();
    screen->songView()->setFocus();

    defaults.setString("PEDAL_KEY_1", "Space");
    defaults.setString("AIRTURN_PEDAL_1", "__STOP__");
    QTest::keyClick(screen->songView(), Qt::Key_Space);
    EXPECT_EQ(plays.size(), 0) << "the pedal's key runs the pedal's command";
    defaults.setBool("AirTurnEnabled", false);
    QTest::keyClick(screen->songView(), Qt::Key_Space);
    EXPECT_EQ(plays.size(), 1) << "with pedal input off Space is the play key";
    quieten();
}

// The chart's own transport: a held bar is selected; no swipe turns the page then, and
// the control bar's play plays from the selected bar (once: one generation), as the
// selection's own button does.
TEST_F(SongScreenControls, TheChartsSelectionPlaysFromItsBarAndHoldsThePage) {
    open(0);
    ui::song::SongView& view = *screen->songView();
    // Where the chart places a bar (from 1), as a tap finds it.
    const auto barCentre = [&view](int bar) {
        for (int y = 20; y < view.height(); y += 10) {
            for (int x = 5; x < view.width(); x += 5) {
                const auto tapped = model::tappedBarAtPoint(QPointF(x, y), QSizeF(view.size()),
                                                            view.song().chordProgression, 0);
                if (tapped && tapped->barNumber == bar) {
                    return QPoint(x + 20, y + 10);
                }
            }
        }
        return QPoint();
    };
    ASSERT_FALSE(barCentre(2).isNull());
    // A hold is timed on the screen's clock.
    QTest::mousePress(&view, Qt::LeftButton, {}, barCentre(2));
    clock.advance(400);
    ASSERT_TRUE(view.selectionMode());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, barCentre(2));
    ASSERT_TRUE(view.selectionMode());
    ASSERT_EQ(view.loopStartBar(), 2);
    ASSERT_EQ(view.loopEndBar(), 2);

    // A key while the bar is selected; then a drag, whose press also ends the selection.
    turnToNext(TurnSource::Key);
    EXPECT_FALSE(slideEnds());
    EXPECT_EQ(lastRefusal(), PagingRefusal::SelectingBars);
    ASSERT_TRUE(view.selectionMode());
    generated->clear();
    screen->playerControls()->playButton()->click();
    // The selection's request comes back 0.3 s later.
    clock.advance(299);
    EXPECT_TRUE(generated->isEmpty());
    clock.advance(1);
    ASSERT_TRUE(screen->playback().player() && player().isGenerating());
    startSounding();
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(generated->size(), 1);
    // From the selected bar: the band's first bar is bar 2.
    EXPECT_TRUE(player().playback().timer().plan().barMarks.front().text().contains(u"|MA-7"));
    EXPECT_FALSE(view.selectionMode());

    quieten();
    QTest::mousePress(&view, Qt::LeftButton, {}, barCentre(2));
    clock.advance(400);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, barCentre(2));
    ASSERT_TRUE(view.selectionMode());
    view.repaint();  // the selection's handles come with its drawing
    refusals->clear();
    // A drag straight onto the chart (the press goes to the chart, not to a handle).
    const auto send = [&view](QEvent::Type type, QPointF at) {
        QMouseEvent event(
            type, at, view.mapTo(view.window(), at), view.mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    const QPointF from(view.width() * 0.75, view.height() * 0.6);
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseButtonRelease, from - QPointF(120, 0));
    EXPECT_FALSE(slideEnds());
    EXPECT_EQ(lastRefusal(), PagingRefusal::SelectingBars);
    EXPECT_EQ(screen->song().title, "Alpha");
    EXPECT_FALSE(view.selectionMode()) << "the press ended the selection";
    send(QEvent::MouseButtonPress, from);
    send(QEvent::MouseButtonRelease, from - QPointF(120, 0));
    EXPECT_TRUE(slideEnds()) << "the next drag turns the page";
}

// A change of tempo, repeats or style while the band plays leaves the running band as it
// is and marks regeneration (the same value marks nothing); the next play press, from the
// control bar or the pedal, generates the band anew with the change. A key change stops
// the band, and the next play plays in the new key.
TEST_F(SongScreenControls, AChangedSettingRegeneratesOnTheNextPlay) {
    struct Change {
        const char* name;
        std::function<void()> same;
        std::function<void()> change;
        std::function<bool()> applied;
    };
    ui::player::PlayerControls& bar = *screen->playerControls();
    defaults.setString("AIRTURN_PEDAL_4", "__PLAY__");
    const auto plan = [this] { return player().playback().timer().plan(); };
    int target = 0;
    const QString kBossa = QStringLiteral("Jazz-Bossa Nova");
    const QString kSwing = QStringLiteral("Jazz-Up Tempo Swing");
    QString newStyle;
    const Change changes[] = {
        {"tempo", [&] { screen->playback().setPlayerTempo(player().tempo()); },
         [&] { screen->playback().setPlayerTempo(target = player().tempo() + 20); },
         [&] { return plan().tempo == target; }},
        {"repeats", [&] { screen->playback().setPlayerChoruses(player().choruses()); },
         [&] { screen->playback().setPlayerChoruses(target = player().choruses() + 1); },
         [&] { return plan().choruses == target; }},
        {"style", [&] { screen->playback().setPlayerStyle(player().style()); },
         [&] {
             screen->playback().setPlayerStyle(newStyle =
                                                   player().style() == kBossa ? kSwing : kBossa);
         },
         [&] { return player().style() == newStyle; }},
    };
    for (const bool byPedal : {false, true}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (byPedal ? ", pedal" : ", control bar"));
            quieten();
            open(byPedal ? 1 : 0);
            bar.playButton()->click();
            startSounding();
            ASSERT_TRUE(player().isPlaying());
            generated->clear();
            c.same();
            EXPECT_FALSE(bar.needsRegeneration());
            c.change();
            EXPECT_TRUE(bar.needsRegeneration());
            playFor(200);
            EXPECT_TRUE(player().isPlaying()) << "the running band keeps playing";
            EXPECT_EQ(generated->size(), 0);
            if (byPedal) {
                pressKey(Qt::Key_Right);
            } else {
                bar.playButton()->click();
            }
            startSounding();
            EXPECT_TRUE(player().isPlaying() && !player().isPaused());
            EXPECT_EQ(generated->size(), 1) << "generated anew";
            EXPECT_FALSE(bar.needsRegeneration());
            EXPECT_TRUE(c.applied());
        }
    }

    quieten();
    open(2);  // Bb
    bar.playButton()->click();
    startSounding();
    ASSERT_TRUE(player().isPlaying());
    screen->redrawSongToNewKeySignatureValue(0);  // to C
    EXPECT_FALSE(player().isPlaying()) << "a key change stops the band";
    generated->clear();
    bar.playButton()->click();
    startSounding();
    EXPECT_TRUE(player().isPlaying());
    EXPECT_EQ(generated->size(), 1);
    EXPECT_EQ(player().keySignatureDifference(), 2);
    ASSERT_TRUE(player().playingRequest().has_value());
    EXPECT_EQ(player().playingRequest()->keySignatureDiff, 2);
}

// A two-bar count-in: the activity text goes with the first count-in beat, the panel
// lights one more dot a beat, and goes 0.3 s after the last beat on the manual clock.
TEST_F(SongScreenControls, TheCountInPanelFollowsTheBeatsAndGoesAfterTheLast) {
    defaults.setInteger("COUNT_IN_BARS", 1);  // two bars
    open(0);
    ui::song::CountInView& panel = *screen->currentSongPageViewController()->countInView();
    QSignalSpy beats(&events, &ui::events::AppEvents::countInBeat);
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    screen->playerControls()->playButton()->click();
    EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Activity);
    EXPECT_FALSE(panel.isVisible());
    clock.advance(100);  // the generation

    QStringList shown;
    qint64 lastBeatAt = -1;
    for (int ms = 0; ms < 10'000 && lastBeatAt < 0; ms += 10) {
        playFor(10);
        if (panel.isVisible() && (shown.isEmpty() || shown.constLast() != panel.text())) {
            shown.append(panel.text());
            // The lit dots are filled, the others only ringed, in the window as a user
            // sees it (the glow's drawing once missed a widget placed inside a window).
            const QImage drawn = stack->grab().toImage().copy(
                QRect(panel.mapTo(stack.get(), QPoint(0, 0)), panel.size()));
            const QList<ui::song::CountInDot> dots =
                ui::song::countInDots(panel.width(), panel.height(), panel.text(), 8);
            const QColor background = drawn.pixelColor(12, panel.height() / 2);
            for (qsizetype d = 0; d < dots.size(); ++d) {
                const QPoint centre = dots[d].frame.center().toPoint();
                EXPECT_EQ(drawn.pixelColor(centre) != background, dots[d].on)
                    << panel.text().toStdString() << ", dot " << d;
            }
            EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Hidden)
                << "the activity text goes when the count-in starts";
        }
        if (!beats.isEmpty() && beats.constLast().at(0).toString().startsWith(u'*')) {
            lastBeatAt = clock.nowMs();
        }
    }
    ASSERT_GE(lastBeatAt, 0);
    EXPECT_EQ(shown, (QStringList{"1-1", "1-2", "1-3", "1-4", "2-1", "2-2", "2-3", "2-4"}));
    EXPECT_EQ(beats.constLast().at(1).toInt(), 8);
    clock.advance(290);
    EXPECT_TRUE(panel.isVisible()) << "0.29 s after the last beat";
    clock.advance(20);
    EXPECT_FALSE(panel.isVisible()) << "0.31 s after the last beat";
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_TRUE(player().isPlaying());
}

// Without a count-in the activity text goes when the sound starts.
TEST_F(SongScreenControls, TheActivityTextGoesWhenTheSoundStarts) {
    open(0);
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(screen);
    screen->playerControls()->playButton()->click();
    EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Activity);
    startSounding();
    ASSERT_EQ(started->size(), 1);
    EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Hidden);
}

// Without a sound device the start is refused. The screen says so once the refusal is
// known, from the play button and from a bar of the chart alike; before, the activity
// text flashed and went, and nothing told the user why the band was silent.
TEST_F(SongScreenControls, APlayWithoutASoundDeviceSaysWhy) {
    const test_support::NoSoundDevice noDevice;
    audio::AudioKitOptions options = audio_test::headlessKit();
    options.useDevice = true;
    audio::AudioKit deviceless(options);
    ASSERT_FALSE(deviceless.outputStatus().ok());
    foundation::NotificationCenter ownCenter;
    ui::events::AppEvents ownEvents{ownCenter};
    auto* alone = new ui::song::SongViewController(ui::song::SongScreenServices{
        *book, defaults, ownEvents, clock, scheduler, animator, [&] { return &deviceless; }});
    ui::platform::NavigationController aloneStack(alone);
    aloneStack.resize(900, 700);
    aloneStack.show();
    ASSERT_TRUE(alone->showSongFromList(song(0), &list, {}));
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(alone);
    const struct {
        const char* from;
        std::function<void()> press;
    } starts[] = {
        {"the play button", [&] { alone->playerControls()->playButton()->click(); }},
        {"a bar of the chart",
         [&] { alone->playback().playButtonPressed(ui::song::PlayRequest::fromBar(2)); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.from);
        start.press();
        clock.advance(100);  // the generation, then the refused start
        clock.advance(300);
        EXPECT_EQ(overlay.mode(), ui::platform::ProgressOverlay::Mode::Error);
        EXPECT_EQ(overlay.status(), "no audio output device");
        EXPECT_FALSE(alone->playback().player()->isPlaying());
        EXPECT_FALSE(alone->playback().player()->isGenerating());
        const auto* play = qobject_cast<const ui::player::ControlBarButton*>(
            alone->playerControls()->playButton());
        ASSERT_NE(play, nullptr);
        EXPECT_FALSE(play->isSelected()) << "the play button shows play, not pause";
        overlay.dismiss();
        clock.advance(ui::platform::ProgressOverlay::kFadeMs + 50);
    }
}

}  // namespace
}  // namespace song_screen_test
