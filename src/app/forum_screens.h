#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace foundation {
class Defaults;
}
namespace ui::forums {
class ExternalLinks;
class ForumBrowser;
class ForumLogin;
class PreviewPlayer;
class SecretStore;
class SongSearchViewController;
struct WebEngineModule;
enum class ForumBrowserRole;
}  // namespace ui::forums
namespace ui::platform {
class FormSheet;
class Screen;
class TabBarController;
}  // namespace ui::platform

namespace app {

// The window's forum screens: the Forums tab's browser (made the first time the tab is
// chosen, so a start never waits for the web engine), the share browser over a song or
// a playlist, and the find-this-song screen. The song links clicked in a browser go to
// the window's link import.
class ForumScreens : public QObject {
    Q_OBJECT

public:
    // `importLink` takes a clicked song link's text and whether it is of the legacy
    // scheme.
    using ImportLink = std::function<void(const QString& link, bool legacy)>;

    ForumScreens(foundation::Defaults& defaults, ImportLink importLink, QWidget* window,
                 QObject* parent = nullptr);
    ~ForumScreens() override;

    // The Forums tab's root until the tab is first chosen.
    ui::platform::Screen* makeTabRoot();
    // Puts the browser on the Forums tab when it is first chosen.
    void attach(ui::platform::TabBarController& tabs);
    // The tab's browser; null until the tab was chosen, and when the web engine cannot
    // start here (the tab then says why).
    ui::forums::ForumBrowser* tabBrowser() const;
    // Whether a web view would abort the program (the engine's sandbox refused); by
    // default the process's own state. For tests.
    void setWebEngineCheck(std::function<bool()> refusesToStart);
    // How the web parts are found; by default the program's run-time module
    // (ui::forums::loadWebEngineModule). For tests.
    void setWebEngineLoader(std::function<ui::forums::WebEngineModule()> load);

    // The share browser over the window (the forum code is already on the clipboard):
    // for the song screen's and the playlist screen's forumShareRequested(). Null, with
    // an alert that says why, when the web engine cannot start here.
    ui::forums::ForumBrowser* presentShareBrowser();
    // The find-this-song screen over the window, searching `cleanedTitle` in the music
    // folder, the store and on the web: for the song screen's findSongRequested().
    ui::forums::SongSearchViewController* presentSongSearch(const QString& cleanedTitle);

Q_SIGNALS:
    // The help button of a browser: the tutorials.
    void tutorialsRequested();

private:
    // A browser, or none and why the web parts cannot make one here.
    struct MadeBrowser {
        ui::forums::ForumBrowser* browser = nullptr;
        QString whyNot;
    };
    MadeBrowser makeBrowser(ui::forums::ForumBrowserRole role);

    foundation::Defaults& m_defaults;
    ImportLink m_importLink;
    QPointer<QWidget> m_window;
    std::unique_ptr<ui::forums::SecretStore> m_secrets;
    std::unique_ptr<ui::forums::ForumLogin> m_login;
    std::unique_ptr<ui::forums::ExternalLinks> m_links;
    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<ui::forums::PreviewPlayer> m_preview;
    QPointer<ui::forums::ForumBrowser> m_tabBrowser;
    QList<QPointer<ui::platform::FormSheet>> m_sheets;
    std::function<bool()> m_webEngineRefuses;
    std::function<ui::forums::WebEngineModule()> m_loadWebEngine;
    bool m_tabRefused = false;
};

}  // namespace app
