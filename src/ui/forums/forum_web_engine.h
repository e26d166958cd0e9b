#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>

class QWebEngineProfile;

namespace ui::forums {

// Makes the song-link schemes ("zorvib", "zorvibook") known to the web engine. Must run
// before the application object exists; later calls do nothing.
void registerSongLinkSchemes();

// Keeps the web engine from setting up OpenGL as the application object starts: the
// context its pages share is made by preparePageGraphics() instead, when the first page
// is about to be made. Must run before the application object exists; later calls do
// nothing.
void deferPageGraphics();
// Main thread, before the first web engine object: makes the context deferred by
// deferPageGraphics() (nothing when the engine made its own).
void preparePageGraphics();

// The forum's web profile, made once: its cookies and cache persist in `storageFolder`
// (under the program's own folders), requests of the song-link schemes never leave it
// (they are answered with a refusal), and every page gets the browser's bridge script
// in a script world of its own. Owned by the application object.
QWebEngineProfile* forumProfile(const QString& storageFolder);
// The folder forumProfile() uses in the program: under the settings folder.
QString standardForumStorageFolder();

// What the page's scripts may tell the browser: a link the user clicked (a trusted
// click, never one a script made) and a login form the user submitted.
class ForumBridge : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void linkClicked(const QString& attribute, const QString& resolved);
    void loginSubmitted(const QString& action, const QString& userName, const QString& password);

Q_SIGNALS:
    void userClickedLink(const QString& attribute, const QString& resolved);
    void userSubmittedLogin(const QString& action, const QString& userName,
                            const QString& password);
};

// A page of the forum browser: asks its decider about every navigation.
class ForumPage : public QWebEnginePage {
    Q_OBJECT

public:
    using Decider = std::function<bool(const QUrl& url, NavigationType type, bool isMainFrame)>;
    ForumPage(QWebEngineProfile* profile, Decider decider, QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;

private:
    Decider m_decider;
};

}  // namespace ui::forums
