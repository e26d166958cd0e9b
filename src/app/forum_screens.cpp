/*
 * Makes the web forum browsers and the song search screen, and lends each of them services kept
 * here, such as the links, the login and the preview player. Both kinds of browser come from
 * makeBrowser, which gives either a browser or the text saying why there is none: the tab shows
 * that text as a label, the share command as an alert. The tab's browser is made in the handler
 * that attach connects, so without attach the tab keeps its first root. Screens opened as sheets
 * are noted in m_sheets, because they must be gone before the services they borrow.
 */
#include "app/forum_screens.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkInformation>

#include "audio/file_preview.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "ui/forums/external_links.h"
#include "ui/forums/forum_browser.h"
#include "ui/forums/forum_login.h"
#include "ui/forums/music_folder_search.h"
#include "ui/forums/song_search_view_controller.h"
#include "ui/forums/web_engine_loader.h"
#include "ui/forums/web_engine_sandbox.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/screen.h"
#include "ui/platform/tab_bar_controller.h"

namespace app {
namespace {

using ui::forums::ForumBrowser;
using ui::forums::ForumBrowserRole;

// True unless the desktop's network service says the machine is offline; without such
// a service the page load itself finds out.
bool internetIsReachable() {
    // The backend is loaded on the first call only; later calls reuse that result, even when it
    // was a failure.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!loaded || !information) {
        return true;
    }
    // Only a definite Disconnected counts as offline: an unknown, local or site-wide reachability
    // still lets the page load try.
    return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

// The song search's previews through the program's own sound output.
class DevicePreview final : public ui::forums::PreviewPlayer {
public:
    foundation::Status play(const QString& path) override { return m_preview.play(path); }
    void stop() override { m_preview.stop(); }
    bool isPlaying() const override { return m_preview.isPlaying(); }
    std::optional<foundation::Error> startFailure() const override {
        return m_preview.startFailure();
    }

private:
    audio::FilePreview m_preview;
};

}  // namespace

// Members are built in the order the header declares them, so m_secrets must stay declared before
// m_login, whose constructor is handed the store it points to.
ForumScreens::ForumScreens(foundation::Defaults& defaults, ImportLink importLink, QWidget* window,
                           QObject* parent)
    : QObject(parent),
      m_defaults(defaults),
      m_importLink(std::move(importLink)),
      m_window(window),
      m_secrets(ui::forums::makeDesktopSecretStore()),
      m_login(std::make_unique<ui::forums::ForumLogin>(defaults, *m_secrets)),
      m_links(ui::forums::makeDesktopLinks()),
      m_network(new QNetworkAccessManager(this)),
      m_preview(std::make_unique<DevicePreview>()),
      m_webEngineRefuses(ui::forums::webEngineRefusesToStartHere),
      m_loadWebEngine(ui::forums::loadWebEngineModule) {}

ForumScreens::~ForumScreens() {
    // The sheets still open use the login, the links and the preview kept here.
    for (const QPointer<ui::platform::FormSheet>& sheet : m_sheets) {
        // A sheet that was deleted earlier has left a null QPointer here, and deleting null does
        // nothing. The members are destroyed after this body, so the services outlast the sheets.
        delete sheet.data();
    }
}

ForumBrowser* ForumScreens::tabBrowser() const {
    return m_tabBrowser;
}

// Takes effect at the next makeBrowser; a browser already made is untouched. An empty function
// means no check at all.
void ForumScreens::setWebEngineCheck(std::function<bool()> refusesToStart) {
    m_webEngineRefuses = std::move(refusesToStart);
}

// An empty function leaves makeBrowser with a module that has no make, so it then returns no
// browser.
void ForumScreens::setWebEngineLoader(std::function<ui::forums::WebEngineModule()> load) {
    m_loadWebEngine = std::move(load);
}

ui::platform::Screen* ForumScreens::makeTabRoot() {
    // Made without a parent: the caller takes it over.
    auto* screen = new ui::platform::Screen;
    screen->setTitle(foundation::tr(QStringLiteral("__FORUMS__")));
    screen->setAutoFillBackground(true);
    return screen;
}

void ForumScreens::attach(ui::platform::TabBarController& tabs) {
    // The tabs can be captured by reference because they are the sender, so the handler cannot run
    // after they are gone. Naming this object as context ends the connection with it.
    connect(&tabs, &ui::platform::TabBarController::selectedIndexChanged, this,
            [this, &tabs](int index) {
                // A refusal is remembered, so choosing the tab again neither checks the engine nor
                // rebuilds the label. m_tabBrowser is a QPointer: if the browser is ever deleted,
                // the next choice of the tab makes a new one.
                if (index != static_cast<int>(ui::platform::MainTab::Forums) || m_tabBrowser ||
                    m_tabRefused) {
                    return;
                }
                ui::platform::NavigationController* stack =
                    tabs.navigationController(ui::platform::MainTab::Forums);
                MadeBrowser made = makeBrowser(ForumBrowserRole::Tab);
                if (!made.browser) {
                    // Saying why beats the abort a web view would bring.
                    m_tabRefused = true;
                    auto label = std::make_unique<QLabel>(made.whyNot);
                    label->setWordWrap(true);
                    label->setAlignment(Qt::AlignCenter);
                    label->setMargin(24);
                    label->setAccessibleName(label->text());
                    // After release() nothing here owns the screen any more; the stack receives a
                    // plain pointer, as it does for the browser below.
                    stack->setScreens(
                        {ui::platform::Screen::wrap(std::move(label),
                                                    foundation::tr(QStringLiteral("__FORUMS__")))
                             .release()});
                    return;
                }
                m_tabBrowser = made.browser;
                stack->setScreens({m_tabBrowser});
            });
}

ForumBrowser* ForumScreens::presentShareBrowser() {
    // Each call makes a browser of its own, apart from the one on the tab.
    MadeBrowser made = makeBrowser(ForumBrowserRole::Share);
    if (!made.browser) {
        ui::platform::showMessage(m_window, foundation::tr(QStringLiteral("__FORUMS__")),
                                  made.whyNot);
        return nullptr;
    }
    auto* sheet = ui::platform::FormSheet::present(made.browser, m_window);
    sheet->setAccessibleName(made.browser->title());
    // Entries are not taken out when a sheet closes; the QPointer turns null once the sheet is
    // deleted.
    m_sheets.append(sheet);
    return made.browser;
}

ui::forums::SongSearchViewController* ForumScreens::presentSongSearch(const QString& cleanedTitle) {
    ui::forums::SongSearchServices services;
    services.addresses = ui::forums::SongSearchAddresses::fromDefaults(m_defaults);
    services.network = m_network;
    // Links, preview and network are lent as plain pointers and stay owned here, which is why the
    // destructor deletes open sheets first.
    services.links = m_links.get();
    services.preview = m_preview.get();
    services.musicFolder = ui::forums::standardMusicFolder();
    services.reachable = internetIsReachable;
    auto* screen = new ui::forums::SongSearchViewController(cleanedTitle, std::move(services));
    m_sheets.append(
        ui::platform::FormSheet::present(screen, m_window, ui::platform::FormSheet::Buttons::Done));
    // The music folder is read once the sheet shows.
    QPointer<ui::forums::SongSearchViewController> guard(screen);
    // Queued, so it runs from the event loop after this method has returned the screen. The screen
    // may be deleted before that turn comes, and the guard is then null and the call is dropped.
    QMetaObject::invokeMethod(
        this,
        [guard, cleanedTitle] {
            if (guard) {
                guard->configureMediaPlayerWithTitle(cleanedTitle);
            }
        },
        Qt::QueuedConnection);
    return screen;
}

ForumScreens::MadeBrowser ForumScreens::makeBrowser(ForumBrowserRole role) {
    // Asked before the loader, so that where the engine would refuse to start its module is not
    // even loaded.
    if (m_webEngineRefuses && m_webEngineRefuses()) {
        return {nullptr, foundation::tr(QStringLiteral("forums.needs_sandbox"))};
    }
    ui::forums::WebEngineModule engine =
        m_loadWebEngine ? m_loadWebEngine() : ui::forums::WebEngineModule{};
    // A module without make is the sign of failure, and its problem text becomes the reason shown
    // to the user.
    if (!engine.make) {
        return {nullptr, engine.problem};
    }
    ui::forums::ForumBrowserServices services;
    services.makeSurface = std::move(engine.make);
    services.defaults = &m_defaults;
    // Read from the settings for each browser, so a changed address reaches the next one made, not
    // those already open.
    services.addresses = ui::forums::ForumAddresses::fromDefaults(m_defaults);
    services.links = m_links.get();
    services.login = m_login.get();
    services.reachable = internetIsReachable;
    // Copied, not moved: the tab's browser and each share browser need the same callback.
    services.importLink = m_importLink;
    auto* browser = new ForumBrowser(role, std::move(services));
    connect(browser, &ForumBrowser::helpRequested, this, &ForumScreens::tutorialsRequested);
    return {browser, {}};
}

}  // namespace app
