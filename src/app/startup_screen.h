#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace app {

// What the window shows while the library loads: the program's name, what it is doing
// and a progress bar.
class StartupScreen : public QWidget {
public:
    explicit StartupScreen(QWidget* parent = nullptr);

    // A fraction from 0 to 1 (main thread).
    void updateProgress(double fraction);
    double progress() const { return m_progress; }
    QProgressBar* progressBar() const { return m_bar; }

private:
    QProgressBar* m_bar = nullptr;
    double m_progress = 0;
};

}  // namespace app
