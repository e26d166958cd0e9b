/*
 * Drives a real forum browser, engine included, against a small HTTP server on the loopback
 * address, and checks what a user would see or have imported. SetUp() fills the server and the
 * addresses, a test may replace a page, and open() then builds the browser from the fixture's
 * services. Page work runs in real time and is awaited with waitFor(), browsing() or settle(); the
 * browser's own delays run on a manual clock and pass when advance() is called.
 */
#include <QAccessible>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "forum_test_support.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "loopback_server.h"
#include "ui/forums/external_links.h"
#include "ui/forums/forum_browser.h"
#include "ui/forums/forum_login.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/web_engine/engine_surface.h"

namespace ui::forums {
namespace {

using test::FakeLinks;
using test::LoopbackServer;
using test::waitFor;

// Lets the engine's processes and the page's scripts run for a while.
void settle(int ms) {
    // No condition ends this early, unlike waitFor(): the full time passes. That suits checks that
    // something did not happen, where there is no event to wait for.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// Keeps secrets in memory and answers before the call returns, so a test can read `secrets`
// straight afterwards. Clearing `running` makes writes report `notKeptBecause`, while reads and
// removals go on as before.
class FakeSecrets final : public SecretStore {
public:
    void read(const QString& key, std::function<void(std::optional<QString>)> done) override {
        done(secrets.contains(key) ? std::optional<QString>(secrets.value(key)) : std::nullopt);
    }
    void write(const QString& key, const QString& secret,
               std::function<void(ui::forums::SecretWrite)> done) override {
        if (running) {
            secrets.insert(key, secret);
        }
        done(running ? ui::forums::SecretWrite::Stored : notKeptBecause);
    }
    void remove(const QString& key, std::function<void()> done) override {
        secrets.remove(key);
        if (done) {
            done();
        }
    }
    QHash<QString, QString> secrets;
    bool running = true;
    ui::forums::SecretWrite notKeptBecause = ui::forums::SecretWrite::NoService;
};

// Compared with the imported text character by character, so the percent escapes must come through
// the engine and the hand-over unchanged.
const QByteArray kCurrentLink = "zorvib://A%20Song%3DJobim%3D%3DBossa%20Nova%3DC";
const QByteArray kLegacyLink = "zorvibook://Old%20Song%3DSomeone";

class ForumBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.port() > 0);
        addresses.forumDomain = QStringLiteral("127.0.0.1");
        // .invalid is a reserved top-level name that does not resolve, so a request let through to
        // these domains would reach no real site.
        addresses.productSiteDomain = QStringLiteral("product.invalid");
        addresses.webSearchDomain = QStringLiteral("search.invalid");
        addresses.home = server.url(QStringLiteral("/forums/forum.php?styleid=13"));
        addresses.login = server.url(QStringLiteral("/forums/login.php?do=login"));
        addresses.mobileLogin = server.url(QStringLiteral("/forums/mobile.php?do=login"));
        // The foreign link names this same machine as localhost. By name that is another host, so
        // the browser must refuse it, but the port is the server's, so a load that got through
        // could show up in hits().
        const QByteArray port = QByteArray::number(server.port());
        server.page(
            QStringLiteral("/forums/forum.php"),
            "<html><head><title>Forum</title></head><body style='font:18px sans-serif;"
            "background:#fff'><h1>Song forum</h1>"
            "<p><a id='current' href='" +
                kCurrentLink +
                "'>Current song link</a></p>"
                "<p><a id='legacy' href='" +
                kLegacyLink +
                "'>Legacy song link</a></p>"
                "<p><a id='window' href='/forums/thread.php?t=1' target='_blank'>A thread in "
                "a new window</a></p>"
                "<p><a id='foreign' href='http://localhost:" +
                port + "/elsewhere.html'>Another site</a></p></body></html>");
        server.page(QStringLiteral("/forums/thread.php"),
                    "<html><body><h1 id='thread'>Thread</h1></body></html>");
        server.page(QStringLiteral("/elsewhere.html"), "<html><body>elsewhere</body></html>");
        defaults =
            std::make_unique<foundation::Defaults>(folder.filePath(QStringLiteral("d.plist")));
        login = std::make_unique<ForumLogin>(*defaults, secrets);
    }

