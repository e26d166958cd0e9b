#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

// The web engine behind a small surface of our own. The engine (and its hundred
// megabytes of libraries) lives in a module the program loads when the first forum
// page is made, so a start never pays for it. This header is all the program and the
// module share: plain Qt values and a class of pure virtual functions, so the module
// needs no symbol of the program.
namespace ui::web_engine {

// What a page tells its owner, on the main thread. Every handler may be empty.
struct SurfaceHandlers {
    // A navigation the page asks for, and whether it is the user's click on a link
    // (else a script, a form, a reload, a redirect): true lets it go ahead. Empty
    // refuses every navigation.
    std::function<bool(const QUrl& url, bool linkClicked)> allowNavigation;
    // A link that asks for a new window.
    std::function<void(const QUrl& url)> newWindowRequested;
    std::function<void()> loadStarted;
    std::function<void()> loadSucceeded;
    // The engine's error code: negative for its own network errors (-3: a load that
    // a newer one, or a refused navigation, replaced).
    std::function<void(int errorCode)> loadFailed;
    std::function<void()> addressChanged;
    // Sent by the bridge script through the web channel object "forumBridge".
    std::function<void(const QString& attribute, const QString& resolved)> linkClicked;
    std::function<void(const QString& action, const QString& userName, const QString& password)>
        loginSubmitted;
};

struct SurfaceSetup {
    // The profile's cookies and cache; the first surface's folder holds for the
    // process, as the engine keeps one profile.
    QString storageFolder;
    // Injected at document creation into every page's main frame, in a script world of
    // its own, after the web channel's library.
    QString bridgeScript;
    QColor background;
    QString accessibleName;
};

// One page in a view. The view is a child of the parent given to the maker; the
// surface deletes it (the page first) when it goes.
class Surface {
public:
    virtual ~Surface() = default;

    virtual QWidget* widget() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void reload() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QUrl url() const = 0;
    virtual bool isLoading() const = 0;
    // Runs `script` in the surface's own script world (the bridge's, apart from the
    // page's scripts, sharing its document); `done` gets the script's value.
    virtual void runScript(const QString& script,
                           std::function<void(const QVariant&)> done = {}) = 0;
};

using SurfaceMaker = std::function<std::unique_ptr<Surface>(
    QWidget* parent, const SurfaceSetup& setup, SurfaceHandlers handlers)>;

// The module's one exported function, found by this name: makes a surface (the
// caller owns it) or returns null when the engine cannot make one.
using ModuleEntry = Surface* (*)(QWidget* parent, const SurfaceSetup& setup,
                                 SurfaceHandlers handlers);
inline constexpr char kModuleEntryName[] = "zorvi_make_web_surface";

}  // namespace ui::web_engine
