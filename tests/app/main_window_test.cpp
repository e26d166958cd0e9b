#include "app/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cerrno>

#include "app/appearance.h"
#include "app/launch_screens.h"
#include "app/more_presenter.h"
#include "app/opened_imports.h"
#include "app/startup_load.h"
#include "app/startup_screen.h"
#include "app/startup_steps.h"
#include "app/window_placement.h"
#include "app/window_shortcuts.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/durable_file.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "library/library_files.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/zorvi_coder.h"
#include "styles/style_catalog.h"
#include "ui/forums/forum_login.h"
#include "ui/library/title_list_view.h"
#include "ui/more/chart_display_screens.h"
#include "ui/more/more_view_controller.h"
#include "ui/more/settings_screen.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_bar.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/split_view_controller.h"
#include "ui/platform/tab_bar.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/player/player_controls.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

using ui::platform::MainTab;

// Dark pixels: the chart's glyphs drawn on its light page.
int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            ink += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return ink;
}

// What the window told the user.
struct RecordedFeedback final : Feedback {
    QStringList* alerts;
    QStringList* progress;
    explicit RecordedFeedback(QStringList& a, QStringList& p) : alerts(&a), progress(&p) {}
    void showAlert(const QString& title, const QString& message) override {
        alerts->append(title + ": " + message);
    }
    void showProgress(const QString& status) override { progress->append(status); }
    void dismissProgress(bool succeeded) override {
        progress->append(succeeded ? "success" : "dismissed");
    }
};

// The rows of the title list as the table shows them.
QStringList shownTitles(const QTreeView& table) {
    QStringList titles;
    const QAbstractItemModel& model = *table.model();
    for (int section = 0; section < model.rowCount(); ++section) {
        const QModelIndex header = model.index(section, 0);
        for (int row = 0; row < model.rowCount(header); ++row) {
            titles.append(model.index(row, 0, header).data().toString());
        }
    }
    return titles;
}

using test::clickRow;
using test::rowOf;

// "Song 00042" under its letter: the titles spread over the alphabet as a library's do.
QString numberedTitle(int i) {
    return QStringLiteral("%1 Song %2").arg(QChar(u'A' + i % 26)).arg(i, 5, 10, QChar(u'0'));
}

// The number of song rows the title list's table holds.
int shownRowCount(const QTreeView& table) {
    const QAbstractItemModel& model = *table.model();
    int rows = 0;
    for (int section = 0; section < model.rowCount(); ++section) {
        rows += model.rowCount(model.index(section, 0));
    }
    return rows;
}

// A library file of `count` songs, as a user's library of that size stores it.
void writeLibrary(const QString& documents, int count) {
    QVariantList records;
    records.reserve(count);
    const QString chart = model::ZorviCoder::nascondi("[T44C^7 |A-7 |D-7 |G7 Z");
    for (int i = 0; i < count; ++i) {
        records.append(QVariantMap{{"title", numberedTitle(i)},
                                   {"composer", "Someone"},
                                   {"style", "Medium Swing"},
                                   {"keySignature", "C"},
                                   {"chordProgression", chart}});
    }
    QDir().mkpath(documents);
    QFile file(QDir(documents).filePath("UserSongs.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml));
}

// The program's start-up on a home of its own: the background steps and the library's
// load on the start-up thread, its progress on the start-up screen, then the window's
// interface.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        window.setFeedback(std::make_unique<RecordedFeedback>(alerts, progress));
        window.setLaunchScreenHandler([this](LaunchScreen screen) { launched.append(screen); });
        window.resize(1100, 760);
        window.show();
    }

    void start() {
        load = std::make_unique<StartupLoad>(
            [this](const StartupLoad::Progress& report) {
                setupEverything(defaults, documents, settings, [&] {
                    library::SongBook::Options options;
                    options.loadProgress = report;
                    book = std::make_unique<library::SongBook>(defaults, documents,
                                                               std::move(options));
                });
            },
            StartupLoad::Handlers{[this](double fraction) {
                                      fractions.append(fraction);
                                      window.setStartupProgress(fraction);
                                  },
                                  [this] {
                                      barAtDone = window.startupScreen()->progress();
                                      window.showLibrary(*book, defaults, {});
                                  }});
        load->start();
        ASSERT_TRUE(test::spinUntil([&] { return window.startupIsDone(); }));
        QCoreApplication::processEvents();  // lays the window out
    }

    ui::song::SongView& chart() const { return *window.songScreen()->songView(); }
    QTreeView& table() const { return window.titleList()->table(); }

    QTemporaryDir home;
    QString documents = home.filePath("Documents");
    foundation::Defaults defaults{home.filePath("Settings/defaults.plist")};
    ui::more::SettingsEnvironment settings{"color-0.5 0.5 0.5 1", &styles::builtinStyles(),
                                           model::stylesCatalogue(), [] {}};
    std::unique_ptr<library::SongBook> book;
    std::unique_ptr<StartupLoad> load;
    QList<double> fractions;
    double barAtDone = 0;
    QStringList alerts;
    QStringList progress;
    QList<LaunchScreen> launched;
    MainWindow window;
};

TEST_F(StartUp, AFreshHomeShowsTheTabsTheExercisesAndTheFirstSongOnTheRight) {
    EXPECT_EQ(window.splitView(), nullptr);
    start();
    ASSERT_NE(window.splitView(), nullptr);
    EXPECT_TRUE(window.splitView()->isVisible());
    EXPECT_FALSE(window.startupScreen()->isVisible());
    EXPECT_EQ(barAtDone, 1.0);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));

    ui::platform::TabBarController& tabs = *window.tabBarController();
    ASSERT_EQ(tabs.count(), 4);
    EXPECT_EQ(tabs.selectedIndex(), static_cast<int>(MainTab::Songs));
    QStringList tabTitles;
    for (int i = 0; i < tabs.count(); ++i) {
        tabTitles.append(tabs.tabBar().tabText(i));
    }
    EXPECT_EQ(tabTitles, (QStringList{"Songs", "Playlists", "Forums", "More"}));

    const QStringList main = book->mainLibrary();
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(shownTitles(table()).size(), main.size());
    EXPECT_EQ(chart().song().title, main.first());
    EXPECT_GT(inkPixels(chart().rasterizedImage()), 200);
    // A first installation: the welcome screen's turn, and the version is kept.
    EXPECT_EQ(launched, QList<LaunchScreen>{LaunchScreen::Welcome});
    EXPECT_EQ(foundation::Defaults(defaults.filePath()).stringForKey("VERSION"), bundleVersion());
}

