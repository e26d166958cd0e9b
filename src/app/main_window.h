#pragma once

#include <QMainWindow>

#include <memory>

#include "app/alerts.h"
#include "app/library_shell.h"

class QStackedWidget;

namespace app {

class OpenedImports;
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

    // Shows how each opened link, file or page ended: the imported song opened, the
    // library reread, or the failure in an alert.
    void presentImports(OpenedImports& imports);
    // Replaces the message boxes (tests).
    void setAlerts(std::unique_ptr<Alerts> alerts) { m_alerts = std::move(alerts); }
    // Brings the window to the front (a later start handed its arguments over).
    void raiseToFront();

private:
    std::unique_ptr<Alerts> m_alerts;
    QStackedWidget* m_pages = nullptr;
    StartupScreen* m_startup = nullptr;
    LibraryShell* m_shell = nullptr;
};

}  // namespace app
