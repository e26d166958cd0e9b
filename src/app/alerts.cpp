#include "app/alerts.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "foundation/localization.h"

namespace app {
namespace {

// How long the success text stays (the overlay's success mark).
constexpr int kSuccessShownMs = 1500;

}  // namespace

void WindowFeedback::showAlert(const QString& title, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(title);
    box->open();
}

void WindowFeedback::showProgress(const QString& status) {
    if (m_window) {
        m_window->statusBar()->showMessage(status);
    }
}

void WindowFeedback::dismissProgress(bool succeeded) {
    if (!m_window) {
        return;
    }
    if (succeeded) {
        m_window->statusBar()->showMessage(foundation::tr(QStringLiteral("app.done")),
                                           kSuccessShownMs);
    } else {
        m_window->statusBar()->clearMessage();
    }
}

}  // namespace app