TEST_F(StartUp, AnEmptyLibraryStillBuildsTheWindowWithAnEmptySong) {
    writeLibrary(documents, 0);
    defaults.setString("VERSION", "0.0.1");
    start();
    EXPECT_TRUE(book->mainLibrary().isEmpty());
    EXPECT_TRUE(shownTitles(table()).isEmpty());
    EXPECT_TRUE(chart().song().title.isEmpty());
    EXPECT_EQ(window.tabBarController()->count(), 4);
    EXPECT_EQ(launched, QList<LaunchScreen>{LaunchScreen::WhatsNew});
}

TEST_F(StartUp, TenThousandSongsLoadWithTheBarReachingTheEnd) {
    writeLibrary(documents, 10000);
    defaults.setString("VERSION", bundleVersion());
    start();
    EXPECT_EQ(book->mainLibrary().size(), 10000);
    EXPECT_EQ(barAtDone, 1.0);
    EXPECT_EQ(window.startupScreen()->progressBar()->value(),
              window.startupScreen()->progressBar()->maximum());
    EXPECT_EQ(shownRowCount(table()), 10000);
    EXPECT_EQ(chart().song().title, book->mainLibrary().first());
    EXPECT_EQ(launched, QList<LaunchScreen>{LaunchScreen::None});
    window.titleList()->selectRow({26, 383});  // the last of the "Z" songs
    EXPECT_EQ(chart().song().title, numberedTitle(9983));
}

TEST_F(StartUp, ChoosingARowOfTheTitleListOpensTheSongOnTheRight) {
    start();
    const QStringList main = book->mainLibrary();
    ASSERT_GT(main.size(), 10);
    for (const QString& title : {main[3], main[10]}) {
        SCOPED_TRACE(title.toStdString());
        clickRow(table(), title);
        EXPECT_EQ(chart().song().title, title);
        auto* songStack =
            qobject_cast<ui::platform::NavigationController*>(window.splitView()->detail());
        ASSERT_NE(songStack, nullptr);
        EXPECT_EQ(songStack->navigationBar().titleLabel().text(), title);
        EXPECT_EQ(chart().song().chordProgression, book->song(title)->chordProgression);
        EXPECT_GT(chart().height(), 100);
    }
    EXPECT_EQ(chart().width(), chart().parentWidget()->width());
}

// Each song opened changes the library (its last-viewed list), and the lists read it
// again: the title list keeps its rows (and the heights it measured, ten thousand at a
// time in a big library) with the opened song's row marked.
TEST_F(StartUp, OpeningSongsKeepsTheTitleListsRows) {
    start();
    QSignalSpy resets(table().model(), &QAbstractItemModel::modelReset);
    const QStringList main = book->mainLibrary();
    ASSERT_GT(main.size(), 10);
    for (const QString& title : {main[4], main[9]}) {
        SCOPED_TRACE(title.toStdString());
        clickRow(table(), title);
        ASSERT_TRUE(test::spinUntil(
            [&] { return book->recentList(library::RecentList::LastViewed).value(0) == title; }));
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(chart().song().title, title);
        EXPECT_EQ(table().currentIndex(), rowOf(table(), title));
    }
    EXPECT_EQ(resets.size(), 0);
}

// The chart's glyphs were drawn offset by the view's place in the window (twice the
// backing store's offset), so the window showed bar lines without chords.
TEST_F(StartUp, TheWindowShowsTheChartAsTheViewDrawsIt) {
    start();
    ui::song::SongView& view = chart();
    ASSERT_GT(view.mapTo(&window, QPoint(0, 0)).x(), 100);
    const QImage own = view.rasterizedImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place(view.mapTo(&window, QPoint(0, 0)), view.size());
    const QImage shown = whole.copy(place.intersected(whole.rect()));
    const QImage ownVisible = own.copy(QRect(QPoint(0, 0), shown.size()));
    const int expected = inkPixels(ownVisible);
    ASSERT_GT(expected, 500);
    EXPECT_NEAR(inkPixels(shown), expected, expected / 20);
}

TEST_F(StartUp, PlayWithoutASoundDeviceSaysSoAndKeepsWorking) {
    start();
    ui::song::SongViewController& screen = *window.songScreen();
    screen.playerControls()->playButton()->click();
    EXPECT_EQ(ui::platform::ProgressOverlay::of(&screen).status(), "no audio output device");
    screen.playerControls()->stopButton()->click();
    const QString other = book->mainLibrary().value(1);
    clickRow(table(), other);
    EXPECT_EQ(chart().song().title, other);
}

