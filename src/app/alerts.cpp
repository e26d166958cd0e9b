/*
 * Passes an operation's messages on to the window's platform alert and its progress overlay. Each
 * call checks the guarded window pointer first: it turns null when the window is destroyed, so an
 * operation that outlives the window reports to nobody instead of reaching a dead widget.
 */
#include "app/alerts.h"

#include <QWidget>

#include "foundation/localization.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/unasked_alerts.h"

namespace app {

void WindowFeedback::showAlert(const QString& title, const QString& message) {
    if (m_window) {
        ui::platform::showMessage(m_window, title, message);
    }
}

void WindowFeedback::showUnaskedAlert(const QString& title, const QString& message) {
    if (m_window) {
        auto* alert = new ui::platform::Alert(title, message, m_window);
        // Nothing here keeps the pointer, so the alert deletes itself on closing; if the window
        // goes first, it deletes the alert as its child.
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(foundation::tr(QStringLiteral("platform.ok")),
                         ui::platform::ButtonStyle::Cancel);
        ui::platform::presentUnasked(*alert);
    }
}

void WindowFeedback::showProgress(const QString& status) {
    if (m_window) {
        ui::platform::ProgressOverlay::of(m_window).showActivity(status,
                                                                 ui::platform::OverlayMask::Clear);
    }
}

void WindowFeedback::dismissProgress(bool succeeded) {
    if (!m_window) {
        return;
    }
    ui::platform::ProgressOverlay& overlay = ui::platform::ProgressOverlay::of(m_window);
    // Success shows its mark whatever the overlay's mode. A failure reported while the overlay is
    // Hidden leaves it untouched.
    if (succeeded) {
        overlay.showSuccess();
    } else if (overlay.mode() != ui::platform::ProgressOverlay::Mode::Hidden) {
        overlay.dismiss();
    }
}

}  // namespace app
