#include "app/main_window.h"

#include <QStackedWidget>

#include "app/startup_screen.h"

namespace app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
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

}  // namespace app
