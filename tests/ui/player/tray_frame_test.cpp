#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <vector>

#include "tray_fixture.h"
#include "ui/platform/animator.h"
#include "ui/player/control_bar_button.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/transposition_staff_view.h"
#include "ui/player/tray_chord_page.h"
#include "ui/player/tray_key_page.h"
#include "ui/player/tray_mixer_page.h"

namespace ui::player {
namespace {

using testing::TrayFixture;

struct TrayFrame : TrayFixture {};

TEST_F(TrayFrame, ShowingSlidesUpAboveTheBarInAFifteenthOfASecondAndHidingBack) {
    tray->configureAs(TrayPage::Tempo, false);
    tray->setVisibleFromView(true, bar, true);
    EXPECT_EQ(world.host.diagramRemovals, 1) << "the strips never show with the tray";
    EXPECT_EQ(tray->y(), bar->y());
    EXPECT_FALSE(tray->trayIsVisible());
    world.advance(150);
    EXPECT_TRUE(tray->trayIsVisible());
    EXPECT_EQ(tray->y(), bar->y() - PlayerGlassTray::kHeight);
    EXPECT_EQ(tray->x(), (768 - PlayerGlassTray::kWidth) / 2);
    tray->setVisibleFromView(false, bar, true);
    world.advance(150);
    EXPECT_FALSE(tray->trayIsVisible());
    EXPECT_FALSE(tray->isVisible());
    EXPECT_TRUE(tray->shownComponents().isEmpty());
}

TEST_F(TrayFrame, AFastSettingOnlyForTempoRepeatsAndKey) {
    open(TrayPage::Tempo);
    for (TrayPage page : {TrayPage::Style, TrayPage::Mixer, TrayPage::Practice,
                          TrayPage::ChordDiagrams, TrayPage::CountInAndClick}) {
        tray->configureAs(page, true);
        EXPECT_EQ(tray->currentConfiguration(), TrayPage::Tempo);
        EXPECT_FALSE(tray->fastSetting());
        EXPECT_FALSE(tray->isAnimatingConfiguration());
    }
}

TEST_F(TrayFrame, TheFastTempoPageShowsTheValueAndTheHintOnly) {
    tray->configureAs(TrayPage::Tempo, true);
    tray->setVisibleFromView(true, bar, true);
    world.advance(300);
    EXPECT_TRUE(shows(tray->titleLabel()));
    EXPECT_TRUE(shows(tray->glassIcon()));
    EXPECT_TRUE(shows(tray->mainBigTextLabel()));
    EXPECT_TRUE(shows(tray->secondaryTextLabel()));
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->secondaryTextLabel()), 1.0);
    for (QWidget* absent :
         {static_cast<QWidget*>(tray->glassSlider()), static_cast<QWidget*>(tray->plusButton()),
          static_cast<QWidget*>(tray->minusButton()),
          static_cast<QWidget*>(tray->clickSettingsButton())}) {
        EXPECT_FALSE(shows(absent));
    }
    tray->configureAs(TrayPage::Transposition, true);
    world.advance(300);
    EXPECT_TRUE(shows(tray->glassSlider()));
    EXPECT_TRUE(tray->glassSlider()->textOnly());
    EXPECT_FALSE(shows(tray->plusButton()));
}

// The hint line is drawn in the glass, not across its rim: the tray is 5 points wider
// than the glass on each side, and the rim's glow reaches 2 more.
TEST_F(TrayFrame, EveryHintLineFitsInsideTheGlass) {
    screen.show();
    constexpr double kInsideRim = 8;
    const std::pair<TrayPage, bool> pages[] = {
        {TrayPage::Tempo, false},        {TrayPage::Tempo, true},  {TrayPage::Repeats, true},
        {TrayPage::Transposition, true}, {TrayPage::Mixer, false},
    };
    for (const auto& [page, fast] : pages) {
        SCOPED_TRACE(static_cast<int>(page) * 10 + (fast ? 1 : 0));
        tray->configureAs(page, fast);
        tray->setVisibleFromView(true, bar, true);
        world.advance(400);
        QLabel* hint = tray->secondaryTextLabel();
        ASSERT_TRUE(tray->isOnPage(*hint));
        ASSERT_FALSE(hint->text().isEmpty());
        hint->grab();  // the font it is drawn with is settled by drawing it
        const QFontMetricsF metrics(hint->font());
        const double width = metrics.horizontalAdvance(hint->text());
        const double centre = hint->geometry().center().x() + 0.5;
        EXPECT_GE(centre - width / 2, kInsideRim) << hint->text().toStdString();
        EXPECT_LE(centre + width / 2, PlayerGlassTray::kWidth - kInsideRim);
        EXPECT_LE(width, hint->contentsRect().width()) << "cut by its own frame";
        EXPECT_LE(metrics.height(), hint->height());
        tray->setVisibleFromView(false, bar, true);
        world.advance(300);
    }
}