TEST_F(StartUp, EveryMoreRowOpensItsScreenOrPage) {
    start();
    window.tabBarController()->select(MainTab::More);
    QList<QUrl> opened;
    window.morePresenter()->setOpenUrl([&opened](const QUrl& address) {
        opened << address;
        return true;
    });
    ui::platform::NavigationController& stack =
        *window.tabBarController()->navigationController(MainTab::More);
    ui::more::MoreViewController& more = *window.moreScreen();
    EXPECT_TRUE(more.isVisible());
    // The tab is "More"; its screen's bar names the program, as its window does.
    EXPECT_EQ(stack.rootScreen()->title(), QStringLiteral("Zorvi Pro"));
    const struct {
        int section;
        int row;
        const char* title;  // of the screen pushed; null: an address opens
    } rows[] = {{0, 0, "__TUTORIALS__"}, {0, 1, nullptr},
                {2, 0, "__BACKUP__"},    {3, 0, "__VERSION_HISTORY__"},
                {4, 6, "LEGAL"},         {5, 0, "Bravonix"},
                {5, 1, "Dana Vell"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(r.section).arg(r.row).toStdString());
        opened.clear();
        more.tapRow(r.section, r.row);
        if (r.title == nullptr) {
            EXPECT_EQ(stack.depth(), 1);
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().path(), "/category/guides/");
            continue;
        }
        ASSERT_EQ(stack.depth(), 2);
        EXPECT_EQ(stack.topScreen()->title(), foundation::tr(QString::fromLatin1(r.title)));
        EXPECT_TRUE(stack.topScreen()->isVisible());
        stack.pop();
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// The forum password as the desktop's secret service would keep it.
class RecordedSecrets final : public ui::forums::SecretStore {
public:
    explicit RecordedSecrets(QStringList& removed) : m_removed(removed) {}
    void read(const QString&, std::function<void(std::optional<QString>)> done) override {
        done(std::nullopt);
    }
    void write(const QString&, const QString&,
               std::function<void(ui::forums::SecretWrite)> done) override {
        done(ui::forums::SecretWrite::Stored);
    }
    void remove(const QString& key, std::function<void()> done) override {
        m_removed << key;
        if (done) {
            done();
        }
    }

private:
    QStringList& m_removed;
};

// The erase on a library loaded without the start-up screen: the login goes, and the
// lists read the empty library.
TEST(MoreTab, EraseOfAllContentForgetsTheForumLoginToo) {
    QTemporaryDir home;
    const QString documents = home.filePath("Documents");
    foundation::Defaults defaults(home.filePath("Settings/defaults.plist"));
    std::unique_ptr<library::SongBook> book;
    setupEverything(
        defaults, documents,
        {"color-0.5 0.5 0.5 1", &styles::builtinStyles(), model::stylesCatalogue(), [] {}},
        [&] { book = std::make_unique<library::SongBook>(defaults, documents); });
    QStringList alerts;
    QStringList progress;
    QStringList removed;
    MainWindow window;
    window.setFeedback(std::make_unique<RecordedFeedback>(alerts, progress));
    window.setLaunchScreenHandler([](LaunchScreen) {});
    window.setSecretStoreFactory([&removed] { return std::make_unique<RecordedSecrets>(removed); });
    window.resize(1100, 760);
    window.show();
    window.showLibrary(*book, defaults, {});
    ASSERT_FALSE(book->mainLibrary().isEmpty());

    defaults.setString(ui::forums::kForumUserNameKey, "someone");
    window.tabBarController()->select(MainTab::More);
    window.moreScreen()->setConfirmation([](const ui::more::MoreConfirmation&) { return true; });
    window.moreScreen()->tapRow(2, 3);
    EXPECT_TRUE(book->mainLibrary().isEmpty());
    EXPECT_FALSE(defaults.hasStoredValue(ui::forums::kForumUserNameKey));
    EXPECT_EQ(removed, QStringList{ui::forums::kForumPasswordSecretKey});
    // The lists read the empty library once the erase's event is done: no section holds
    // a row.
    QCoreApplication::processEvents();
    const QAbstractItemModel& rows = *window.titleList()->table().model();
    int songs = 0;
    for (int section = 0; section < rows.rowCount(); ++section) {
        songs += rows.rowCount(rows.index(section, 0));
    }
    EXPECT_EQ(songs, 0);
    book->finishSaves();
}

// Erase in a window started as the program starts it: the library's reread after the
// erase reports no progress to the start-up load, long gone, and the window goes on with
// an empty library, the reset settings (on disk too) and no forum login.
TEST_F(StartUp, EraseOfAllContentLeavesARunningWindowWithResetSettings) {
    QStringList removed;
    window.setSecretStoreFactory([&removed] { return std::make_unique<RecordedSecrets>(removed); });
    start();
    ASSERT_FALSE(book->mainLibrary().isEmpty());
    const QString shown = book->mainLibrary().value(2);
    clickRow(table(), shown);
    ASSERT_EQ(chart().song().title, shown);
    const qsizetype reported = fractions.size();
    defaults.setString("TRANSPOSITION_PREFERENCE", "Eb");
    defaults.setInteger("COUNT_IN_BARS", 4);
    defaults.setBool("NIGHT_MODE", true);
    defaults.setDouble("PLAYER_FX", -500.0);
    defaults.setString(ui::forums::kForumUserNameKey, "someone");
    ASSERT_TRUE(defaults.synchronize().ok());

    window.tabBarController()->select(MainTab::More);
    window.moreScreen()->setConfirmation([](const ui::more::MoreConfirmation&) { return true; });
    window.moreScreen()->tapRow(2, 3);
    QCoreApplication::processEvents();

    EXPECT_EQ(fractions.size(), reported);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(book->mainLibrary().isEmpty());
    EXPECT_EQ(chart().song().title, QString()) << "the erased song left the song screen";
    EXPECT_TRUE(book->userSongTitles().isEmpty());
    EXPECT_EQ(removed, QStringList{ui::forums::kForumPasswordSecretKey});
    foundation::Defaults stored(home.filePath("Settings/defaults.plist"));
    EXPECT_EQ(stored.stringForKey("TRANSPOSITION_PREFERENCE"), "C");
    EXPECT_EQ(stored.integerForKey("COUNT_IN_BARS"), 2);
    EXPECT_FALSE(stored.hasStoredValue("NIGHT_MODE"));
    EXPECT_DOUBLE_EQ(stored.doubleForKey("PLAYER_FX"), -2000.0);
    EXPECT_FALSE(stored.hasStoredValue(ui::forums::kForumUserNameKey));
    // The success mark, and no error.
    EXPECT_TRUE(alerts.isEmpty());
    book->finishSaves();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The chord-chart settings while a chart is shown: the notation, night mode and minor
// symbol each change the chart at once (screenshots before and after each, in
// build/tests/app/chart_settings_*.png).
TEST_F(StartUp, ChartSettingsRedrawTheShownChartAtOnce) {
    start();
    auto* chart = window.findChild<ui::song::SongView*>();
    ASSERT_NE(chart, nullptr);
    PaintCounter counter(*chart);
    const auto snapshot = [&](const char* name) {
        QCoreApplication::processEvents();
        const QImage image = chart->grab().toImage();
        const QString path =
            QStringLiteral(ZORVI_BINARY_DIR "/tests/app/chart_settings_%1.png").arg(name);
        EXPECT_TRUE(window.grab().save(path));
        return image;
    };
    QImage before = snapshot("before");
    // As a user opens it: the song screen's chart-settings button.
    QAbstractButton* button = nullptr;
    for (auto* candidate : window.findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->accessibleName() == u"Chord Chart Settings") {
            button = candidate;
        }
    }
    ASSERT_NE(button, nullptr);
    button->click();
    QCoreApplication::processEvents();
    ui::platform::FormSheet* sheet = nullptr;
    for (auto* candidate : window.findChildren<ui::platform::FormSheet*>()) {
        if (candidate->isVisible()) {
            sheet = candidate;
        }
    }
    ASSERT_NE(sheet, nullptr);
    ui::platform::NavigationController& stack = sheet->navigationController();
    auto* settings = qobject_cast<ui::more::VisualSettingsScreen*>(stack.topScreen());
    ASSERT_NE(settings, nullptr);

    const struct {
        const char* name;
        std::function<void()> change;
        const char* key;
        QVariant value;
    } steps[] = {
        {"hand_written",
         [&] {
             settings->tap(0, ui::more::VisualSettingsScreen::Font);
             auto* fonts = qobject_cast<ui::more::SettingsScreen*>(stack.topScreen());
             ASSERT_NE(fonts, nullptr);
             fonts->table().rowView(0, 1)->click();
         },
         "SONG_VIEW_FONT", qint64(6)},
        {"night_mode",
         [&] {
             stack.popToRoot();
             settings->table().rowSwitch(0, ui::more::VisualSettingsScreen::NightMode)->click();
         },
         "NIGHT_MODE", true},
        {"minor_m",
         [&] {
             settings->tap(0, ui::more::VisualSettingsScreen::MinorSymbol);
             auto* minor = qobject_cast<ui::more::SettingsScreen*>(stack.topScreen());
             ASSERT_NE(minor, nullptr);
             minor->table().rowView(0, 1)->click();
         },
         "USE_M_FOR_MINOR", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        QCoreApplication::processEvents();
        const int paintsBefore = counter.paints;
        step.change();
        QCoreApplication::processEvents();
        EXPECT_GT(counter.paints, paintsBefore) << "the chart did not redraw";
        EXPECT_EQ(defaults.objectForKey(step.key), step.value);
        const QImage after = snapshot(step.name);
        EXPECT_NE(after, before) << "the chart looks as it did";
        before = after;
    }
    sheet->finishDone();
}

// The playback marker's colour, picked while a bar of the shown chart is marked (held,
// or paused in playback): the chart draws the marked bar in the new colour at once, not
// at its next bar (screenshots in build/tests/app/marker_*.png).
TEST_F(StartUp, TheMarkerColourRedrawsTheMarkedBarAtOnce) {
    start();
    auto* chart = window.findChild<ui::song::SongView*>();
    ASSERT_NE(chart, nullptr);
    const QPoint bar(chart->width() * 45 / 100, chart->height() / 5);
    QTest::mousePress(chart, Qt::LeftButton, {}, bar);
    ASSERT_TRUE(test::spinUntil([&] { return chart->selectionMode(); }));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, bar);
    QCoreApplication::processEvents();
    const auto snapshot = [&](const char* name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(
            QStringLiteral(ZORVI_BINARY_DIR "/tests/app/marker_%1.png").arg(name)));
        return chart->grab().toImage();
    };
    const QImage yellow = snapshot("yellow");
    // What of the chart is painted again: the marked bar must be (the sheet over the
    // chart has parts of it painted anyway).
    struct PaintedRegion : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                painted += static_cast<QPaintEvent*>(event)->region();
            }
            return false;
        }
    } region;
    chart->installEventFilter(&region);

    ui::platform::FormSheet* sheet = window.morePresenter()->presentChartSettings();
    ASSERT_NE(sheet, nullptr);
    ui::platform::NavigationController& stack = sheet->navigationController();
    auto* settings = qobject_cast<ui::more::VisualSettingsScreen*>(stack.topScreen());
    ASSERT_NE(settings, nullptr);
    settings->tap(0, ui::more::VisualSettingsScreen::PlaybackLocation);
    auto* marker = qobject_cast<ui::more::PlaybackLocationScreen*>(stack.topScreen());
    ASSERT_NE(marker, nullptr);
    QCoreApplication::processEvents();
    ASSERT_TRUE(chart->selectionMode()) << "the sheet took the marked bar away";
    region.painted = QRegion();
    marker->tap(1, 2);  // Light, Dark, Red, Yellow
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults.stringForKey("HIGHIGHTING_COLOR"), "Red");
    EXPECT_TRUE(region.painted.contains(bar)) << "the marked bar was not drawn again";
    EXPECT_NE(snapshot("red"), yellow);
    sheet->finishDone();
}

