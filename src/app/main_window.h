#pragma once

#include <QMainWindow>

#include "app/library_shell.h"

class QStackedWidget;

namespace app {

class StartupScreen;

// The application window: the start-up screen while the library loads, then the
// library.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    StartupScreen* startupScreen() const { return m_startup; }
    // Null until showLibrary().
    LibraryShell* libraryShell() const { return m_shell; }

    // A fraction from 0 to 1 of the load (main thread).
    void setStartupProgress(double fraction);
    // Replaces the start-up screen by the loaded library.
    void showLibrary(library::SongBook& book, foundation::Defaults& defaults,
                     LibraryShell::AudioSource audio);

private:
    QStackedWidget* m_pages = nullptr;
    StartupScreen* m_startup = nullptr;
    LibraryShell* m_shell = nullptr;
};

}  // namespace app