// The mixer's hint is drawn smaller to fit the glass; a later page's hint is drawn at
// the tray's own size again, not at the mixer's, also after the tray shrank to a room
// lower than itself and grew back.
TEST_F(TrayFrame, AHintAfterTheMixersShrunkOneHasItsOwnSizeAgain) {
    screen.show();
    const auto drawnHintSize = [this](TrayPage page, bool fast) {
        tray->configureAs(page, fast);
        tray->setVisibleFromView(true, bar, true);
        world.advance(400);
        QLabel* hint = tray->secondaryTextLabel();
        hint->grab();
        const int size = QFontInfo(hint->font()).pixelSize();
        tray->setVisibleFromView(false, bar, true);
        world.advance(300);
        return size;
    };
    const int own = drawnHintSize(TrayPage::Tempo, true);
    ASSERT_LT(drawnHintSize(TrayPage::Mixer, false), own) << "the mixer's hint is shrunk";
    EXPECT_EQ(drawnHintSize(TrayPage::Tempo, true), own);
    bar->move(0, PlayerGlassTray::kHeight / 2);
    const int half = drawnHintSize(TrayPage::Tempo, true);
    EXPECT_LT(half, own);
    ASSERT_LT(drawnHintSize(TrayPage::Mixer, false), half);
    EXPECT_EQ(drawnHintSize(TrayPage::Tempo, true), half);
    bar->move(0, 640 - bar->height());
    EXPECT_EQ(drawnHintSize(TrayPage::Tempo, true), own);
}

// Where a picture is drawn (pixels of some opacity), as parts of its width and height.
QRectF drawnPart(const QImage& picture) {
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 60) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    return {double(drawn.x()) / picture.width(), double(drawn.y()) / picture.height(),
            double(drawn.width()) / picture.width(), double(drawn.height()) / picture.height()};
}

// The tray shrunk to half its size draws its round buttons and the page's icon as the
// full-size ones made smaller, not cut off or drawn at the full size inside smaller
// boxes: the drawing takes the same part of its box at half the room as at the full.
TEST_F(TrayFrame, AShrunkTrayDrawsItsButtonsAndIconShrunkAlike) {
    screen.show();
    const auto drawnParts = [this] {
        open(TrayPage::Tempo);
        std::vector<QRectF> parts;
        for (QWidget* drawn : {static_cast<QWidget*>(tray->glassIcon()),
                               static_cast<QWidget*>(tray->clickSettingsButton()),
                               static_cast<QWidget*>(tray->minusButton()),
                               static_cast<QWidget*>(tray->plusButton())}) {
            parts.push_back(
                drawnPart(drawn->grab().toImage().convertToFormat(QImage::Format_ARGB32)));
        }
        tray->setVisibleFromView(false, bar, false);
        return parts;
    };
    const std::vector<QRectF> full = drawnParts();
    bar->move(0, PlayerGlassTray::kHeight / 2);
    const std::vector<QRectF> half = drawnParts();
    ASSERT_DOUBLE_EQ(tray->scale(), 0.5);
    const char* names[] = {"icon", "count-in", "minus", "plus"};
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_FALSE(full[i].isEmpty());
        for (const auto& [at, was] : {std::pair{half[i].left(), full[i].left()},
                                      {half[i].top(), full[i].top()},
                                      {half[i].right(), full[i].right()},
                                      {half[i].bottom(), full[i].bottom()}}) {
            EXPECT_NEAR(at, was, 0.05)
                << "drawn in " << half[i].x() << "," << half[i].y() << " " << half[i].width() << "x"
                << half[i].height() << " of its box, " << full[i].x() << "," << full[i].y() << " "
                << full[i].width() << "x" << full[i].height() << " at the full size";
        }
    }
}

TEST_F(TrayFrame, ASwitchFadesTheOldPageOutBeforeTheNewOneIsBuiltAndTheLastWins) {
    open(TrayPage::Tempo);
    tray->configureAs(TrayPage::Repeats, false);
    EXPECT_TRUE(tray->isAnimatingConfiguration());
    world.advance(60);
    tray->configureAs(TrayPage::Mixer, false);
    world.advance(50);
    EXPECT_TRUE(shows(tray->plusButton())) << "nothing built before the fade-out ends";
    EXPECT_FALSE(shows(tray->mixerPage().mixerSlider(0)));
    world.advance(300);
    EXPECT_FALSE(tray->isAnimatingConfiguration());
    EXPECT_EQ(tray->currentConfiguration(), TrayPage::Mixer);
    EXPECT_TRUE(shows(tray->mixerPage().mixerSlider(0)));
    EXPECT_FALSE(shows(tray->plusButton()));
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->mixerPage().mixerSlider(0)), 1.0);
}

