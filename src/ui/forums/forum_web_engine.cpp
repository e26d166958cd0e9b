#include "ui/forums/forum_web_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "foundation/paths.h"
#include "ui/forums/login_scripts.h"

// QtGui's, left out of its public headers: the context that top-level windows and the
// web engine's pages share.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace ui::forums {
namespace {

const QByteArray kSongLinkScheme = QByteArrayLiteral("zorvib");
const QByteArray kLegacySongLinkScheme = QByteArrayLiteral("zorvibook");

// A song link is taken by the browser's navigation rules; a page that asks the network
// layer for one (an image, a frame, a fetch) gets a refusal and nothing is imported.
class SongLinkRefusal final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
    }
};

QString webChannelLibrary() {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace

void registerSongLinkSchemes() {
    static bool registered = false;
    if (registered || QCoreApplication::instance()) {
        return;
    }
    registered = true;
    for (const QByteArray& name : {kSongLinkScheme, kLegacySongLinkScheme}) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

void deferPageGraphics() {
    if (QCoreApplication::instance() || QOpenGLContext::globalShareContext()) {
        return;
    }
    // The web engine makes and sets up this context as the application object starts
    // (some 50 ms of OpenGL at every start, the Forums tab opened or not) unless one is
    // set already, and so does the application object for the sharing asked for here;
    // one set here, not yet made, keeps both from doing so. It lives until the
    // application object ends, as the engine's own would.
    auto* context = new QOpenGLContext;
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

void preparePageGraphics() {
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || shared->isValid()) {
        return;
    }
    shared->setScreen(QGuiApplication::primaryScreen());
    shared->setFormat(QSurfaceFormat::defaultFormat());
    // Without it the engine draws its pages in software.
    (void)shared->create();
}

QString standardForumStorageFolder() {
    return QDir(foundation::Paths::standard().settings()).filePath(QStringLiteral("Forum Browser"));
}

QWebEngineProfile* forumProfile(const QString& storageFolder) {
    static QWebEngineProfile* profile = nullptr;
    if (profile) {
        return profile;
    }
    QDir().mkpath(storageFolder);
    profile = new QWebEngineProfile(QStringLiteral("forum"), QCoreApplication::instance());
    profile->setPersistentStoragePath(storageFolder);
    profile->setCachePath(QDir(storageFolder).filePath(QStringLiteral("Cache")));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    auto* refusal = new SongLinkRefusal(profile);
    profile->installUrlSchemeHandler(kSongLinkScheme, refusal);
    profile->installUrlSchemeHandler(kLegacySongLinkScheme, refusal);

    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("forum-bridge"));
    bridge.setSourceCode(webChannelLibrary() + bridgeScript());
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::ApplicationWorld);
    bridge.setRunsOnSubFrames(false);
    profile->scripts()->insert(bridge);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { profile = nullptr; });
    return profile;
}

void ForumBridge::linkClicked(const QString& attribute, const QString& resolved) {
    Q_EMIT userClickedLink(attribute, resolved);
}

void ForumBridge::loginSubmitted(const QString& action, const QString& userName,
                                 const QString& password) {
    Q_EMIT userSubmittedLogin(action, userName, password);
}

ForumPage::ForumPage(QWebEngineProfile* profile, Decider decider, QObject* parent)
    : QWebEnginePage(profile, parent), m_decider(std::move(decider)) {}

bool ForumPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    return m_decider ? m_decider(url, type, isMainFrame) : false;
}

void ForumPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                         const QString&) {
    // The forum's own script messages are of no use to the user; they stay out of the log.
}

}  // namespace ui::forums
