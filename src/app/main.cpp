#include <QApplication>
#include <QGuiApplication>

#include "app/life_cycle.h"
#include "app/main_window.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "audio/audio_kit.h"
#include "foundation/defaults.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "ui/more/settings_routines.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvi Pro"));
    foundation::Defaults& defaults = foundation::Defaults::standardDefaults();
    // The audio layer starts on the main thread at launch, before the window.
    audio::AudioKit& kit = audio::AudioKit::sharedInstance();

    app::MainWindow window;
    app::StartupLoad load(
        [&defaults](const app::StartupLoad::Progress& progress) {
            app::setupEverything(defaults, foundation::Paths::standard().documents(),
                                 ui::more::standardSettingsEnvironment(), [&progress] {
                                     library::SongBook::setStartupProgressHandler(progress);
                                     library::SongBook::sharedSongs();
                                     library::SongBook::setStartupProgressHandler({});
                                 });
        },
        {[&window](double fraction) { window.setStartupProgress(fraction); },
         [&window, &defaults, &kit] {
             window.showLibrary(library::SongBook::sharedSongs(), defaults,
                                [&kit] { return &kit; });
         }});

    app::LifeCycle lifeCycle(
        load, {[] { library::SongBook::sharedSongs().savePersistenceDataUserDefaults(); },
               [] { library::SongBook::sharedSongs().finishSaves(); },
               [&defaults] { return defaults.synchronize(); }});
    QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                     [&lifeCycle](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationInactive) {
                             lifeCycle.willResignActive();
                         }
                     });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [&lifeCycle] { lifeCycle.willTerminate(); });

    window.show();
    load.start();
    return QApplication::exec();
}