    std::unique_ptr<ForumBrowser> open(ForumBrowserRole role = ForumBrowserRole::Tab,
                                       std::function<bool()> reachable = {}) {
        ForumBrowserServices services;
        services.defaults = defaults.get();
        services.addresses = addresses;
        services.makeSurface = ui::web_engine::makeEngineSurface;
        services.storageFolder = profileFolder();
        services.scheduler = &scheduler;
        services.links = &links;
        services.login = login.get();
        services.reachable = std::move(reachable);
        // The callback holds the fixture and not the browser, so it can still record a link after
        // the browser has been deleted.
        services.importLink = [this](const QString& link, bool legacy) {
            imports.append({link, legacy});
        };
        auto browser = std::make_unique<ForumBrowser>(role, std::move(services));
        browser->resize(700, 520);
        browser->show();
        return browser;
    }

    static QString profileFolder() {
        return QDir(foundation::Paths::standard().settings()).filePath(QStringLiteral("web"));
    }

    static QVariant js(ForumBrowser& browser, const QString& script) {
        QVariant result;
        bool done = false;
        browser.surface().runScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        waitFor([&] { return done; });
        return result;
    }

    // A real mouse click (a trusted event) in the middle of the element.
    static void click(ForumBrowser& browser, const QString& id) {
        settle(150);
        // The centre is in viewport units and is used below as widget coordinates: an element at x
        // 20 with a width of 100 gives 70. For an unknown id the script fails, no pair comes back
        // and the size check names the id.
        const QVariantList at =
            js(browser,
               QStringLiteral("(function(){var r=document.getElementById('%1')"
                              ".getBoundingClientRect();return [r.x+r.width/2,r.y+r.height/2];})()")
                   .arg(id))
                .toList();
        ASSERT_EQ(at.size(), 2) << id.toStdString();
        // The web view passes its input to a child widget, which it names as its focus proxy; a
        // click sent to the view itself would not reach the page. A failed assertion ends this
        // helper, not the calling test.
        QWidget* target = browser.webView()->focusProxy();
        ASSERT_TRUE(target);
        const QPoint point(at[0].toInt(), at[1].toInt());
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
    }

    static bool browsing(ForumBrowser& browser, const QString& path) {
        // All three must hold at once, since the face or the address may be right while loading
        // still goes on. The query is not compared, so forum.php?styleid=13 matches
        // /forums/forum.php. A timeout gives false.
        const bool shown = waitFor([&] {
            return browser.face() == ForumBrowser::Face::Browsing &&
                   browser.currentAddress().path() == path && !browser.surface().isLoading();
        });
        // The page takes input once its first frame is drawn.
        settle(150);
        return shown;
    }

    // No real time passes. Callers check the outcome on the next line, so work that has come due
    // must have run by the time this returns.
    void advance(qint64 ms) { clock.advance(ms); }

    LoopbackServer server;
    QTemporaryDir folder;
    // Members are built from top to bottom and destroyed in reverse. The clock has to exist before
    // the scheduler that takes it, and `login` has to go before the defaults and secrets it was
    // given.
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    FakeSecrets secrets;
    FakeLinks links;
    std::unique_ptr<foundation::Defaults> defaults;
    std::unique_ptr<ForumLogin> login;
    ForumAddresses addresses;
    QList<std::pair<QString, bool>> imports;
};

// Goes through the page's four links with real clicks: two song links, a foreign host and a link
// that wants its own window. The window link comes last because it leaves the page the others are
// on.
TEST_F(ForumBrowserTest, ClickedSongLinksImportOnceEachAndOtherLinksFollowTheRules) {
    auto browser = open();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    EXPECT_EQ(browser->attempts(), 0);

    QSignalSpy taken(browser.get(), &ForumBrowser::songLinkTaken);
    click(*browser, QStringLiteral("current"));
    ASSERT_TRUE(waitFor([&] { return taken.count() == 1; }));
    EXPECT_TRUE(imports.isEmpty()) << "the hand-over waits 0.3 s";
    // After 299 ms the list must still be empty, and one more makes 300, which pins the delay to
    // the millisecond.
    advance(299);
    EXPECT_TRUE(imports.isEmpty());
    advance(1);
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports[0].first, QString::fromLatin1(kCurrentLink));
    EXPECT_FALSE(imports[0].second);

    click(*browser, QStringLiteral("legacy"));
    ASSERT_TRUE(waitFor([&] { return taken.count() == 2; }));
    advance(300);
    ASSERT_EQ(imports.size(), 2);
    EXPECT_EQ(imports[1].first, QString::fromLatin1(kLegacyLink));
    EXPECT_TRUE(imports[1].second);
    // The song link never left the page.
    EXPECT_EQ(browser->currentAddress().path(), QStringLiteral("/forums/forum.php"));

    // Another host is refused without a word: nothing is fetched, the page stays.
    click(*browser, QStringLiteral("foreign"));
    // A refusal gives no signal to wait for, so a load gets 600 ms of real time in which to show
    // itself.
    settle(600);
    EXPECT_EQ(server.hits(QStringLiteral("/elsewhere.html")), 0);
    EXPECT_EQ(browser->currentAddress().path(), QStringLiteral("/forums/forum.php"));

    // A link that asks for a new window opens in place.
    click(*browser, QStringLiteral("window"));
    // One step back and none forward shows that the thread opened in this view's own history and
    // not in a separate view.
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/thread.php")));
    EXPECT_TRUE(browser->backButton()->isEnabled());
    EXPECT_FALSE(browser->forwardButton()->isEnabled());
    advance(5000);
    EXPECT_EQ(imports.size(), 2);
}