TEST_F(TrayFrame, ASwitchWhileHiddenBuildsAtOnceAndFadesIn) {
    tray->configureAs(TrayPage::Repeats, false);
    EXPECT_FALSE(tray->isAnimatingConfiguration());
    EXPECT_TRUE(shows(tray->plusButton()));
    EXPECT_FALSE(shows(tray->secondaryTextLabel())) << "the repeats page has no hint";
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->plusButton()), 0.0);
    world.advance(150);
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->plusButton()), 1.0);
}

TEST_F(TrayFrame, EscapeADownwardDragAndAClickOutsideCloseIt) {
    screen.show();
    open(TrayPage::Tempo);
    QTest::keyClick(tray, Qt::Key_Escape);
    world.advance(300);
    EXPECT_FALSE(tray->trayIsVisible());
    EXPECT_EQ(world.host.swipeRestores, 1);

    open(TrayPage::Mixer);
    QTest::mousePress(tray, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseRelease(tray, Qt::LeftButton, {}, QPoint(205, 180));
    world.advance(300);
    EXPECT_FALSE(tray->trayIsVisible());

    // A click beside it, as the window system gives it to the window.
    open(TrayPage::Mixer);
    QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    world.advance(300);
    EXPECT_FALSE(tray->trayIsVisible());
    EXPECT_EQ(world.host.swipeRestores, 3);
}

// A control faded out stood where it was, at opacity 0, still taking clicks and still
// "showing" to a screen reader: the chord page's Library with its strip off opened a
// library, the key page's plus behind the instrument menu moved the key.
TEST_F(TrayFrame, AFadedControlTakesNoPressAndLeavesTheTreeUntilItFadesInAgain) {
    screen.show();
    QSignalSpy libraries(tray, &PlayerGlassTray::chordLibraryRequested);
    QSignalSpy displays(tray, &PlayerGlassTray::chartDisplaySettingsRequested);
    QSignalSpy keys(tray, &PlayerGlassTray::keyChosen);
    const auto segment = [this](int index) {
        QTest::mouseClick(tray->chordPage().chordDiagramSelector()->segment(index), Qt::LeftButton);
    };
    const auto instruments = [this] {
        QTest::mouseClick(tray->keyPage().globalTransButton(), Qt::LeftButton);
    };
    struct Case {
        const char* name;
        TrayPage page;
        std::function<void()> setUp;
        std::function<QWidget*()> control;
        std::function<void()> fadeOut, fadeIn;
        // How long the fade out and the fade back in take, from the call.
        qint64 outMs, inMs;
        QSignalSpy* clicks;
    };
    const std::vector<Case> cases{
        {"the chord page's Library, strip off", TrayPage::ChordDiagrams, [&] { segment(0); },
         [this] { return tray->chordPage().chordLibraryButton(); }, [&] { segment(4); },
         [&] { segment(0); }, 200, 200, &libraries},
        {"the chord page's Chart display, strip off", TrayPage::ChordDiagrams, [&] { segment(1); },
         [this] { return tray->chordPage().squareButton(); }, [&] { segment(4); },
         [&] { segment(1); }, 200, 200, &displays},
        {"the key page's plus behind the instrument menu", TrayPage::Transposition, [] {},
         [this] { return static_cast<QWidget*>(tray->plusButton()); }, instruments, instruments,
         300, 1000, &keys},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.host.guitar = world.host.piano = world.host.ukulele = false;
        open(c.page);
        c.setUp();
        world.advance(1000);
        QWidget* control = c.control();
        ASSERT_TRUE(shows(control));
        const QPoint at = control->mapTo(&screen, control->rect().center());
        c.clicks->clear();

        c.fadeOut();
        world.advance(c.outMs / 2);
        EXPECT_TRUE(shows(control)) << "it fades where it stood";
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.clicks->count(), 0) << "a press while it fades out";
        world.advance(c.outMs);
        EXPECT_FALSE(shows(control)) << "hidden once faded";
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_TRUE(accessible->state().invisible);
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.clicks->count(), 0) << "a click where it stood";
        world.advance(1000);
        EXPECT_FALSE(shows(control)) << "it stays out";

        c.fadeIn();
        world.advance(c.inMs + 400);
        ASSERT_TRUE(shows(control)) << "back with its page's choice";
        EXPECT_DOUBLE_EQ(platform::Animator::opacity(*control), 1.0);
        EXPECT_FALSE(accessible->state().invisible);
        QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(c.clicks->count(), 1) << "it takes a click again";
        world.advance(1000);
        tray->setVisibleFromView(false, bar, false);
        world.advance(400);
    }
}

