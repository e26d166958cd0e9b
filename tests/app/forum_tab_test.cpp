/*
 * Runs the window's forum screens against pages and search results served on the loopback host,
 * from a clicked song link to the share browser, the song search and the refusal shown when no web
 * view can be made. The fixture points the settings at its server before startup; a test adds the
 * answers it needs, calls start() to build the book and show the library, and sets up the engine
 * before it opens a forum screen. Pages, scripts and imports finish in the event loop, so results
 * are awaited with test::spinUntil before they are checked.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "../ui/forums/loopback_server.h"
#include "app/forum_screens.h"
#include "app/main_window.h"
#include "app/opened_imports.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"
#include "styles/style_catalog.h"
#include "ui/forums/forum_addresses.h"
#include "ui/forums/forum_browser.h"
#include "ui/forums/song_search_view_controller.h"
#include "ui/forums/store_search.h"
#include "ui/forums/web_engine_loader.h"
#include "ui/library/playlists_tab.h"
#include "ui/more/settings_routines.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/tab_bar_controller.h"
#include "ui/web_engine/engine_surface.h"

namespace app {
namespace {

using ui::platform::MainTab;

// Keeps each alert as "title: message" instead of showing it, so a test can require that none was
// raised and print those that were.
struct QuietFeedback final : Feedback {
    void showAlert(const QString& title, const QString& message) override {
        alerts.append(title + ": " + message);
    }
    void showProgress(const QString&) override {}
    void dismissProgress(bool) override {}
    QStringList alerts;
};

// Joins ten fields with '=' and escapes the whole record for the link. Empty fields must stay,
// since they still get their separators: the record reads title=Me==Medium Swing=F==chart==0=0,
// with the chart passed through nascondi first.
QString songLink(const QString& title) {
    const QString record =
        QStringList{
            title, "Me", "", "Medium Swing", "F", "", model::ZorviCoder::nascondi("[T44F^7 |Bb7 Z"),
            "",    "0",  "0"}
            .join('=');
    return "zorvib://" + model::escapedStringForURL(record);
}

// The window from its start to the Forums tab on a forum served on the loopback host:
// a clicked song link lands in the library and is shown.
class ForumTab : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        auto quiet = std::make_unique<QuietFeedback>();
        // Taken before the move, which leaves `quiet` null. The window owns the object from then
        // on, so this pointer is only for reading the alerts while the window lives.
        feedback = quiet.get();
        window.setFeedback(std::move(quiet));
        window.resize(1100, 760);
        window.show();
        // The address comes from the running server and must be in the defaults before start(),
        // which hands the same defaults to the setup, the book and the window.
        defaults.setString(QString::fromLatin1(ui::forums::kForumHomeAddressKey),
                           server.url("/forums/forum.php?styleid=13").toString());
        defaults.setString(QString::fromLatin1(ui::forums::kForumDomainKey), "127.0.0.1");
        defaults.setBool(QString::fromLatin1(ui::forums::kForumsVisitedKey), true);
    }

    // Takes the window through the real startup: the first callback sets everything up and builds
    // the book, passing its loading progress on, and the finishing handler shows the library. That
    // handler dereferences `book`, so the book has to be built by then. Tests may use `book` only
    // after this returns.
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
            StartupLoad::Handlers{[](double) {},
                                  [this] { window.showLibrary(*book, defaults, {}); }});
        load->start();
        ASSERT_TRUE(test::spinUntil([&] { return window.startupIsDone(); }));
        // One more round for events that the end of the startup has queued.
        QCoreApplication::processEvents();
    }

    // The program loads the engine's module from beside itself; a test program links it.
    void useLinkedEngine() {
        // Call this before a forum screen is opened, since the browser is made at that moment.
        window.forumScreens()->setWebEngineLoader([] {
            return ui::forums::WebEngineModule{ui::web_engine::makeEngineSurface, {}};
        });
    }

    // Members are built in this order and destroyed in reverse. `home` comes before the paths made
    // from it, and `window` is last so that it goes before the book and the defaults it was given.
    ui::forums::test::LoopbackServer server;
    QTemporaryDir home;
    QString documents = home.filePath("Documents");
    foundation::Defaults defaults{home.filePath("Settings/defaults.plist")};
    ui::more::SettingsEnvironment settings{"color-0.5 0.5 0.5 1", &styles::builtinStyles(),
                                           model::stylesCatalogue(), [] {}};
    std::unique_ptr<library::SongBook> book;
    std::unique_ptr<StartupLoad> load;
    QuietFeedback* feedback = nullptr;
    MainWindow window;
};

TEST_F(ForumTab, AClickedSongLinkOnTheForumLandsInTheLibrary) {
    const QString link = songLink("Forum Tune");
    // The page is registered by its path alone, though the forum address set in SetUp also carries
    // a query.
    server.page("/forums/forum.php",
                "<html><body style='font:20px sans-serif'><h1>Posts</h1><p><a id='song' href='" +
                    link.toUtf8() + "'>Forum Tune</a></p></body></html>");
    start();
    foundation::NotificationCenter center;
    // The runner does its work at once on the calling thread, and the book is fetched through a
    // function when it is needed. `center` is declared first so that it outlives the imports.
    OpenedImports imports([](std::function<void()> work) { work(); },
                          [this]() -> library::SongBook& { return *book; }, center);
    window.presentImports(imports);
    useLinkedEngine();
    EXPECT_EQ(window.forumScreens()->tabBrowser(), nullptr) << "no web engine before the tab";

    // Selecting the tab is what makes the browser; the check above shows there was none before.
    window.tabBarController()->select(MainTab::Forums);
    ui::forums::ForumBrowser* browser = window.forumScreens()->tabBrowser();
    ASSERT_NE(browser, nullptr);
    // Both conditions are needed: the browser must show its web view, and the page must have
    // finished loading, or the script below might not find the link.
    ASSERT_TRUE(test::spinUntil([&] {
        return browser->face() == ui::forums::ForumBrowser::Face::Browsing &&
               !browser->surface().isLoading();
    }));
    QTest::qWait(200);  // the page's first frame, which takes the input

    QVariantList at;
    bool measured = false;
    // The script answers later through the callback, with the centre of the link in the page's
    // viewport. `measured` is kept apart from `at` so that an empty answer ends the wait and fails
    // the size check instead of running into the timeout.
    browser->surface().runScript(
        "(function(){var r=document.getElementById('song').getBoundingClientRect();"
        "return [r.x+r.width/2,r.y+r.height/2];})()",
        [&](const QVariant& value) {
            at = value.toList();
            measured = true;
        });
    ASSERT_TRUE(test::spinUntil([&] { return measured; }));
    ASSERT_EQ(at.size(), 2);
    // The spy must listen before the click, or a quick import could finish unseen.
    QSignalSpy finished(&imports, &OpenedImports::importFinished);
    // A web engine view takes its mouse input through its focus proxy, a child widget; a click
    // sent to the view itself wouldn't reach the page.
    QTest::mouseClick(browser->webView()->focusProxy(), Qt::LeftButton, {},
                      QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(test::spinUntil([&] { return finished.size() == 1; }));
    EXPECT_EQ(finished.first().first().toInt(), 1);
    EXPECT_TRUE(book->song("Forum Tune").has_value());
    EXPECT_EQ(window.songScreen()->song().title, "Forum Tune");
    // The import leaves the Forums tab by itself, so the user sees the new song.
    EXPECT_EQ(window.tabBarController()->selectedIndex(), static_cast<int>(MainTab::Songs));
    EXPECT_TRUE(feedback->alerts.isEmpty()) << feedback->alerts.join('\n').toStdString();
}

TEST_F(ForumTab, TheShareBrowserAndTheSongSearchOpenOverTheWindow) {
    server.page("/forums/forum.php",
                "<html><body style='font:20px sans-serif'><h1>New post</h1>"
                "<textarea rows=6 cols=40></textarea></body></html>");
    QJsonArray results;
    // Only the track name differs, "Blue Bossa 1" to "Blue Bossa 3", so the text of row 0 also
    // shows that the order was kept.
    for (int i = 1; i <= 3; ++i) {
        results.append(QJsonObject{{"trackName", QString("Blue Bossa %1").arg(i)},
                                   {"artistName", "The Quartet"},
                                   {"collectionName", "Live at the Club"},
                                   {"trackViewUrl", "https://store.example/t"}});
    }
    server.serve("/search", {200,
                             "application/json",
                             QJsonDocument(QJsonObject{{"results", results}}).toJson(),
                             {},
                             false,
                             false});
    // Set before start(), like the forum's address, and served above by its path without the
    // query.
    defaults.setString(QString::fromLatin1(ui::forums::kStoreSearchAddressKey),
                       server.url("/search?entity=song&attribute=songTerm&term=").toString());
    start();
    useLinkedEngine();
    // The pictures go to the standard documents folder, not to the fixture's `documents`, which is
    // removed with the temporary home. Saving a picture doesn't create folders, hence the mkpath.
    const QString shots = QDir(foundation::Paths::standard().documents()).filePath("screenshots");
    QDir().mkpath(shots);

    // The playlist screen's share to the forum opens the share browser over the window.
    Q_EMIT window.playlistsTab()->forumShareRequested();
    // No wait is needed here: the sheet has to exist by the time the signal's emission returns.
    auto* sheet = window.findChild<ui::platform::FormSheet*>();
    ASSERT_NE(sheet, nullptr);
    auto* share =
        qobject_cast<ui::forums::ForumBrowser*>(sheet->navigationController().rootScreen());
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->role(), ui::forums::ForumBrowserRole::Share);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_TRUE(test::spinUntil([&] {
        return share->face() == ui::forums::ForumBrowser::Face::Browsing &&
               !share->surface().isLoading();
    }));
    // A loaded page may not be painted yet, and the grab would then save an empty view.
    QTest::qWait(300);
    EXPECT_TRUE(sheet->grab().save(QDir(shots).filePath("share_browser.png")));
    // Closing may delete the sheet or only hide it. The guarded pointer turns null on deletion, so
    // the wait below can test for either without touching a dead widget.
    QPointer<ui::platform::FormSheet> gone(sheet);
    share->doneAction()->trigger();
    ASSERT_TRUE(test::spinUntil([&] { return gone.isNull() || !gone->isVisible(); }));

    ui::forums::SongSearchViewController* search =
        window.forumScreens()->presentSongSearch("Blue Bossa");
    using Section = ui::forums::SongSearchViewController::Section;
    // The two sections search separately, and both must be finished before the rows are read and
    // the picture is taken.
    ASSERT_TRUE(test::spinUntil([&] {
        return !search->isSearching(Section::Store) && !search->isSearching(Section::MusicFolder);
    }));
    EXPECT_EQ(search->rowCount(Section::Store), 3);
    EXPECT_EQ(search->rowText(Section::Store, 0), "Blue Bossa 1");
    QTest::qWait(100);
    EXPECT_TRUE(
        ui::platform::FormSheet::of(search)->grab().save(QDir(shots).filePath("song_search.png")));
}

// For root with the engine's sandbox on, a web view would abort the program; without
// the engine's module (a broken install; this test program has none beside it) there is
// no web view: the tab and the share browser say why instead, and no browser is made.
class ForumTabWithoutEngine : public ForumTab, public ::testing::WithParamInterface<const char*> {};

// The parameter both picks the case and is the text the explanation must contain. The tab and the
// share browser are then held to the same refusal: the tab shows it as a label, the share browser
// as an alert with the same message.
TEST_P(ForumTabWithoutEngine, TheForumsSayWhy) {
    start();
    const std::string why = GetParam();
    // Each case leaves one reason to refuse. For "root" the linked engine is present, so a missing
    // module can't be the cause; in the other case the check answers false, so the result doesn't
    // depend on which user runs the tests.
    if (why == "root") {
        useLinkedEngine();
        window.forumScreens()->setWebEngineCheck([] { return true; });
    } else {
        window.forumScreens()->setWebEngineCheck([] { return false; });
    }
    window.tabBarController()->select(MainTab::Forums);
    EXPECT_EQ(window.forumScreens()->tabBrowser(), nullptr);
    // The tab still gets a root screen, with a label in place of the browser.
    ui::platform::Screen* root =
        window.tabBarController()->navigationController(MainTab::Forums)->rootScreen();
    ASSERT_NE(root, nullptr);
    auto* label = qobject_cast<QLabel*>(root->content());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QString::fromStdString(why))) << label->text().toStdString();
    // A screen reader must be given the same explanation as the eye.
    EXPECT_EQ(label->accessibleName(), label->text());
    EXPECT_TRUE(label->isVisible());

    // A null result alone isn't enough: no empty sheet may be left over the window either.
    EXPECT_EQ(window.forumScreens()->presentShareBrowser(), nullptr);
    EXPECT_EQ(window.findChild<ui::platform::FormSheet*>(), nullptr);
    auto* alert = window.findChild<ui::platform::Alert*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), label->text());
    // Closes the alert so that it isn't still open when the window is torn down.
    alert->dismissWithButtonIndex(0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, ForumTabWithoutEngine,
                         ::testing::Values("root", "libzorvi_forum_web.so"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // module's file name can't serve as one. The names follow the order
                             // of the values above: index 0 is "root", and a third value would
                             // need a name of its own.
                             return std::string(info.index == 0 ? "AsRoot" : "WithoutTheModule");
                         });

}  // namespace
}  // namespace app