// The page tries three ways to a song link without the user: click() on an anchor, a changed
// location and window.open(). An anchor's click() comes from script, so it is not a trusted event
// like the mouse clicks of click().
TEST_F(ForumBrowserTest, APageScriptThatNavigatesToASongLinkImportsNothing) {
    server.page(QStringLiteral("/forums/forum.php"),
                "<html><body><a id='l' href='" + kCurrentLink +
                    "'>link</a><script>"
                    "setTimeout(function(){document.getElementById('l').click();},50);"
                    "setTimeout(function(){location.href='zorvib://Auto%3DSong';},150);"
                    "setTimeout(function(){window.open('" +
                    kLegacyLink +
                    "');},250);"
                    "</script></body></html>");
    auto browser = open();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    QSignalSpy taken(browser.get(), &ForumBrowser::songLinkTaken);
    // The page's timers run in real time and the last is set to 250 ms, so 1200 ms covers them.
    // The manual clock then moves past the hand-over delay; without that step an accepted link
    // would still be waiting and the empty list would prove nothing.
    settle(1200);
    advance(5000);
    // The spy starts after the page has loaded, while `imports` records from the moment the
    // browser opens, so the list also covers a timer that fired early.
    EXPECT_EQ(taken.count(), 0);
    EXPECT_TRUE(imports.isEmpty());
}

// The link both ends the share browser and starts the delayed import, and the import must not
// depend on the browser still being there. The scheduler and the import callback use the fixture,
// so they outlive the reset below.
TEST_F(ForumBrowserTest, TheShareBrowserClosesOnASongLinkAndImportsAfterward) {
    auto browser = open(ForumBrowserRole::Share);
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    ASSERT_TRUE(browser->doneAction());
    EXPECT_TRUE(browser->shareButton()->isHidden());
    QSignalSpy finished(browser.get(), &ForumBrowser::finished);
    click(*browser, QStringLiteral("current"));
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    EXPECT_TRUE(imports.isEmpty());
    browser.reset();  // the sheet is gone; the hand-over still runs
    advance(300);
    ASSERT_EQ(imports.size(), 1);
    EXPECT_EQ(imports[0].first, QString::fromLatin1(kCurrentLink));
}

// Attempt 1 is the load made by open(), and each retry follows 2000 ms after a failure. Six
// failures therefore lead to a seventh request, and the failure of that one ends the retries.
TEST_F(ForumBrowserTest, SixFailuresInARowStaySilentAndTheSeventhShowsTheErrorFace) {
    LoopbackServer::Reply drop;
    // A dropped connection makes the load itself fail, whereas a 404 page would still be an answer
    // from the server.
    drop.drop = true;
    server.serve(QStringLiteral("/forums/forum.php"), drop);
    auto browser = open();
    for (int failure = 1; failure <= 6; ++failure) {
        ASSERT_TRUE(waitFor([&] { return browser->attempts() == failure; })) << failure;
        EXPECT_EQ(browser->face(), ForumBrowser::Face::Loading);
        EXPECT_TRUE(browser->webView()->isHidden());
        advance(1999);
        EXPECT_EQ(server.hits(QStringLiteral("/forums/forum.php")), failure);
        advance(1);
    }
    ASSERT_TRUE(waitFor([&] { return browser->attempts() == 7; }));
    EXPECT_EQ(browser->face(), ForumBrowser::Face::Offline);
    EXPECT_TRUE(browser->errorLabel()->isVisible());
    EXPECT_TRUE(browser->retryButton()->isVisible());
    EXPECT_FALSE(browser->spinner()->isVisible()) << "no loading bar over the error";
    advance(10000);
    settle(300);
    EXPECT_EQ(server.hits(QStringLiteral("/forums/forum.php")), 7) << "nothing more is retried";

    // Retry is a fresh visit; the page is back and the count starts again.
    server.page(QStringLiteral("/forums/forum.php"), "<html><body>back</body></html>");
    browser->retryButton()->click();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    EXPECT_EQ(browser->attempts(), 0);
    EXPECT_FALSE(browser->errorLabel()->isVisible());
}

