/*
 * Calls the start-up steps one after another on the caller's thread.
 */
#include "app/startup_steps.h"

#include "library/song_book.h"
#include "ui/more/settings_routines.h"

namespace app {

void setupEverything(foundation::Defaults& defaults, const QString& documentsFolder,
                     const ui::more::SettingsEnvironment& settings,
                     const std::function<void()>& loadLibrary) {
    library::SongBook::seedExercisesIfMissing(documentsFolder);
    (void)ui::more::runStartupSettings(defaults, settings);  // logs a failed write itself
    // Calling an empty std::function throws std::bad_function_call, so a caller may pass none.
    if (loadLibrary) {
        loadLibrary();
    }
}

}  // namespace app
