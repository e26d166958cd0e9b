#include "app/alerts.h"

#include <QMessageBox>

namespace app {

void MessageBoxAlerts::showAlert(const QString& title, const QString& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(title);
    box->open();
}

}  // namespace app
