// The control bar and its settings tray in the real window: a song opened from the
// title list, every setting button opening its page, and the tempo, key and style set
// there reaching the song screen, its bar and the next play.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/appearance.h"
#include "app/chord_browsers.h"
#include "app/window_placement.h"
#include "audio/audio_kit.h"
#include "foundation/clock.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "player/player.h"
#include "started_window.h"
#include "ui/chords/carousel.h"
#include "ui/chords/chord_browser_screen.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/page_indicator.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/library/title_list_view.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/tray_chord_page.h"
#include "ui/player/tray_count_in_page.h"
#include "ui/player/tray_mixer_page.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

using ui::player::TrayPage;

// The window's clock and sound: a hand-driven clock, and an audio layer that opens no
// device and mixes only when the test renders. Both outlive every window.
foundation::ManualClock& windowClock() {
    static foundation::ManualClock clock;
    return clock;
}

audio::AudioKit& windowKit() {
    static audio::AudioKit kit([] {
        audio::AudioKitOptions options;
        options.useDevice = false;
        options.setting = [](const QString&) {
            return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
        };
        return options;
    }());
    return kit;
}

class TrayWindow : public test::StartedWindow {
protected:
    void SetUp() override {
        window.setClock(windowClock());
        audio = [] { return &windowKit(); };
        startWindow(QSize(1100, 900));
    }

    ui::song::SongViewController& screen() const { return *window.songScreen(); }
    ui::player::PlayerControls& bar() const { return *screen().playerControls(); }
    ui::player::PlayerGlassTray* tray() const { return screen().playback().playerGlassTray(); }

    // Time passes on the window's clock, the events of each step delivered.
    void advance(int ms) {
        for (int done = 0; done < ms; done += 10) {
            windowClock().advance(10);
            QCoreApplication::processEvents();
        }
    }
    // The band plays: the generation 0.1 s after the press, in the background, then the
    // sound, which the mixer renders as the device would pull it.
    bool playUntilSounding() {
        advance(150);
        // The generation runs on a pool thread; its end is picked up on the clock.
        const bool generated = test::spinUntil([&] {
            advance(10);
            return screen().playback().player() && !screen().playback().player()->isGenerating();
        });
        for (int done = 0; done < 800; done += 10) {
            if (audio::AudioSystem* system = windowKit().outputSystemObject()) {
                std::vector<float> block(480);
                system->render(block.data(), 240);
            }
            advance(10);
        }
        return generated && screen().playback().player() &&
               screen().playback().player()->isPlaying();
    }

    // Opens the song `title` as a user does: its row in the title list.
    void openFromList(const QString& title) { test::clickRow(window.titleList()->table(), title); }

    // A tap on a setting button of the bar, then the tray's slide and fade.
    void tap(TrayPage page) {
        QAbstractButton* button = bar().button(page);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        advance(500);
    }

    QString addSong(const QString& title, const QString& key) {
        EXPECT_TRUE(book->addUserSong(title, "Me", "Medium Swing", "4/4", key,
                                      "[T44C^7 |A-7 |D-7 |G7 |C^7 |A-7 |D-7 |G7 Z"));
        book->sortEverything();
        window.refreshTabBarController();
        QCoreApplication::processEvents();
        return title;
    }
};

// The tray page of each of the bar's setting buttons, and a short name for it.
constexpr std::pair<TrayPage, const char*> kBarPages[] = {
    {TrayPage::Style, "style"},          {TrayPage::Tempo, "tempo"},
    {TrayPage::Repeats, "repeats"},      {TrayPage::Transposition, "key"},
    {TrayPage::Mixer, "mixer"},          {TrayPage::Practice, "practice"},
    {TrayPage::ChordDiagrams, "chords"},
};

