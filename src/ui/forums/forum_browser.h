#pragma once

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "ui/forums/forum_addresses.h"
#include "ui/platform/screen.h"
#include "ui/web_engine/web_surface.h"

class QAbstractButton;
class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

namespace foundation {
class Defaults;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::forums {

class ExternalLinks;
class ForumLogin;

// The two places the forum browser serves in.
enum class ForumBrowserRole {
    Tab,    // the root of the Forums tab, for the life of the window
    Share,  // presented over a song or playlist whose forum code is on the clipboard
};

// Defaults key: the forum browser has been shown once (the first-visit alert is done).
inline constexpr auto kForumsVisitedKey = "QWERTYUIOP";

// Delays of the browser, in seconds.
inline constexpr double kSongLinkHandOverSeconds = 0.3;
inline constexpr double kRetrySeconds = 2.0;
// Failed loads in a row that stay silent; the next one shows the error face.
inline constexpr int kSilentRetries = 6;
// How long a user's click on a link stays good for the song-link request it starts.
inline constexpr qint64 kClickGoodForMs = 3000;

struct ForumBrowserServices {
    foundation::Defaults* defaults = nullptr;
    ForumAddresses addresses;
    // Makes the browser's page: the web engine module's (loadWebEngineModule()), or
    // the engine linked in (tests). Required.
    ui::web_engine::SurfaceMaker makeSurface;
    // The page's cookies and cache; empty: standardForumStorageFolder().
    QString storageFolder;
    ui::platform::Scheduler* scheduler = nullptr;  // null: the shared one
    ExternalLinks* links = nullptr;                // the share item's browser
    ForumLogin* login = nullptr;                   // null: no login memory
    // True when the network is there; null counts as always.
    std::function<bool()> reachable;
    // Runs (0.3 s after the click) with the song link the user clicked and whether it
    // is of the legacy scheme; may outlive the browser.
    std::function<void(const QString& link, bool legacy)> importLink;
};

// The built-in browser of the forum: shows its pages, hands the song links a user
// clicks to the link import, remembers the login, retries failed pages quietly and
// shows a connection error with Retry when the network is gone.
class ForumBrowser : public ui::platform::Screen {
    Q_OBJECT

public:
    enum class Face { Loading, Browsing, Offline };

    ForumBrowser(ForumBrowserRole role, ForumBrowserServices services, QWidget* parent = nullptr);
    ~ForumBrowser() override;

    ForumBrowserRole role() const { return m_role; }
    Face face() const { return m_face; }
    int attempts() const { return m_attempts; }
    bool isFirstLoad() const { return m_firstLoad; }
    // The page's view, and the page behind it.
    QWidget* webView() const;
    ui::web_engine::Surface& surface() const { return *m_surface; }
    QUrl currentAddress() const;

    // Opens the forum's home page afresh (the home button, the retry button).
    void home();
    // Reloads the page shown.
    void refresh();
    // Loads the home page again, counters untouched (the retry of a first visit).
    void retryToConnect();
    // The share item's address for the page shown.
    QUrl shareAddress() const;
    // Opens the share address in the desktop's browser.
    void openShareAddressInBrowser();
    // Closes a share browser (Done; after a song link).
    void done();

    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* forwardButton() const { return m_forward; }
    QAbstractButton* reloadButton() const { return m_reload; }
    QAbstractButton* homeButton() const { return m_homeButton; }
    QAbstractButton* helpButton() const { return m_help; }
    QAbstractButton* shareButton() const { return m_share; }
    QAction* doneAction() const { return m_done; }
    QLabel* errorLabel() const { return m_errorLabel; }
    QPushButton* retryButton() const { return m_retry; }
    QProgressBar* spinner() const { return m_spinner; }

Q_SIGNALS:
    // The help button: the tutorials.
    void helpRequested();
    // A share browser is done (Done, or a song link was handed over).
    void finished();
    // A song link the user clicked was taken (the import runs 0.3 s later).
    void songLinkTaken(const QString& link, bool legacy);
    void faceChanged(ui::forums::ForumBrowser::Face face);
    // A page finished loading (after the login fill was asked for).
    void pageLoaded(const QUrl& url);
    // The secret service did not take the password (said once per program run).
    void passwordNotKept();

private:
    // A song-link request of the page, waiting for the report of the click that made it.
    struct PendingLink {
        QString address;  // empty when the engine could not read it as an address
        qint64 atMs = 0;
    };
    // A song link the user clicked, as the page wrote it.
    struct Click {
        QString text;
        QString address;
        qint64 atMs = 0;
    };

    void buildToolbar();
    void setFace(Face face);
    bool checkReachability();
    void updateUI();
    ui::web_engine::SurfaceHandlers surfaceHandlers();
    bool decide(const QUrl& url, bool linkClicked);
    void onNewWindowRequested(const QUrl& url);
    void onLoadStarted();
    void onLoadFinished();
    void onLoadFailed(int errorCode);
    void onUserClickedLink(const QString& attribute, const QString& resolved);
    void onLoginSubmitted(const QString& action, const QString& userName, const QString& password);
    void matchClicks();
    void takeSongLink(const QString& link, bool legacy);
    void fillLogin(const QUrl& url);
    void onAppeared();
    void showFirstVisitAlert();
    void showPasteMessage();
    ui::platform::Scheduler& scheduler() const;

    ForumBrowserRole m_role;
    ForumBrowserServices m_services;
    std::unique_ptr<ui::web_engine::Surface> m_surface;
    QWidget* m_panel = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_retry = nullptr;
    QProgressBar* m_spinner = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_forward = nullptr;
    QAbstractButton* m_reload = nullptr;
    QAbstractButton* m_homeButton = nullptr;
    QAbstractButton* m_help = nullptr;
    QAbstractButton* m_share = nullptr;
    QAction* m_done = nullptr;
    Face m_face = Face::Loading;
    bool m_firstLoad = true;
    int m_attempts = 0;
    quint64 m_retryCall = 0;
    QList<PendingLink> m_pendingLinks;
    QList<Click> m_clicks;
};

}  // namespace ui::forums
