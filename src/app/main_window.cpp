#include "app/main_window.h"

#include <QStackedWidget>

#include "app/opened_imports.h"
#include "app/startup_screen.h"
#include "foundation/localization.h"

namespace app {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_alerts(std::make_unique<MessageBoxAlerts>(this)) {
    setWindowTitle(QStringLiteral("Zorvi Pro"));
    m_pages = new QStackedWidget(this);
    m_startup = new StartupScreen(m_pages);
    m_pages->addWidget(m_startup);
    setCentralWidget(m_pages);
    resize(1024, 768);
}

MainWindow::~MainWindow() = default;

void MainWindow::setStartupProgress(double fraction) {
    m_startup->updateProgress(fraction);
}

void MainWindow::showLibrary(library::SongBook& book, foundation::Defaults& defaults,
                             LibraryShell::AudioSource audio) {
    if (m_shell) {
        return;
    }
    m_shell = new LibraryShell(book, defaults, std::move(audio), m_pages);
    m_pages->addWidget(m_shell);
    m_pages->setCurrentWidget(m_shell);
}

void MainWindow::presentImports(OpenedImports& imports) {
    const auto rereadLibrary = [this] {
        if (m_shell) {
            m_shell->reload();
        }
    };
    connect(&imports, &OpenedImports::songImported, this, [this](const model::Song& song) {
        if (m_shell) {
            m_shell->reload();
            m_shell->showSong(song);
        }
    });
    connect(&imports, &OpenedImports::playlistImported, this, rereadLibrary);
    connect(&imports, &OpenedImports::songsImported, this, rereadLibrary);
    connect(&imports, &OpenedImports::importFailed, this, [this](const QString& message) {
        m_alerts->showAlert(foundation::tr(QStringLiteral("app.open.title")), message);
    });
}

void MainWindow::raiseToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

}  // namespace app
