#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace app {

// How the window tells the user of a failure: a title, a message and one "OK".
class Alerts {
public:
    virtual ~Alerts() = default;
    virtual void showAlert(const QString& title, const QString& message) = 0;
};

// A window-modal message box that does not block the caller (the event loop, and the
// imports waiting in it, go on).
class MessageBoxAlerts final : public Alerts {
public:
    explicit MessageBoxAlerts(QWidget* parent) : m_parent(parent) {}
    void showAlert(const QString& title, const QString& message) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace app