// A page built with controls it shows only on a later choice (the chord page opened with
// its strip off) has them out from the start, not at opacity 0 in their places.
TEST_F(TrayFrame, APageOpenedWithItsStripOffHasNoInvisibleButtons) {
    open(TrayPage::ChordDiagrams);
    ASSERT_EQ(tray->chordPage().chordDiagramSelector()->selectedSegmentIndex(), 4);
    EXPECT_TRUE(shows(tray->chordPage().chordDiagramSelector()));
    EXPECT_FALSE(shows(tray->chordPage().chordLibraryButton()));
    EXPECT_FALSE(shows(tray->chordPage().squareButton()));
    QTest::mouseClick(tray->chordPage().chordDiagramSelector()->segment(2), Qt::LeftButton);
    world.advance(400);
    EXPECT_TRUE(shows(tray->chordPage().chordLibraryButton()));
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->chordPage().chordLibraryButton()), 1.0);
    EXPECT_TRUE(shows(tray->chordPage().squareButton())) << "the choice shows the display";
}

// Opened on a strip, the page shows the chart display's button for every kind of
// diagram and for the chord scales (which only hide it when chosen on the open page);
// the ukulele's showed it only after it was chosen again.
TEST_F(TrayFrame, APageOpenedOnAStripShowsTheChartDisplayButton) {
    struct Case {
        const char* name;
        bool testing::FakePlayerHost::*strip;
    };
    for (const Case& c : {Case{"guitar", &testing::FakePlayerHost::guitar},
                          Case{"piano", &testing::FakePlayerHost::piano},
                          Case{"ukulele", &testing::FakePlayerHost::ukulele},
                          Case{"chord scales", &testing::FakePlayerHost::scales}}) {
        SCOPED_TRACE(c.name);
        world.host.guitar = world.host.piano = world.host.ukulele = world.host.scales = false;
        world.host.*c.strip = true;
        open(TrayPage::ChordDiagrams);
        world.advance(400);
        EXPECT_TRUE(shows(tray->chordPage().squareButton()));
        EXPECT_TRUE(shows(tray->chordPage().chordLibraryButton()));
        tray->setVisibleFromView(false, bar, false);
        world.advance(1000);
    }
}

TEST_F(TrayFrame, HidingStopsAHeldPlusButton) {
    open(TrayPage::Tempo);
    tray->setTempo(100);
    QTest::mousePress(tray->plusButton(), Qt::LeftButton);
    EXPECT_EQ(tray->tempo(), 101);
    tray->setVisibleFromView(false, bar, false);
    world.advance(1000);
    EXPECT_EQ(tray->tempo(), 101);
}

// A move of the pointer with the left button held, as a drag sends it.
void dragTo(QWidget* widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST_F(TrayFrame, TheBarsDragSetsTheFastSettingAndReleaseClosesIt) {
    tray->setTempo(120);
    world.host.tempos.clear();
    auto* tempo = static_cast<ControlBarButton*>(bar->button(TrayPage::Tempo));
    // The host opens the tray for the press as the song screen does.
    QObject::connect(tempo, &QAbstractButton::pressed, tray, [this] {
        tray->configureAs(TrayPage::Tempo, true);
        tray->setVisibleFromView(true, bar, true);
    });
    QTest::mousePress(tempo, Qt::LeftButton, {}, QPoint(60, 30));
    world.advance(200);
    dragTo(tempo, QPoint(60, 20));
    dragTo(tempo, QPoint(60, 30 - 125));
    EXPECT_EQ(tray->tempo(), 200) << "half of 250 points: the middle, 200 BPM";
    EXPECT_DOUBLE_EQ(platform::Animator::opacity(*tray->secondaryTextLabel()), 0.0);
    dragTo(tempo, QPoint(60, 30 + 100));
    EXPECT_EQ(tray->tempo(), 40) << "downward is the bottom of the range";
    QTest::mouseRelease(tempo, Qt::LeftButton, {}, QPoint(60, 130));
    ASSERT_FALSE(world.host.touchUps.empty());
    EXPECT_EQ(world.host.touchUps.back(), std::make_pair(TrayPage::Tempo, true));
    EXPECT_FALSE(tempo->isSelected());
}

TEST_F(TrayFrame, ADragOnAButtonWhoseTrayShowsAnotherPageChangesNothing) {
    open(TrayPage::Mixer);
    tray->setTempo(120);
    auto* tempo = static_cast<ControlBarButton*>(bar->button(TrayPage::Tempo));
    QTest::mousePress(tempo, Qt::LeftButton, {}, QPoint(60, 30));
    dragTo(tempo, QPoint(60, 20));
    dragTo(tempo, QPoint(60, -200));
    QTest::mouseRelease(tempo, Qt::LeftButton, {}, QPoint(60, -200));
    EXPECT_EQ(tray->tempo(), 120);
}

}  // namespace
}  // namespace ui::player