// Every setting button of the bar opens its own page of the tray over the chart; a
// second tap on the open page's button closes the tray.
TEST_F(TrayWindow, EachSettingButtonOpensItsPage) {
    openFromList(addSong("Aardvark Blues", "C"));
    ASSERT_EQ(screen().song().title, "Aardvark Blues");
    for (const auto& [page, name] : kBarPages) {
        SCOPED_TRACE(name);
        tap(page);
        ASSERT_NE(tray(), nullptr);
        EXPECT_TRUE(tray()->trayIsVisible());
        EXPECT_TRUE(tray()->isVisible());
        EXPECT_EQ(tray()->currentConfiguration(), page);
        EXPECT_FALSE(tray()->fastSetting());
        EXPECT_FALSE(tray()->shownComponents().isEmpty());
        // Made before anything played, the tray shows what the bar shows.
        if (page == TrayPage::Tempo) {
            EXPECT_EQ(QString::number(tray()->tempo()), bar().button(page)->text());
        } else if (page == TrayPage::Repeats) {
            EXPECT_EQ(QString::number(tray()->choruses()) + "x", bar().button(page)->text());
        } else if (page == TrayPage::Style) {
            EXPECT_EQ(QString(tray()->style()).replace("-", " - "), bar().button(page)->text());
        } else if (page == TrayPage::Mixer) {
            EXPECT_EQ(tray()->mixerPage().mixerSlider(0)->text(), "Piano")
                << "the style's harmony part";
        }
        for (QWidget* component : tray()->shownComponents()) {
            EXPECT_TRUE(component->isVisible());
        }
        // The tray stands over the chart, its bottom behind the bar.
        const QRect trayPlace(tray()->mapTo(&screen(), QPoint()), tray()->size());
        const QRect barPlace(bar().mapTo(&screen(), QPoint()), bar().size());
        EXPECT_TRUE(screen().rect().contains(trayPlace.center()));
        EXPECT_LE(trayPlace.top(), barPlace.top());
    }
    tap(TrayPage::ChordDiagrams);
    EXPECT_FALSE(tray()->trayIsVisible()) << "a second tap closes it";
}

// At the window's smallest size the room above the bar is about half the tray: the
// tray shrinks to it, so every page shows whole, nothing cut by the screen's top or
// hidden behind the bar.
TEST_F(TrayWindow, AtTheSmallestWindowEveryPageFitsAboveTheBar) {
    window.resize(kMinimumWindowSize);
    QCoreApplication::processEvents();
    openFromList(addSong("Aardvark Blues", "C"));
    const QRect barPlace(bar().mapTo(&screen(), QPoint()), bar().size());
    ASSERT_LT(barPlace.top(), ui::player::PlayerGlassTray::kHeight);
    for (const auto& [page, name] : kBarPages) {
        SCOPED_TRACE(name);
        tap(page);
        ASSERT_TRUE(tray()->trayIsVisible());
        const QRect trayPlace(tray()->mapTo(&screen(), QPoint()), tray()->size());
        EXPECT_GE(trayPlace.top(), 0);
        EXPECT_LE(trayPlace.bottom(), barPlace.top());
        EXPECT_LT(tray()->scale(), 1);
        for (QWidget* component : tray()->shownComponents()) {
            const QRect place(component->mapTo(&screen(), QPoint()), component->size());
            EXPECT_GE(place.top(), 0) << component->metaObject()->className();
            EXPECT_LE(place.bottom(), barPlace.top()) << component->metaObject()->className();
            EXPECT_GE(place.left(), trayPlace.left()) << component->metaObject()->className();
            EXPECT_LE(place.right(), trayPlace.right()) << component->metaObject()->className();
        }
        tap(page);
    }
    // A window large enough again: the tray at its own size.
    window.resize(1100, 900);
    QCoreApplication::processEvents();
    tap(TrayPage::Transposition);
    EXPECT_EQ(tray()->scale(), 1);
    EXPECT_EQ(tray()->size(),
              QSize(ui::player::PlayerGlassTray::kWidth, ui::player::PlayerGlassTray::kHeight));
    tap(TrayPage::Transposition);
}