TEST_F(ForumBrowserTest, WithoutANetworkTheErrorFaceShowsAtOnceAndNothingLoads) {
    bool online = false;
    auto browser = open(ForumBrowserRole::Tab, [&] { return online; });
    // Nothing is awaited here: the face must be right as soon as open() returns, without the
    // silent retries of a failed load.
    EXPECT_EQ(browser->face(), ForumBrowser::Face::Offline);
    settle(300);
    EXPECT_EQ(server.hits(QStringLiteral("/forums/forum.php")), 0);
    online = true;
    browser->retryButton()->click();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
}

TEST_F(ForumBrowserTest, ARememberedLoginIsFilledBackExactly) {
    // Two forms on one page: the ids ending in _std_err belong to the form that posts to the login
    // page, the others to the one for other.php. Both paths serve this same HTML, so the fields
    // are there again after either submit.
    const QByteArray form =
        "<html><body><form id='f' action='/forums/login.php?do=login' method='post'>"
        "<input id='vb_login_username_std_err' name='u'>"
        "<input type='password' id='vb_login_password_std_err' name='p'>"
        "<input type='checkbox' id='cb_cookieuser_std_err' name='c'>"
        "<input type='submit' id='go' value='Log in'></form>"
        "<form id='g' action='/forums/other.php' method='post'>"
        "<input id='vb_login_username' name='u'><input type='password' id='vb_login_password'>"
        "<input type='checkbox' id='cb_cookieuser'><input type='submit' id='go2'></form>"
        "</body></html>";
    server.page(QStringLiteral("/forums/login.php"), form);
    server.page(QStringLiteral("/forums/other.php"), form);
    auto browser = open();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    // Made after the forum page has loaded, so the counts below are 1 for the login page, 2 for
    // other.php, 3 for the login page again and 4 for the answer to the login.
    QSignalSpy loaded(browser.get(), &ForumBrowser::pageLoaded);
    browser->surface().load(addresses.login);
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));

    const QString user = QStringLiteral("o'neil \"the\" \\ bass");
    const QString password = QStringLiteral("p'a\\\"ss\\\\");
    // JSON text doubles as a script literal, with the escaping done by Qt. A document needs an
    // array or object at its top, so the value is wrapped and the scripts take element [0]: a"b
    // becomes ["a\"b"].
    const auto literal = [](const QString& value) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    };
    // A form sent anywhere but the full login page captures nothing, boxes or not.
    js(*browser, QStringLiteral("document.getElementById('vb_login_username').value=%1[0];"
                                "document.getElementById('vb_login_password').value=%2[0];"
                                "document.getElementById('cb_cookieuser').checked=true;")
                     .arg(literal(user), literal(password)));
    click(*browser, QStringLiteral("go2"));
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 2; }));
    EXPECT_TRUE(secrets.secrets.isEmpty());
    EXPECT_TRUE(defaults->stringForKey(QString::fromLatin1(kForumUserNameKey)).isEmpty());

    browser->surface().load(addresses.login);
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 3; }));
    js(*browser, QStringLiteral("document.getElementById('vb_login_username_std_err').value=%1[0];"
                                "document.getElementById('vb_login_password_std_err').value=%2[0];"
                                "document.getElementById('cb_cookieuser_std_err').checked=true;")
                     .arg(literal(user), literal(password)));
    click(*browser, QStringLiteral("go"));
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 4; }));
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(kForumUserNameKey)), user);
    EXPECT_EQ(secrets.secrets.value(QString::fromLatin1(kForumPasswordSecretKey)), password);
    // The user name is the one stored value; a password kept under whatever other key would make
    // it two.
    EXPECT_EQ(defaults->storedValues().size(), 1) << "the password is not in the defaults";

    // The page after the login is the login page again: filled back, every character intact.
    ASSERT_TRUE(waitFor([&] {
        // A loaded page does not yet mean filled fields, so the password field is polled. js()
        // runs its own event loop inside this wait.
        return !js(*browser,
                   QStringLiteral("document.getElementById('vb_login_password_std_err').value"))
                    .toString()
                    .isEmpty();
    }));
    EXPECT_EQ(
        js(*browser, QStringLiteral("document.getElementById('vb_login_username_std_err').value"))
            .toString(),
        user);
    EXPECT_EQ(
        js(*browser, QStringLiteral("document.getElementById('vb_login_password_std_err').value"))
            .toString(),
        password);
}