TEST_F(StartUp, TheMoreTabsSettingsRowsOpenTheirScreensOnItsStack) {
    start();
    window.tabBarController()->select(MainTab::More);
    ui::platform::NavigationController& stack =
        *window.tabBarController()->navigationController(MainTab::More);
    const struct {
        int section;
        int row;
        const char* titleKey;
    } rows[] = {{1, 0, "BACKGROUND_AUDIO"},
                {1, 1, nullptr},
                {1, 2, "LOW_CPU_MODE"},
                {1, 3, "DEFAULT_TO_FULL_SCREEN"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        window.moreScreen()->tapRow(r.section, r.row);
        ASSERT_EQ(stack.depth(), 2);
        EXPECT_EQ(stack.topScreen()->title(),
                  r.titleKey ? foundation::tr(QString::fromLatin1(r.titleKey)) : "AirTurn");
        EXPECT_TRUE(stack.topScreen()->isVisible());
        stack.pop();
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(StartUp, AnOpenedSongIsShownOnTheRightWithTheSongsTabSelected) {
    start();
    foundation::NotificationCenter center;
    OpenedImports imports([](std::function<void()> work) { work(); },
                          [this]() -> library::SongBook& { return *book; }, center);
    window.presentImports(imports);
    window.tabBarController()->select(MainTab::More);
    QSignalSpy finished(&imports, &OpenedImports::importFinished);
    const QString record = QStringList{"Opened Tune",
                                       "Me",
                                       "",
                                       "Medium Swing",
                                       "F",
                                       "",
                                       model::ZorviCoder::nascondi("[T44F^7 |Bb7 Z"),
                                       "",
                                       "0",
                                       "0"}
                               .join('=');
    imports.openArguments({"zorvib://" + QUrl::toPercentEncoding(record)}, home.path());
    imports.openArguments({home.filePath("missing.zvb")}, home.path());
    ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(chart().song().title, "Opened Tune");
    EXPECT_EQ(window.tabBarController()->selectedIndex(), static_cast<int>(MainTab::Songs));
    EXPECT_TRUE(rowOf(table(), "Opened Tune").isValid());
    EXPECT_EQ(progress.count("Importing…"), 2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Opening Songs: ")) << alerts.first().toStdString();
}

// An opened link that brings songs in but leaves a record out says which, and why, in
// an alert of its own.
TEST_F(StartUp, AnOpenedLinkWithARefusedRecordIsAnAlertNamingIt) {
    start();
    foundation::NotificationCenter center;
    OpenedImports imports([](std::function<void()> work) { work(); },
                          [this]() -> library::SongBook& { return *book; }, center);
    window.presentImports(imports);
    QSignalSpy finished(&imports, &OpenedImports::importFinished);
    const auto record = [](const QString& title) {
        return QStringList{
            title, "Me", "", "Medium Swing", "F", "", model::ZorviCoder::nascondi("[T44F^7 |Bb7 Z"),
            "",    "0",  "0"}
            .join('=');
    };
    const QString bad = QStringLiteral("Bad") + QChar(0xFFFE) + QStringLiteral("Title");
    imports.openArguments({"zorvib://" + QUrl::toPercentEncoding(record("Kept Tune") +
                                                                 "===" + record(bad) + "===Set")},
                          home.path());
    ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(book->containsSong("Kept Tune"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(),
              "Opening Songs: 1 record(s) of the import were refused.\nRecord 2 was not "
              "imported: its title holds U+FFFE, a character the library cannot store.");
}

// A save of the library that fails (the disk full) is an alert, once per cause, and
// the program goes on.
TEST_F(StartUp, AFailedLibrarySaveIsAnAlertOnce) {
    start();
    foundation::setDurableFailureHook([](foundation::DurableStep step, const QString& path) {
        return step == foundation::DurableStep::Write && path.contains("UserSongs") ? ENOSPC : 0;
    });
    ASSERT_TRUE(book->addUserSong("Unsaved", "Me", "Medium Swing", "4/4", "C", "[T44C |F Z"));
    EXPECT_FALSE(book->savePersistenceData());
    EXPECT_FALSE(book->savePersistenceData());
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(test::spinUntil([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith(
        "Your Library Could Not Be Saved: The file could not be written. "))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().endsWith("UserSongs.plist: No space left on device"))
        << alerts.first().toStdString();
    EXPECT_TRUE(book->savePersistenceData());
}

// A Trash made while the settings file cannot be replaced (its rename failing after the
// library file's landed) is an alert, and the lists go back to what is stored: it was
// shown done with no alert, and lost at the quit.
TEST_F(StartUp, ATrashWhoseSettingsCannotBeReplacedIsAnAlertAndTheListsGoBack) {
    start();
    const QStringList shown = shownTitles(table());
    ASSERT_GE(shown.size(), 2);
    const QString settings = foundation::replacedFileOf(home.filePath("Settings/defaults.plist"));
    foundation::setDurableFailureHook(
        [settings](foundation::DurableStep step, const QString& path) {
            return step == foundation::DurableStep::Rename && path == settings ? EIO : 0;
        });
    ASSERT_TRUE(book->trashSong(shown.first()));
    EXPECT_FALSE(book->savePersistenceData());
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(test::spinUntil([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Your Library Could Not Be Saved: "))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().endsWith("defaults.plist: Input/output error"))
        << alerts.first().toStdString();
    EXPECT_FALSE(book->isTrashed(shown.first()));
    EXPECT_TRUE(test::spinUntil([&] { return shownTitles(table()) == shown; }));
    foundation::Defaults storedSettings(home.filePath("Settings/defaults.plist"));
    library::SongBook stored(storedSettings, documents);
    EXPECT_FALSE(stored.isTrashed(shown.first()));
    EXPECT_TRUE(stored.trashedSongs().isEmpty());
}

// A library that can only be read: the start's alert says so under its own title; a
// change is refused and said with its reason filled in (it showed a raw "(%@)" and
// promised retries that kept failing), an import is refused before it shows a song,
// and once the folder can be written a change is stored.
TEST_F(StartUp, ALibraryThatCanOnlyBeReadRefusesChangesUntilItCanBeWritten) {
    QDir().mkpath(documents);
    ASSERT_TRUE(library::SongBook::seedExercisesIfMissing(documents));
    defaults.setString("VERSION", "0.0.1");
    foundation::setDurableFailureHook([](foundation::DurableStep step, const QString&) {
        return step == foundation::DurableStep::Lock ? EACCES : 0;
    });
    start();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Your Library Can Only Be Read: The library was read, "))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().endsWith(":\nPermission denied")) << alerts.first().toStdString();
    const QStringList shown = shownTitles(table());
    ASSERT_FALSE(shown.isEmpty());

    // Refused by the library itself, before anything changes, and said once.
    EXPECT_FALSE(book->trashSong(shown.first()));
    ASSERT_TRUE(test::spinUntil([&] { return alerts.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.at(1),
              "Your Library Can Only Be Read: The change was not kept, because the "
              "library can only be read here (" +
                  QDir::toNativeSeparators(documents) +
                  ": Permission denied). The lists show the library as it is "
                  "stored. Zorvi Pro looks again at your next change, and keeps "
                  "it once the folder can be written.");
    EXPECT_FALSE(book->isTrashed(shown.first()));
    EXPECT_EQ(shownTitles(table()), shown);

    foundation::NotificationCenter center;
    OpenedImports imports([](std::function<void()> work) { work(); },
                          [this]() -> library::SongBook& { return *book; }, center);
    window.presentImports(imports);
    QSignalSpy finished(&imports, &OpenedImports::importFinished);
    const auto link = [](const QString& title) {
        return "zorvib://" + QUrl::toPercentEncoding(QStringList{
                                 title, "Me", "", "Medium Swing", "F", "",
                                 model::ZorviCoder::nascondi("[T44F^7 |Bb7 Z"), "", "0", "0"}
                                                         .join('='));
    };
    imports.openArguments({link("Refused Tune")}, home.path());
    ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 1; }));
    ASSERT_EQ(alerts.size(), 3);
    EXPECT_EQ(alerts.at(2), "Opening Songs: The library can only be read here (" +
                                QDir::toNativeSeparators(documents) +
                                ": Permission denied): it is shown as it is, and changes are "
                                "refused.");
    EXPECT_FALSE(book->containsSong("Refused Tune"));

    // Writable again: the next import is stored, the trash too.
    foundation::setDurableFailureHook({});
    imports.openArguments({link("Kept Tune")}, home.path());
    ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(chart().song().title, "Kept Tune");
    ASSERT_TRUE(book->trashSong(shown.first()));
    EXPECT_TRUE(book->savePersistenceData());
    EXPECT_FALSE(book->files().lastSaveFailed());
    EXPECT_EQ(alerts.size(), 3);
    foundation::Defaults storedSettings(home.filePath("Settings/defaults.plist"));
    library::SongBook stored(storedSettings, documents);
    EXPECT_TRUE(stored.containsSong("Kept Tune"));
    EXPECT_TRUE(stored.isTrashed(shown.first()));
}

// A library file that could not be used at the start is an alert that says what
// happened and where the file is, not an empty list without a word: a damaged file
// (kept aside) and one that could not be read (left where it is, never written).
TEST_F(StartUp, ALibraryFileTheLoadCouldNotUseIsAnAlertNamingTheFile) {
    const QString file = QDir(documents).filePath("UserSongs.plist");
    QDir().mkpath(documents);
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?><plist><array><dict><key>title");
    damaged.close();
    defaults.setString("VERSION", "0.0.1");
    start();
    ASSERT_EQ(alerts.size(), 1);
    const QStringList kept = QDir(documents).entryList({"UserSongs.plist.corrupt-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Your Library Could Not Be Read: "))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(QDir(documents).filePath(kept.first())))
        << alerts.first().toStdString();
    EXPECT_TRUE(shownTitles(table()).isEmpty());
}

// A start that set a damaged library file aside, with no version stored yet, showed the
// welcome of a first installation, saying the library holds the exercises, over an
// empty list: the alert alone says what happened.
TEST_F(StartUp, ASetAsideLibraryGetsNoWelcomeThatPromisesTheExercises) {
    QDir().mkpath(documents);
    QFile damaged(QDir(documents).filePath("UserSongs.plist"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<?xml version=\"1.0\"?><plist><array><dict><key>title");
    damaged.close();
    ASSERT_FALSE(defaults.hasStoredValue("VERSION"));
    start();
    EXPECT_TRUE(shownTitles(table()).isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Your Library Could Not Be Read: "));
    EXPECT_EQ(launched, QList<LaunchScreen>{LaunchScreen::None});
}

TEST_F(StartUp, ALibraryFileThatCannotBeReadIsAnAlertAndStaysWhereItIs) {
    const QString file = QDir(documents).filePath("UserSongs.plist");
    ASSERT_TRUE(QDir().mkpath(file));  // a folder in its place: no read gets its bytes
    defaults.setString("VERSION", "0.0.1");
    start();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Your Library Could Not Be Read: "))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(file + ": not a regular file"))
        << alerts.first().toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(QDir(documents).entryList({"UserSongs.plist.*"}), QStringList());
}

// Records of the library file the load could not make songs of were only logged: the
// next save leaves them out, so the user hears where their copy is.
TEST_F(StartUp, RecordsTheLoadLeftOutAreAnAlertNamingTheirCopy) {
    QVariantList records;
    for (const QString title : {"Kept Alpha", "Kept Bravo"}) {
        records << QVariantMap{{"title", title},
                               {"composer", "Me"},
                               {"style", "Medium Swing"},
                               {"keySignature", "C"},
                               {"chordProgression", "[T44C^7 |F7 Z"}};
    }
    records.insert(1, QStringLiteral("not a song"));
    QDir().mkpath(documents);
    QFile file(QDir(documents).filePath("UserSongs.plist"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*foundation::PropertyList::write(records, foundation::PropertyListFormat::Xml));
    file.close();
    defaults.setString("VERSION", "0.0.1");
    start();
    const QStringList kept = QDir(documents).entryList({"UserSongs.plist.rejected-*"});
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(),
              "Your Library Could Not Be Read: 1 song record(s) of the library file could not "
              "be loaded, so they are left out of the library. They were kept as:\n" +
                  QDir(documents).filePath(kept.first()));
    EXPECT_EQ(shownTitles(table()), (QStringList{"Kept Alpha", "Kept Bravo"}));
}

// A reload that met a read error once emptied the lists the window showed: they stay,
// and the alert says why, once for a cause; a reload that reads the file again shows
// the other program's song.
TEST_F(StartUp, AReloadThatCannotReadTheFileKeepsTheListsAndSaysWhy) {
    start();
    ASSERT_TRUE(book->savePersistenceData().ok());  // nothing waits to be saved: it reloads
    const QStringList shown = shownTitles(table());
    ASSERT_FALSE(shown.isEmpty());
    {
        foundation::Defaults store(home.filePath("Settings/defaults.plist"));
        library::SongBook::Options options;
        options.retryTimer = library::makeIdleRetryTimer();
        library::SongBook other(store, documents, std::move(options));
        ASSERT_TRUE(other.addUserSong("From Elsewhere", "X", "Funk", "", "E", "[E7   Z"));
        ASSERT_TRUE(other.savePersistenceData().ok());
    }
    const QString file = QDir(documents).filePath("UserSongs.plist");
    foundation::setDurableFailureHook([&](foundation::DurableStep step, const QString& path) {
        return step == foundation::DurableStep::Read && path == file ? EIO : 0;
    });
    EXPECT_FALSE(book->files().reloadIfChangedOnDisk());
    EXPECT_FALSE(book->files().reloadIfChangedOnDisk());  // the next return to the front
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(test::spinUntil([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTitles(table()), shown);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith(
        "Your Library Could Not Be Read: Another program changed the library file, and it "
        "could not be read again, so the songs shown stay as they were."))
        << alerts.first().toStdString();
    EXPECT_TRUE(alerts.first().contains(file)) << alerts.first().toStdString();

    EXPECT_TRUE(book->files().reloadIfChangedOnDisk());
    ASSERT_TRUE(test::spinUntil([&] { return shownTitles(table()).contains("From Elsewhere"); }));
    EXPECT_EQ(alerts.size(), 1);
}

// A save that still fails is retried and not alerted again; once a save has succeeded,
// a later failure is an alert again. The alert says when the next tries come.
TEST_F(StartUp, ASaveThatFailsAgainAfterASuccessIsAnAlertAgain) {
    start();
    const auto fullDisk = [] {
        foundation::setDurableFailureHook([](foundation::DurableStep step, const QString& path) {
            return step == foundation::DurableStep::Write && path.contains("UserSongs") ? ENOSPC
                                                                                        : 0;
        });
    };
    fullDisk();
    ASSERT_TRUE(book->addUserSong("Unsaved", "Me", "Medium Swing", "4/4", "C", "[T44C |F Z"));
    EXPECT_FALSE(book->savePersistenceData());
    EXPECT_FALSE(book->savePersistenceDataUserDefaults());  // the focus-out's try
    ASSERT_TRUE(test::spinUntil([&] { return !alerts.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains(
        "Zorvi Pro tries again at your next change, when its window loses the focus and when "
        "you quit."))
        << alerts.first().toStdString();

    foundation::setDurableFailureHook({});
    EXPECT_TRUE(book->savePersistenceDataUserDefaults());
    fullDisk();
    ASSERT_TRUE(book->addUserSong("Unsaved 2", "Me", "Medium Swing", "4/4", "C", "[T44C |F Z"));
    EXPECT_FALSE(book->savePersistenceData());
    foundation::setDurableFailureHook({});
    ASSERT_TRUE(test::spinUntil([&] { return alerts.size() == 2; }));
    EXPECT_EQ(alerts.at(1), alerts.at(0));
    EXPECT_TRUE(book->savePersistenceDataUserDefaults());  // the quit's try
    EXPECT_FALSE(book->files().lastSaveFailed());
}

// Every control of the window as assistive tools reach it: the tabs as page tabs, the
// player's buttons, the song list.
TEST_F(StartUp, TheControlsCarryTheirNamesAndRolesInTheAccessibilityTree) {
    start();
    QList<std::pair<QString, QAccessible::Role>> found;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                               int depth) {
        if (!node || depth > 40) {
            return;
        }
        found.append({node->text(QAccessible::Name), node->role()});
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&window), 0);
    const auto has = [&](const QString& name, QAccessible::Role role) {
        return std::find(found.begin(), found.end(), std::pair{name, role}) != found.end();
    };
    for (const QString tab : {"Songs", "Playlists", "Forums", "More"}) {
        EXPECT_TRUE(has(tab, QAccessible::PageTab)) << tab.toStdString();
    }
    EXPECT_TRUE(has("Play", QAccessible::Button));
    EXPECT_TRUE(has("Stop", QAccessible::Button));
    EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                            [](const auto& entry) { return entry.first == "Chart"; }));
}

// The More tab's Version row as a screen reader reads it: the version, two blanks and
// the build number in parentheses.
TEST_F(StartUp, TheMoreTabsVersionRowReadsTheVersionAndTheBuild) {
    start();
    window.tabBarController()->select(MainTab::More);
    QCoreApplication::processEvents();
    QStringList details;
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                               int depth) {
        if (!node || depth > 40) {
            return;
        }
        if (node->role() == QAccessible::ListItem &&
            node->text(QAccessible::Name) == QLatin1String("Version")) {
            details << node->text(QAccessible::Description);
        }
        for (int i = 0; i < node->childCount(); ++i) {
            walk(node->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window.moreScreen()), 0);
    ASSERT_FALSE(bundleBuildVersion().isEmpty());
    EXPECT_EQ(details, QStringList{bundleVersion() + "  (" + bundleBuildVersion() + ")"});
}

// The screenshots looked at when the window changes: the Songs tab with a song open and
// the More tab, at 1x and 2x (written to ZORVI_HOME when it is set).
TEST_F(StartUp, Screenshots) {
    const QPalette platformColors = QApplication::palette();
    setupAppearance(*qApp);
    const QString folder = qEnvironmentVariable("ZORVI_SCREENSHOTS", home.path());
    window.setStartupProgress(0.4);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("window_startup.png")));
    start();
    clickRow(table(), book->mainLibrary().value(2));
    const auto shoot = [&](MainTab tab, const char* name, qreal scale) {
        window.tabBarController()->select(tab);
        QCoreApplication::processEvents();  // the bars show the buttons they were given
        QImage image(window.size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        window.render(&image);
        EXPECT_TRUE(image.save(
            QDir(folder).filePath(QStringLiteral("window_%1_%2x.png").arg(name).arg(scale))));
    };
    for (const qreal scale : {1.0, 2.0}) {
        shoot(MainTab::Songs, "songs", scale);
        shoot(MainTab::More, "more", scale);
    }
    // The smallest window: the lists and the song screen side by side, still usable.
    window.resize(kMinimumWindowSize);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), kMinimumWindowSize);
    window.tabBarController()->select(MainTab::Songs);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("window_songs_minimum.png")));
    window.tabBarController()->select(MainTab::More);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath("window_more_minimum.png")));
    EXPECT_GE(window.songScreen()->width(),
              ui::platform::SplitViewController::kDetailMinimumWidthPx);
    QApplication::setPalette(platformColors);
}

TEST(WindowPlacement, TheFirstWindowFitsTheScreenAtAnyScale) {
    struct Case {
        const char* name;
        QRect available;
        QSize expected;
    };
    const Case cases[] = {
        {"large screen", {0, 0, 2560, 1400}, kPreferredWindowSize},
        {"1366 x 768 at scale 2", {0, 0, 683, 360}, {680, 360}},
        {"1920 x 1080 at scale 2", {0, 0, 960, 516}, {864, 464}},
        {"1280 x 800 at scale 1", {0, 28, 1280, 772}, {1100, 694}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect frame = firstWindowFrame(c.available);
        EXPECT_EQ(frame.size(), c.expected);
        EXPECT_EQ(frame.center(), c.available.center());
    }
    EXPECT_TRUE(frameFits({100, 100, 800, 600}, {0, 0, 1920, 1080}));
    EXPECT_FALSE(frameFits({2000, 100, 800, 600}, {0, 0, 1920, 1080}));  // a screen gone
    EXPECT_FALSE(frameFits({0, 0, 1100, 760}, {0, 0, 960, 516}));        // now too large
}

TEST(WindowPlacement, TheWindowComesBackWhereItWasWithItsSplit) {
    QTemporaryDir home;
    foundation::Defaults defaults(home.filePath("defaults.plist"));
    library::SongBook book(defaults, home.filePath("Documents"));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(available.topLeft() + QPoint(30, 40),
                       QSize(std::max(kMinimumWindowSize.width(), available.width() * 7 / 8),
                             std::max(kMinimumWindowSize.height(), available.height() * 3 / 4)));
    QByteArray split;
    {
        MainWindow window;
        window.restorePlacement(defaults);
        window.show();
        window.showLibrary(book, defaults, {});
        window.setGeometry(placed);
        window.splitView()->setListsHidden(true);
        split = window.splitView()->saveState();
        window.savePlacement(defaults);
    }
    MainWindow again;
    again.restorePlacement(defaults);
    again.showLibrary(book, defaults, {});
    EXPECT_EQ(again.size(), placed.size());
    EXPECT_EQ(again.pos(), placed.topLeft());
    EXPECT_TRUE(again.splitView()->listsHidden());
    EXPECT_GE(again.minimumSize().width(), kMinimumWindowSize.width());
}

}  // namespace
}  // namespace app