// What a page looks like: the tray's place over the bar, and each shown component's
// class, place in the tray, font size and text, one line each.
std::vector<std::string> pageLook(ui::player::PlayerGlassTray& tray, const QWidget& bar) {
    const QRect place = tray.geometry();
    std::vector<std::string> look{QStringLiteral("tray %1,%2 %3x%4 scale %5, bar top %6, centre %7")
                                      .arg(place.x())
                                      .arg(place.y())
                                      .arg(place.width())
                                      .arg(place.height())
                                      .arg(tray.scale())
                                      .arg(bar.y())
                                      .arg(bar.geometry().center().x())
                                      .toStdString()};
    for (QWidget* component : tray.shownComponents()) {
        const QRect at = component->geometry();
        const QFont font = component->font();
        auto* label = qobject_cast<QLabel*>(component);
        look.push_back(QStringLiteral("%1 %2,%3 %4x%5 font %6 %7")
                           .arg(QString::fromLatin1(component->metaObject()->className()))
                           .arg(at.x())
                           .arg(at.y())
                           .arg(at.width())
                           .arg(at.height())
                           .arg(font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF())
                           .arg(label != nullptr ? label->text() : QString())
                           .toStdString());
    }
    return look;
}

// A window made smaller or larger while a page shows: the tray takes the new room at
// once, standing whole above the bar and centred over it, and looks as the same page
// opened at that size does, its values kept.
TEST_F(TrayWindow, AWindowResizedUnderAnOpenPageRefitsTheTrayAtOnce) {
    openFromList(addSong("Aardvark Blues", "Eb"));
    const QSize large(1100, 900);
    std::map<TrayPage, std::vector<std::string>> small, big;
    for (const auto& [size, looks] : {std::pair{kMinimumWindowSize, &small}, {large, &big}}) {
        window.resize(size);
        QCoreApplication::processEvents();
        for (const auto& [page, name] : kBarPages) {
            tap(page);
            (*looks)[page] = pageLook(*tray(), bar());
            tap(page);
        }
    }
    for (const auto& [page, name] : kBarPages) {
        SCOPED_TRACE(name);
        tap(page);
        window.resize(kMinimumWindowSize);
        QCoreApplication::processEvents();  // no time passes: no slide, no fade
        ASSERT_TRUE(tray()->trayIsVisible());
        EXPECT_EQ(tray()->currentConfiguration(), page);
        EXPECT_LT(tray()->scale(), 1);
        const QRect trayPlace = tray()->geometry();
        EXPECT_GE(trayPlace.top(), 0);
        EXPECT_EQ(trayPlace.bottom() + 1, bar().y()) << "standing on the bar";
        EXPECT_LE(std::abs(trayPlace.center().x() - bar().geometry().center().x()), 1);
        EXPECT_EQ(pageLook(*tray(), bar()), small[page]);

        window.resize(large);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tray()->trayIsVisible());
        EXPECT_EQ(tray()->scale(), 1);
        EXPECT_EQ(tray()->size(),
                  QSize(ui::player::PlayerGlassTray::kWidth, ui::player::PlayerGlassTray::kHeight));
        EXPECT_EQ(pageLook(*tray(), bar()), big[page]);
        tap(page);
    }
}

// A resize while the tray slides ends the slide at once where it was going, at the new
// room; one while the tempo slider is dragged leaves the drag going.
TEST_F(TrayWindow, AWindowResizedWhileTheTraySlidesOrADragGoesOn) {
    openFromList(addSong("Aardvark Blues", "C"));
    QTest::mouseClick(bar().button(TrayPage::Mixer), Qt::LeftButton);
    advance(60);
    ASSERT_TRUE(tray()->isVisible());
    ASSERT_FALSE(tray()->trayIsVisible()) << "still sliding up";
    window.resize(kMinimumWindowSize);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tray()->trayIsVisible());
    EXPECT_LT(tray()->scale(), 1);
    EXPECT_EQ(tray()->geometry().bottom() + 1, bar().y());
    advance(500);
    EXPECT_EQ(tray()->geometry().bottom() + 1, bar().y()) << "no slide left to run";

    QTest::mouseClick(bar().button(TrayPage::Mixer), Qt::LeftButton);
    advance(60);
    ASSERT_TRUE(tray()->isVisible()) << "still sliding down";
    window.resize(1100, 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(tray()->isVisible());
    EXPECT_FALSE(tray()->trayIsVisible());
    tap(TrayPage::Mixer);
    EXPECT_EQ(tray()->scale(), 1);
    EXPECT_EQ(tray()->geometry().bottom() + 1, bar().y());
    tap(TrayPage::Mixer);

    tap(TrayPage::Tempo);
    const int tempo = tray()->tempo();
    ui::player::GlassSlider& slider = *tray()->glassSlider();
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(slider.width() / 2, 25));
    window.resize(kMinimumWindowSize);
    QCoreApplication::processEvents();
    ASSERT_LT(tray()->scale(), 1);
    const QPoint end(slider.width() - 1, slider.height() / 2);
    QMouseEvent move(QEvent::MouseMove, end, slider.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, end);
    advance(100);
    EXPECT_TRUE(tray()->trayIsVisible());
    EXPECT_EQ(tray()->currentConfiguration(), TrayPage::Tempo);
    EXPECT_GT(tray()->tempo(), tempo) << "the drag went on to the slider's end";
    tap(TrayPage::Tempo);
}