TEST_F(ForumBrowserTest, WithoutASecretServiceThePasswordIsNotKeptAndTheUserHearsOnce) {
    secrets.running = false;
    // The HTML itself fills the fields and ticks the box, so one click on the button is a whole
    // login.
    server.page(QStringLiteral("/forums/login.php"),
                "<html><body><form action='/forums/login.php?do=login' method='post'>"
                "<input id='vb_login_username_std_err' value='me'>"
                "<input type='password' id='vb_login_password_std_err' value='secret'>"
                "<input type='checkbox' id='cb_cookieuser_std_err' checked>"
                "<input type='submit' id='go'></form></body></html>");
    auto browser = open();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    QSignalSpy notKept(browser.get(), &ForumBrowser::passwordNotKept);
    QSignalSpy loaded(browser.get(), &ForumBrowser::pageLoaded);
    QStringList told;
    // Each round loads twice, the login page and the answer to the submit: counts 1 and 2 in the
    // first round, 3 and 4 in the second.
    for (int round = 1; round <= 2; ++round) {
        browser->surface().load(addresses.login);
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 2 * round - 1; }));
        click(*browser, QStringLiteral("go"));
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 2 * round; }));
        // An alert is collected in whichever round it shows, then dismissed so that it does not
        // stand in the way of the next click. A second warning would make `told` two messages
        // long.
        if (auto* alert = browser->findChild<ui::platform::Alert*>()) {
            told << alert->message();
            alert->dismissWithButtonIndex(0);
        }
    }
    EXPECT_EQ(notKept.count(), 1);
    // Told as what went wrong: here no service answered, not a refusal.
    EXPECT_EQ(told, QStringList{foundation::tr(QStringLiteral("forums.password_not_kept"))});
    EXPECT_TRUE(secrets.secrets.isEmpty());
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(kForumUserNameKey)), QStringLiteral("me"));
}

TEST_F(ForumBrowserTest, TheShareItemOffersTheForumPageInItsPhoneStyle) {
    auto browser = open();
    ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
    // The home address already carries styleid=13, the item that sharing adds, so the shared
    // address must equal it exactly.
    EXPECT_EQ(browser->shareAddress(), addresses.home) << "styleid once, not twice";
    browser->openShareAddressInBrowser();
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened[0], addresses.home);
    EXPECT_EQ(browser->shareButton()->accessibleName(), QStringLiteral("Open in web browser"));
    EXPECT_EQ(browser->backButton()->accessibleName(), QStringLiteral("Back"));
    EXPECT_EQ(browser->homeButton()->accessibleName(), QStringLiteral("Home"));
    EXPECT_EQ(browser->reloadButton()->accessibleName(), QStringLiteral("Reload"));
    // What a screen reader finds: each control a button with its name.
    for (QWidget* control : std::initializer_list<QWidget*>{
             browser->backButton(), browser->forwardButton(), browser->reloadButton(),
             browser->homeButton(), browser->helpButton(), browser->shareButton()}) {
        // Asks Qt for the node a screen reader would get. A null one stops the test, since the
        // checks below read from it.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->role(), QAccessible::Button) << control->accessibleName().toStdString();
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(browser->retryButton())->text(QAccessible::Name),
        QStringLiteral("Retry"));
}

