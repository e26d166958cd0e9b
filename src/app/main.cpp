#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "app/after_first_paint.h"
#include "app/app_icon.h"
#include "app/appearance.h"
#include "app/first_list_probe.h"
#include "app/launch_screens.h"
#include "app/life_cycle.h"
#include "app/main_window.h"
#include "app/more_presenter.h"
#include "app/open_request.h"
#include "app/opened_imports.h"
#include "app/single_instance.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app/termination_signals.h"
#include "audio/audio_kit.h"
#include "audio/device_calls.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "foundation/paths.h"
#include "glyphs/artwork_preload.h"
#include "library/library_files.h"
#include "library/load_retry.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "ui/forums/page_graphics.h"
#include "ui/kit/icons/clef_shapes.h"
#include "ui/library/title_list_view.h"
#include "ui/more/settings_routines.h"
#include "ui/platform/accessible_roles.h"
#include "ui/platform/scheduler.h"

namespace {

// How long the window waits for the library's lock to write a setting, and when it tries
// again while another program holds it.
constexpr std::chrono::milliseconds kSettingsLockWait{50};
constexpr int kSettingsRetryMs = 250;
// When the sound device opens at the latest if the list draws no frame before (a window
// that starts minimized).
constexpr qint64 kAudioStartAtLatestMs = 2000;
// How long the exit waits for the sound devices to close.
constexpr std::chrono::milliseconds kDeviceCloseWait{800};

// The status the process ends with, for the exit's last step.
std::atomic<int> g_exitStatus = 0;

// The last step of the exit, after every object of the program has gone: the sound
// devices close on their own thread (DeviceCalls), and a sound server that went away
// can keep such a call for good, where the ordinary ending would unload the sound
// libraries under it. Then the process ends here.
void endOnceTheDevicesClosed() {
    audio::DeviceCalls& calls = audio::DeviceCalls::shared();
    if (!calls.drain(kDeviceCloseWait) || calls.givenUpCallsRun()) {
        std::fflush(nullptr);
        std::_Exit(g_exitStatus);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registered before the audio layer exists, so it runs after the layer has gone.
    std::atexit(endOnceTheDevicesClosed);
    // The start-up measurement (ZORVI_EXIT_AFTER_FIRST_LIST=1), timed from here on.
    std::optional<app::FirstListProbe> firstList;
    if (app::FirstListProbe::isRequested()) {
        firstList.emplace();
    }
    // The forum pages reach a screen reader too: the web engine leaves its pages out of
    // the accessibility tree unless asked before it starts (a user's own choice wins).
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY")) {
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    }
    // The Forums tab's web engine sets up its graphics when a page is first made, not
    // at every start.
    ui::forums::deferPageGraphics();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi Pro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvi-pro"));
    QApplication::setApplicationVersion(app::bundleVersion());
    // Before the first widget reaches the accessibility tree.
    ui::platform::installAccessibleRoles();

    // A start while the program already runs hands its links and files over and ends.
    const QStringList opened =
        app::absoluteOpenArguments(QApplication::arguments().mid(1), QDir::currentPath());
    app::SingleInstance instance(
        app::SingleInstance::serverNameFor(foundation::Paths::standard().documents()));
    if (instance.handOverOrListen(opened) == app::SingleInstance::Start::HandedOver) {
        return 0;
    }

    foundation::Defaults& defaults = foundation::Defaults::standardDefaults();
    // A setting changed while another program (`zorvi`) holds the library never freezes
    // the window for the lock: it goes to disk once the lock is free.
    defaults.setLockWait(kSettingsLockWait, [&defaults] {
        static std::atomic<bool> pending = false;
        if (pending.exchange(true)) {
            return;
        }
        QMetaObject::invokeMethod(qApp, [&defaults] {
            QTimer::singleShot(kSettingsRetryMs, qApp, [&defaults] {
                pending = false;
                (void)defaults.synchronize();
            });
        });
    });
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    // The library loads from here on, on a thread of its own, while the window is built:
    // the window takes the load's progress and end once it stands (it goes after the
    // loader at the end, as the loader's calls may reach it until then).
    std::optional<app::MainWindow> windowSlot;
    app::StartupLoad load([&defaults](const app::StartupLoad::Progress& progress) {
        app::setupEverything(defaults, foundation::Paths::standard().documents(),
                             ui::more::standardSettingsEnvironment(), [&progress] {
                                 library::SongBook::setStartupProgressHandler(progress);
                                 library::SongBook::sharedSongs();
                                 library::SongBook::setStartupProgressHandler({});
                             });
    });
    load.start();
    // Drawn while the library loads: the window takes it when it is made.
    QApplication::setWindowIcon(app::appIcon());
    // The chart's outlines and the control bar's clef (its strokes are slow to taper and
    // merge) are made on a thread of their own too; their first user waits if need be.
    const std::jthread artworkStart([] {
        glyphs::preloadArtwork();
        (void)ui::kit::icon::trebleClefShape();
    });

    app::setupAppearance(application);
    app::MainWindow& window = windowSlot.emplace();
    window.restorePlacement(defaults);
    window.setLaunchScreenHandler([&window](app::LaunchScreen screen) {
        if (app::MorePresenter* more = window.morePresenter()) {
            (void)more->presentLaunchScreen(screen);
        }
    });
    // A command that keeps the library through the start-up load: tried again on the clock.
    library::LoadRetry loadRetry(library::makeMainLoopRetryTimer());
    load.setHandlers({[&window](double fraction) { window.setStartupProgress(fraction); },
                      [&window, &defaults, &loadRetry] {
                          window.showLibrary(library::SongBook::sharedSongs(), defaults,
                                             [] { return &audio::AudioKit::sharedInstance(); });
                          loadRetry.start(library::SongBook::sharedSongs());
                      }});

    app::OpenedImports imports(
        [&load](std::function<void()> work) { load.whenLoaded(std::move(work)); },
        []() -> library::SongBook& { return library::SongBook::sharedSongs(); }, center);
    window.presentImports(imports);
    QObject::connect(&instance, &app::SingleInstance::argumentsReceived, &window,
                     [&window, &imports](const QStringList& arguments) {
                         window.raiseToFront();
                         imports.openArguments(arguments, QDir::currentPath());
                     });

    app::LifeCycle lifeCycle(
        // A failed save is logged and posted by the library (kLibrarySaveFailedNotification).
        load,
        {[] { (void)library::SongBook::sharedSongs().savePersistenceDataUserDefaults(); },
         [] { library::SongBook::sharedSongs().finishSaves(); },
         [&defaults] { return defaults.synchronize(); }, [&imports] { imports.waitForImports(); },
         [] { (void)library::SongBook::sharedSongs().files().reloadIfChangedOnDisk(); },
         [] { return library::SongBook::sharedSongs().files().lastSaveFailed(); }});
    QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                     [&lifeCycle, &center](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationInactive) {
                             lifeCycle.willResignActive();
                         } else if (state == Qt::ApplicationActive) {
                             lifeCycle.reloadWhatChangedElsewhere();
                             app::LifeCycle::didBecomeActive(center);
                         }
                     });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&lifeCycle, &window, &defaults] {
                         window.savePlacement(defaults);
                         lifeCycle.willTerminate();
                     });
    QObject::connect(&window, &app::MainWindow::quitRequested, &application,
                     &QCoreApplication::quit);
    // The session's SIGTERM and a terminal's Ctrl-C end the program at once and ask
    // nobody: the editor's unsaved changes are kept for the next start to offer back,
    // then the about-to-quit saves run in the event loop, as at every quit. A quit would
    // close the windows first, and a sheet that asks (the editor's unsaved changes)
    // would keep the program running.
    bool keptUnsavedWork = true;
    app::TerminationSignals termination;
    QObject::connect(&termination, &app::TerminationSignals::terminationRequested, &application,
                     [&window, &keptUnsavedWork] {
                         keptUnsavedWork = window.keepUnsavedWork() && keptUnsavedWork;
                         QCoreApplication::exit(0);
                     });

    if (firstList) {
        QObject::connect(&window, &app::MainWindow::interfaceBuilt, &*firstList, [&] {
            firstList->watch(window.titleList()->table(), [] { QCoreApplication::quit(); });
        });
    }
    // The audio layer opens the sound device (tens of milliseconds, a second or more with
    // some sound servers) on a thread of its own once the first list is drawn: the sound
    // library's plugins (dozens of libraries with some set-ups) would otherwise load
    // beside the library and the first frame and slow both. Its first user waits for it
    // if need be.
    QObject::connect(&window, &app::MainWindow::interfaceBuilt, &window, [&window] {
        app::runAfterFirstPaint(*window.titleList()->table().viewport(), kAudioStartAtLatestMs,
                                ui::platform::Scheduler::shared(),
                                [] { (void)audio::AudioKit::sharedInstance(); });
    });

    window.show();
    imports.openArguments(opened, QDir::currentPath());
    const int ended = QApplication::exec();
    // A quit whose saves left changes unstored, or that could not keep the editor's, is
    // no success.
    const int status = std::max(ended, lifeCycle.changesLost() || !keptUnsavedWork ? 1 : 0);
    g_exitStatus = status;
    return status;
}