namespace app {
// The control bar is on screen under the chart once the window stands: its play and
// stop and the buttons that open the settings tray are where a user can press them.
TEST_F(StartUp, TheControlBarSitsInsideTheSongScreen) {
    start();
    QCoreApplication::processEvents();
    auto* bar = window.findChild<ui::player::PlayerControls*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 0);
    EXPECT_TRUE(bar->parentWidget()->rect().contains(bar->geometry()));
    EXPECT_TRUE(bar->playButton()->isVisible());
    EXPECT_TRUE(bar->button(ui::player::TrayPage::Tempo)->isVisible());
}

// The desktop's keys for the window's commands: Ctrl+F opens the Songs tab with the focus
// in its search field, F1 the song screen's help, Ctrl+Q asks to quit; the search field's
// and the help button's tooltips name their keys.
TEST_F(StartUp, TheDesktopKeysReachSearchHelpAndQuit) {
    using ui::platform::MainTab;
    start();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.tabBarController()->select(MainTab::More);

    QTest::keySequence(&window, kFindKey);
    EXPECT_EQ(window.tabBarController()->selectedIndex(), static_cast<int>(MainTab::Songs));
    QLineEdit& search = window.titleList()->searchField();
    EXPECT_TRUE(search.hasFocus());
    const QString find = kFindKey.toString(QKeySequence::NativeText);
    EXPECT_TRUE(search.toolTip().endsWith("(" + find + ")")) << search.toolTip().toStdString();

    QTest::keySequence(&window, kHelpKey);
    auto* help = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(help, nullptr) << "F1 opened no help sheet";
    help->close();

    QSignalSpy quit(&window, &MainWindow::quitRequested);
    QTest::keySequence(&window, kQuitKey);
    EXPECT_EQ(quit.count(), 1);
}

}  // namespace app