// The tempo set on its page is the bar's label at once, marks the playing band for a
// regeneration, and the next play takes it: the song's length follows the tempo.
TEST_F(TrayWindow, TheTempoPageReachesTheBarAndTheNextPlay) {
    openFromList(addSong("Aardvark Blues", "C"));
    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    const int tempo = screen().playback().player()->tempo();
    const QString before = bar().remainingTimeLabel()->text();
    ASSERT_TRUE(before.startsWith('-')) << before.toStdString();

    tap(TrayPage::Tempo);
    ASSERT_EQ(tray()->currentConfiguration(), TrayPage::Tempo);
    // The page opens on the tempo that plays (the tray was made after the player).
    EXPECT_EQ(tray()->tempo(), tempo);
    EXPECT_EQ(tray()->mainBigTextLabel()->text(), QString::number(tempo));
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(tray()->plusButton(), Qt::LeftButton);
    }
    advance(100);
    EXPECT_EQ(tray()->tempo(), tempo + 20);
    EXPECT_EQ(tray()->mainBigTextLabel()->text(), QString::number(tempo + 20));
    EXPECT_EQ(bar().button(TrayPage::Tempo)->text(), QString::number(tempo + 20));
    EXPECT_TRUE(bar().needsRegeneration()) << "the band plays the old tempo until the next play";
    EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", screen().song().title, QString())
                  .value_or(QString()),
              QString::number(tempo + 20))
        << "stored for the song";

    // The next press of play generates anew at the new tempo.
    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    EXPECT_FALSE(bar().needsRegeneration());
    EXPECT_EQ(screen().playback().player()->tempo(), tempo + 20);
    const auto seconds = [](const QString& label) {
        const QStringList parts = label.mid(1).split(':');
        return parts.value(0).toInt() * 60 + parts.value(1).toInt();
    };
    const QString after = bar().remainingTimeLabel()->text();
    EXPECT_NEAR(seconds(after), seconds(before) * tempo / double(tempo + 20), 2.0)
        << before.toStdString() << " then " << after.toStdString();
    screen().stopPlayback();
}

// The key set on its page stops the band, is the bar's label, redraws the chart in the
// new key and is the key the next play is generated in.
TEST_F(TrayWindow, TheKeyPageRedrawsTheChartAndTransposesTheNextPlay) {
    openFromList(addSong("Aardvark Blues", "C"));
    const QImage inC = screen().songView()->rasterizedImage();
    tap(TrayPage::Transposition);
    ASSERT_EQ(tray()->currentConfiguration(), TrayPage::Transposition);
    QTest::mouseClick(tray()->plusButton(), Qt::LeftButton);
    QTest::mouseClick(tray()->plusButton(), Qt::LeftButton);
    advance(100);
    EXPECT_EQ(tray()->mainBigTextLabel()->accessibleName(), "D");
    EXPECT_EQ(screen().currentTranspositionNumber(), 2);
    EXPECT_EQ(screen().transposedKeySignatureName(), "D");
    EXPECT_TRUE(bar().button(TrayPage::Transposition)->text().contains('D'))
        << bar().button(TrayPage::Transposition)->text().toStdString();
    EXPECT_NE(screen().songView()->rasterizedImage(), inC) << "the chart is drawn in D";

    tap(TrayPage::Transposition);  // closes the tray
    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    EXPECT_EQ(screen().playback().player()->keySignatureDifference(), 2);
    screen().stopPlayback();
}

