/*
 * Shows web pages through Qt WebEngine behind the Surface interface and reports what happens in
 * them through the owner's handlers. The surfaces share one profile, which the first of them sets
 * up with its storage folder, its refusal of song links and a script injected into each page.
 * Navigation is put to the owner before it happens, while loading, new window requests and address
 * changes are passed on as they occur. The injected script, the web channel and runScript all use
 * the application world, and they must stay in the same one to reach each other.
 */
#include "ui/web_engine/engine_surface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "ui/web_engine/web_bridge.h"

namespace ui::web_engine {
namespace {

const QByteArray kSongLinkScheme = QByteArrayLiteral("zorvib");
const QByteArray kLegacySongLinkScheme = QByteArrayLiteral("zorvibook");

// A song link is taken by the owner's navigation rules; a page that asks the network
// layer for one (an image, a frame, a fetch) gets a refusal and nothing is imported.
class SongLinkRefusal final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

// The engine takes schemes until its first profile or page exists.
void registerSongLinkSchemes() {
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set once for the process, as a scheme is registered globally and not per surface.
    registered = true;
    for (const QByteArray& name : {kSongLinkScheme, kLegacySongLinkScheme}) {
        QWebEngineUrlScheme scheme(name);
        // Path syntax stands for addresses with a scheme and a path only, with no host or port to
        // parse.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

QString webChannelLibrary() {
    // Qt carries this script as a built-in resource. If it cannot be opened the result is empty,
    // and the bridge script is then injected without it.
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// The process's one profile, made by the first surface and owned by the application
// object.
QWebEngineProfile* profileFor(const SurfaceSetup& setup) {
    static QWebEngineProfile* profile = nullptr;
    // Only the first setup counts: a later surface with another storage folder or bridge script
    // still gets this profile as it is.
    if (profile) {
        return profile;
    }
    registerSongLinkSchemes();
    QDir().mkpath(setup.storageFolder);
    // A profile with a name keeps its data on disk, unlike an unnamed one, so cookies last from
    // one run to the next.
    profile = new QWebEngineProfile(QStringLiteral("forum"), QCoreApplication::instance());
    profile->setPersistentStoragePath(setup.storageFolder);
    profile->setCachePath(QDir(setup.storageFolder).filePath(QStringLiteral("Cache")));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    // One handler serves both schemes and is owned by the profile it is installed in.
    auto* refusal = new SongLinkRefusal(profile);
    profile->installUrlSchemeHandler(kSongLinkScheme, refusal);
    profile->installUrlSchemeHandler(kLegacySongLinkScheme, refusal);

    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("forum-bridge"));
    // The library text comes first, so what it defines is already there when the setup's script
    // runs.
    bridge.setSourceCode(webChannelLibrary() + setup.bridgeScript);
    // Runs before the page's own scripts, in a world whose variables they cannot see, and in the
    // main frame only.
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::ApplicationWorld);
    bridge.setRunsOnSubFrames(false);
    profile->scripts()->insert(bridge);
    // The profile dies with the application object, so the pointer is cleared for any call that
    // comes after.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { profile = nullptr; });
    return profile;
}

// Asks the owner about every navigation.
class Page final : public QWebEnginePage {
public:
    // The page has no parent and belongs to its surface. It keeps only a reference to the
    // handlers, which must therefore outlive it.
    Page(QWebEngineProfile* profile, const SurfaceHandlers& handlers)
        : QWebEnginePage(profile), m_handlers(handlers) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override {
        // Without a handler every navigation is refused, the owner's own load calls included. The
        // second argument tells a clicked link from other kinds of navigation.
        return m_handlers.allowNavigation &&
               m_handlers.allowNavigation(url, type == NavigationTypeLinkClicked);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {
        // The forum's own script messages are of no use to the user; they stay out of
        // the log.
    }

private:
    const SurfaceHandlers& m_handlers;
};

class EngineSurface final : public Surface {
public:
    EngineSurface(QWidget* parent, const SurfaceSetup& setup, SurfaceHandlers handlers)
        : m_handlers(std::move(handlers)),
          m_bridge(m_handlers),
          m_page(std::make_unique<Page>(profileFor(setup), m_handlers)) {
        m_channel.registerObject(QStringLiteral("forumBridge"), &m_bridge);
        m_page->setWebChannel(&m_channel, QWebEngineScript::ApplicationWorld);
        m_page->setBackgroundColor(setup.background);
        QObject::connect(m_page.get(), &QWebEnginePage::loadingChanged, m_page.get(),
                         [this](const QWebEngineLoadingInfo& info) { onLoadingChanged(info); });
        // No page is created for the request, so no window opens by itself; the owner gets the
        // address and decides.
        QObject::connect(m_page.get(), &QWebEnginePage::newWindowRequested, m_page.get(),
                         [this](QWebEngineNewWindowRequest& request) {
                             if (m_handlers.newWindowRequested) {
                                 m_handlers.newWindowRequested(request.requestedUrl());
                             }
                         });
        m_view = new QWebEngineView(parent);
        m_view->setPage(m_page.get());
        m_view->setAccessibleName(setup.accessibleName);
        // The page is the context object, so this connection ends with it, and the destructor can
        // find it by the view and page pair.
        QObject::connect(m_view, &QWebEngineView::urlChanged, m_page.get(), [this] {
            if (m_handlers.addressChanged) {
                m_handlers.addressChanged();
            }
        });
    }

    ~EngineSurface() override {
        // The page goes before its view, and with nothing left that calls back (taking the
        // page off the view reports a new address).
        QObject::disconnect(m_page.get(), nullptr, nullptr, nullptr);
        // The parent widget owns the view too and may have deleted it already; the guarded pointer
        // is then null, and the delete below does nothing.
        if (m_view) {
            QObject::disconnect(m_view, nullptr, m_page.get(), nullptr);
            m_view->setPage(nullptr);
        }
        m_page.reset();
        delete m_view.data();
    }

    QWidget* widget() const override { return m_view; }
    void load(const QUrl& url) override { m_page->load(url); }
    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void back() override { m_page->triggerAction(QWebEnginePage::Back); }
    void forward() override { m_page->triggerAction(QWebEnginePage::Forward); }
    bool canGoBack() const override { return m_page->history()->canGoBack(); }
    bool canGoForward() const override { return m_page->history()->canGoForward(); }
    QUrl url() const override { return m_page->url(); }
    bool isLoading() const override { return m_page->isLoading(); }
    // The script shares the page's document but not its variables. The result arrives later,
    // through the callback, and an empty callback is allowed.
    void runScript(const QString& script, std::function<void(const QVariant&)> done) override {
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                              [done = std::move(done)](const QVariant& value) {
                                  if (done) {
                                      done(value);
                                  }
                              });
    }

private:
    void onLoadingChanged(const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                if (m_handlers.loadStarted) {
                    m_handlers.loadStarted();
                }
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                if (m_handlers.loadSucceeded) {
                    m_handlers.loadSucceeded();
                }
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                if (m_handlers.loadFailed) {
                    m_handlers.loadFailed(info.errorCode());
                }
                break;
            // A load that was stopped is neither a success nor a failure and calls no handler.
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                break;
        }
    }

    // The order of these members matters: the bridge and the page are built from the handlers, so
    // the handlers come first and, as members are destroyed in reverse, go last. The channel
    // likewise goes before the bridge registered in it.
    const SurfaceHandlers m_handlers;
    WebBridge m_bridge;
    QWebChannel m_channel;
    std::unique_ptr<Page> m_page;
    QPointer<QWebEngineView> m_view;
};

}  // namespace

std::unique_ptr<Surface> makeEngineSurface(QWidget* parent, const SurfaceSetup& setup,
                                           SurfaceHandlers handlers) {
    return std::make_unique<EngineSurface>(parent, setup, std::move(handlers));
}

}  // namespace ui::web_engine