TEST_F(ForumBrowserTest, TheFirstVisitShowsTheAlertAndLaterSharesThePasteMessage) {
    // release() gives up the test's ownership and hands the controller a raw pointer; from here on
    // the browser is reached through rootScreen().
    ui::platform::NavigationController first(open(ForumBrowserRole::Share).release());
    first.resize(540, 620);
    first.show();
    auto* browser = static_cast<ForumBrowser*>(first.rootScreen());
    QSignalSpy help(browser, &ForumBrowser::helpRequested);
    ASSERT_TRUE(waitFor([&] { return browser->findChild<ui::platform::Alert*>() != nullptr; }));
    auto* alert = browser->findChild<ui::platform::Alert*>();
    EXPECT_EQ(alert->title(), QStringLiteral("Forums"));
    // The visit is written to the fixture's defaults while the alert is still open. The second
    // browser below reads the same defaults, which makes its visit a later one.
    EXPECT_TRUE(defaults->boolForKey(QString::fromLatin1(kForumsVisitedKey)));
    EXPECT_EQ(ui::platform::ProgressOverlay::of(browser).mode(),
              ui::platform::ProgressOverlay::Mode::Hidden)
        << "no paste message on the first visit";
    alert->dismissWithButtonIndex(1);  // the tutorial
    EXPECT_EQ(help.count(), 1);

    ui::platform::NavigationController second(open(ForumBrowserRole::Share).release());
    second.resize(540, 620);
    second.show();
    auto* again = static_cast<ForumBrowser*>(second.rootScreen());
    ASSERT_TRUE(waitFor([&] {
        return ui::platform::ProgressOverlay::of(again).mode() !=
               ui::platform::ProgressOverlay::Mode::Hidden;
    }));
    EXPECT_EQ(ui::platform::ProgressOverlay::of(again).status(),
              QStringLiteral("The forum code is on the clipboard.\nPaste it into a new post or a "
                             "reply on the forums."));
    EXPECT_EQ(again->findChild<ui::platform::Alert*>(), nullptr);
}

// The pictures to look at, and what each must show: the forum's page drawn under the
// bar's buttons; offline, the error and Retry in place of the page.
TEST_F(ForumBrowserTest, Screenshots) {
    const QString shots =
        QDir(foundation::Paths::standard().documents()).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(shots);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    const auto picture = [&](QWidget& widget, const char* name) {
        const QImage shot = widget.grab().toImage();
        EXPECT_TRUE(shot.save(
            QDir(shots).filePath(QStringLiteral("%1@%2x.png").arg(QLatin1String(name), scale))));
        return shot;
    };
    // The colours a part of the picture shows: one where nothing is drawn on a ground.
    const auto colours = [](const QImage& shot, QWidget& whole, QWidget* part) {
        // Widget geometry is in logical units and the picture in device pixels. At a ratio of 2, a
        // part at (10, 20) sized 30 by 40 covers 60 by 80 pixels from (20, 40).
        const double ratio = shot.devicePixelRatio();
        const QRectF area(QPointF(part->mapTo(&whole, QPoint(0, 0))), QSizeF(part->size()));
        // Rounded outward so that no edge pixel is lost at a fractional ratio, then cut to the
        // picture, since pixel() needs coordinates inside it.
        const QRect pixels =
            QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & shot.rect();
        QSet<QRgb> seen;
        // QRect's bottom and right are the last pixels inside, hence <=. An empty area gives no
        // rounds and a count of 0, which fails the comparisons below.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                seen.insert(shot.pixel(x, y));
            }
        }
        return seen.size();
    };
    {
        // In its stack, as the tab shows it, with the bar's buttons.
        ui::platform::NavigationController stack(open().release());
        stack.resize(700, 560);
        stack.show();
        auto* browser = static_cast<ForumBrowser*>(stack.rootScreen());
        ASSERT_TRUE(browsing(*browser, QStringLiteral("/forums/forum.php")));
        settle(400);
        const QImage shot = picture(stack, "forums_tab");
        // A blank ground counts 1. Text with smoothed edges brings in shades between ink and
        // ground, so more than 4 tells a drawn page from an empty one.
        EXPECT_GT(colours(shot, stack, browser->webView()), 4) << "the page's text";
        EXPECT_GT(colours(shot, stack, browser->homeButton()), 2) << "the Home button";
        EXPECT_FALSE(browser->retryButton()->isVisible());
    }
    {
        bool online = false;
        ui::platform::NavigationController stack(
            open(ForumBrowserRole::Share, [&] { return online; }).release());
        stack.resize(540, 620);
        stack.show();
        settle(200);
        auto* browser = static_cast<ForumBrowser*>(stack.rootScreen());
        const QImage shot = picture(stack, "forums_share_offline");
        EXPECT_FALSE(browser->webView()->isVisible());
        EXPECT_GT(colours(shot, stack, browser->errorLabel()), 4) << "the error's text";
        EXPECT_GT(colours(shot, stack, browser->retryButton()), 4) << "Retry";
    }
}

}  // namespace
}  // namespace ui::forums