// A style chosen in the genre table is the bar's label and the style of the next play;
// the band stops and the tray closes by itself.
TEST_F(TrayWindow, TheStylePageSetsTheStyleOfTheNextPlay) {
    openFromList(addSong("Aardvark Blues", "C"));
    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    tap(TrayPage::Style);
    ASSERT_EQ(tray()->currentConfiguration(), TrayPage::Style);
    QTreeWidget& table = *tray()->tableView();
    QTreeWidgetItem* bossa = nullptr;
    for (int row = 0; row < table.topLevelItemCount() && !bossa; ++row) {
        QTreeWidgetItem* genre = table.topLevelItem(row);
        for (int sub = 0; sub < genre->childCount(); ++sub) {
            if (genre->child(sub)->text(0) == "Brazil: Bossa Acoustic") {
                bossa = genre->child(sub);
            }
        }
    }
    ASSERT_NE(bossa, nullptr);
    bossa->parent()->setExpanded(true);
    table.scrollToItem(bossa);
    QCoreApplication::processEvents();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(bossa).center());
    const QString style = bossa->parent()->text(0) + "-Brazil: Bossa Acoustic";
    EXPECT_EQ(tray()->style(), style);
    EXPECT_EQ(screen().playback().player()->style(), style);
    EXPECT_EQ(bar().button(TrayPage::Style)->text(), QString(style).replace("-", " - "));
    // The new style changes the chart's look too: the band stops and the tray closes.
    EXPECT_FALSE(screen().playback().player()->isPlaying());
    advance(700);
    EXPECT_FALSE(tray()->trayIsVisible());

    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    EXPECT_FALSE(bar().needsRegeneration());
    EXPECT_EQ(screen().playback().player()->style(), style);
    screen().stopPlayback();
}

// The count-in page as a new user finds it: the first launch stores "COUNT_IN_BARS" 2, the
// count-in the engine chooses, and the page shows it as "Auto". A segment chosen there is
// stored, shown again when the page opens anew, and counts the next play in.
TEST_F(TrayWindow, TheCountInPageShowsTheFirstLaunchChoiceThenTheUsers) {
    openFromList(addSong("Aardvark Blues", "C"));
    EXPECT_EQ(defaults.integerForKey("COUNT_IN_BARS"), 2);
    const auto openCountIn = [this] {
        tap(TrayPage::Tempo);
        QTest::mouseClick(tray()->clickSettingsButton(), Qt::LeftButton);
        advance(500);
        ASSERT_EQ(tray()->currentConfiguration(), TrayPage::CountInAndClick);
    };
    openCountIn();
    ui::player::GlassSegmentedControl& selector = *tray()->countInPage().countInMeasuresSelector();
    ASSERT_EQ(selector.selectedSegmentIndex(), 3);
    EXPECT_EQ(selector.segment(3)->text(), "Auto");

    QTest::mouseClick(selector.segment(2), Qt::LeftButton);  // "2": two bars
    EXPECT_EQ(defaults.integerForKey("COUNT_IN_BARS"), 1);
    tap(TrayPage::Tempo);  // the tempo page, then closed
    tap(TrayPage::Tempo);
    ASSERT_FALSE(tray()->trayIsVisible());
    openCountIn();
    EXPECT_EQ(tray()->countInPage().countInMeasuresSelector()->selectedSegmentIndex(), 2);
    tap(TrayPage::Tempo);
    tap(TrayPage::Tempo);

    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    EXPECT_EQ(screen().playback().player()->playback().timer().plan().countInMarks.size(), 8)
        << "two bars of four beats";
    screen().stopPlayback();
}

// The pictures looked at when the bar, the tray or the strips change, taken of the real
// window at 1x and 2x under ZORVI_BINARY_DIR/screenshots/tray (ZORVI_SCREENSHOTS when
// set): the bar while the band plays, every tray page over the chart, and the song
// screen playing with each strip and with the piano's and the chord scales' detail
// layers.
class TrayWindowPictures : public TrayWindow {
protected:
    void SetUp() override {
        platformColors = QApplication::palette();
        setupAppearance(*qApp);
        defaults.setBool("ZVB_DID_SHOW_CHORD_SCALES_WARNING", true);
        TrayWindow::SetUp();
        folder = qEnvironmentVariable("ZORVI_SCREENSHOTS",
                                      QStringLiteral(ZORVI_BINARY_DIR "/screenshots/tray"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { QApplication::setPalette(platformColors); }

    void shoot(QWidget& widget, const QString& name) {
        QCoreApplication::processEvents();
        for (const qreal scale : {1.0, 2.0}) {
            QImage image(widget.size() * scale, QImage::Format_ARGB32);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::black);
            widget.render(&image);
            EXPECT_TRUE(image.save(
                QDir(folder).filePath(QStringLiteral("%1@%2x.png").arg(name).arg(scale))));
        }
    }
    // Plays on until a strip shows diagrams of type T on the song screen.
    template <typename T>
    QList<T*> playUntilShown() {
        QList<T*> shown;
        test::spinUntil([&] {
            for (int done = 0; done < 50; done += 10) {
                if (audio::AudioSystem* system = windowKit().outputSystemObject()) {
                    std::vector<float> block(480);
                    system->render(block.data(), 240);
                }
                advance(10);
            }
            shown.clear();
            for (T* view : screen().findChildren<T*>()) {
                if (view->isVisible()) {
                    shown.append(view);
                }
            }
            return !shown.isEmpty();
        });
        advance(400);  // the fade-in ends
        return shown;
    }
    // The chord page's kind, as a user picks it, then the tray closed.
    void chooseStrip(int segment) {
        tap(TrayPage::ChordDiagrams);
        tray()->chordPage().chordDiagramSelector()->segment(segment)->click();
        advance(300);
        tap(TrayPage::ChordDiagrams);
    }

    // The open detail layer's page dots stand above the control bar, not on it.
    void expectPageDotsAboveTheBar() {
        const int barTop = bar().mapTo(&screen(), QPoint()).y();
        int dots = 0;
        for (const ui::chords::PageIndicator* indicator :
             screen().findChildren<ui::chords::PageIndicator*>()) {
            if (indicator->isVisible()) {
                ++dots;
                const QRect place(indicator->mapTo(&screen(), QPoint()), indicator->size());
                EXPECT_LE(place.center().y() + ui::chords::PageIndicator::kDotDiameter / 2, barTop);
            }
        }
        EXPECT_GT(dots, 0);
    }

    enum class Detail { None, Shown };
    // Plays with the chord page's segment `segment` chosen until its diagrams of type T
    // show, and shoots them as `name`; with Detail::Shown, a tap on the first opens the
    // detail layer, `inDetail` checks it, and it is shot as `name`-detail. Then stops.
    template <typename T>
    void shootStrip(int segment, const QString& name, Detail detail,
                    const std::function<void()>& inDetail = {}) {
        chooseStrip(segment);
        QTest::mouseClick(bar().playButton(), Qt::LeftButton);
        ASSERT_TRUE(playUntilSounding());
        const QList<T*> shown = playUntilShown<T>();
        ASSERT_FALSE(shown.isEmpty());
        shoot(screen(), name);
        if (detail == Detail::Shown) {
            QTest::mouseClick(shown.first(), Qt::LeftButton);
            advance(500);
            EXPECT_TRUE(screen().strips().chordDiagramsDetailsAreShowing())
                << "a tap opens the detail layer";
            if (inDetail) {
                inDetail();
            }
            shoot(screen(), name + QStringLiteral("-detail"));
        }
        screen().stopPlayback();
    }

    QPalette platformColors;
    QString folder;
};

TEST_F(TrayWindowPictures, TheBarAndEveryPage) {
    openFromList(addSong("Aardvark Blues", "Eb"));
    QTest::mouseClick(bar().playButton(), Qt::LeftButton);
    ASSERT_TRUE(playUntilSounding());
    shoot(bar(), "bar-playing");
    screen().stopPlayback();
    advance(100);
    shoot(bar(), "bar-stopped");
    for (const auto& [page, name] : kBarPages) {
        SCOPED_TRACE(name);
        tap(page);
        ASSERT_EQ(tray()->currentConfiguration(), page);
        advance(3500);  // the mixer's hint has faded
        shoot(screen(), QStringLiteral("tray-") + QString::fromLatin1(name));
    }
    // The count-in and click page, from the tempo page's metronome button.
    tap(TrayPage::Tempo);
    QTest::mouseClick(tray()->clickSettingsButton(), Qt::LeftButton);
    advance(500);
    ASSERT_EQ(tray()->currentConfiguration(), TrayPage::CountInAndClick);
    shoot(screen(), "tray-countin");
}

TEST_F(TrayWindowPictures, TheSongScreenPlayingWithEachStrip) {
    openFromList(addSong("Aardvark Blues", "C"));
    using ui::chords::ChordScaleView;
    using ui::chords::GuitarChordView;
    using ui::chords::PianoChordView;
    // The guitar's page dots stand above the control bar, not on it.
    ASSERT_NO_FATAL_FAILURE(shootStrip<GuitarChordView>(0, "strip-guitar", Detail::Shown,
                                                        [this] { expectPageDotsAboveTheBar(); }));
    ASSERT_NO_FATAL_FAILURE(shootStrip<GuitarChordView>(2, "strip-ukulele", Detail::None));
    ASSERT_NO_FATAL_FAILURE(shootStrip<PianoChordView>(1, "strip-piano", Detail::Shown));
    ASSERT_NO_FATAL_FAILURE(shootStrip<ChordScaleView>(3, "strip-scales", Detail::Shown));
}

// The chart's header while the band plays, with the chorus counter in its corner: the
// exercises' longest title that plays with a counter and their composer, and a
// 60-character composer.
TEST_F(TrayWindowPictures, TheHeaderBesideTheChorusCounter) {
    const std::pair<const char*, const char*> songs[] = {
        {"II-V-I Major, Two-Bar Cadences", "Exercises Zorvi"},
        {"Aardvark Blues", "Bartholomew Fitzgerald-Montgomery and Maximiliana Ostrowskyj"},
    };
    for (const auto& [title, composer] : songs) {
        SCOPED_TRACE(title);
        // The exercises are the first launch's library.
        if (!book->song(title)) {
            ASSERT_TRUE(book->addUserSong(title, composer, "Medium Swing", "4/4", "C",
                                          "[T44C^7 |A-7 |D-7 |G7 |C^7 |A-7 |D-7 |G7 Z"));
            book->sortEverything();
            window.refreshTabBarController();
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(book->song(title)->composer, composer);
        openFromList(title);
        QTest::mouseClick(bar().playButton(), Qt::LeftButton);
        ASSERT_TRUE(playUntilSounding());
        // On through the count-in to the first chorus's counter.
        ASSERT_TRUE(test::spinUntil([&] {
            for (int done = 0; done < 50; done += 10) {
                if (audio::AudioSystem* system = windowKit().outputSystemObject()) {
                    std::vector<float> block(480);
                    system->render(block.data(), 240);
                }
                advance(10);
            }
            return !screen().songView()->canvas().chorusText().isEmpty();
        }));
        shoot(screen(), QString::fromLatin1(composer).size() == 60 ? "header-long-composer"
                                                                   : "header-exercises");
        screen().stopPlayback();
        advance(100);
    }
}

TEST_F(TrayWindowPictures, EveryChordLibrary) {
    const std::pair<ui::player::ChordLibrary, const char*> libraries[] = {
        {ui::player::ChordLibrary::Guitar, "library-guitar"},
        {ui::player::ChordLibrary::Ukulele, "library-ukulele"},
        {ui::player::ChordLibrary::Piano, "library-piano"},
        {ui::player::ChordLibrary::ChordScales, "library-scales"},
    };
    for (const auto& [library, name] : libraries) {
        SCOPED_TRACE(name);
        const ui::chords::PresentedChordLibrary shown = window.chordBrowsers()->present(library);
        ASSERT_NE(shown.sheet, nullptr);
        ASSERT_TRUE(test::spinUntil([&] {
            advance(10);
            return shown.screen->carousel().numberOfItems() > 0 && shown.sheet->isVisible();
        }));
        advance(500);
        shoot(*shown.sheet, name);
    }
}

}  // namespace
}  // namespace app
