#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace app {

// How the window tells the user what an operation is doing and how it ended: the
// progress overlay's status text, its success and error marks, and the alert (title,
// message, one "OK").
class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void showAlert(const QString& title, const QString& message) = 0;
    // An alert nobody asked for just now (a background save's failure, a link handed
    // over by another program): it waits while the band plays.
    virtual void showUnaskedAlert(const QString& title, const QString& message) {
        showAlert(title, message);
    }
    // An operation runs ("Importing…").
    virtual void showProgress(const QString& status) = 0;
    // It ended; `succeeded` shows the success mark, else the overlay just goes.
    virtual void dismissProgress(bool succeeded) = 0;
};

// The platform's alert (window-modal, without blocking the caller: the event loop, and
// the imports waiting in it, go on) and the window's progress overlay, which blocks
// input while an import runs.
class WindowFeedback final : public Feedback {
public:
    explicit WindowFeedback(QWidget& window) : m_window(&window) {}
    void showAlert(const QString& title, const QString& message) override;
    void showUnaskedAlert(const QString& title, const QString& message) override;
    void showProgress(const QString& status) override;
    void dismissProgress(bool succeeded) override;

private:
    QPointer<QWidget> m_window;
};

}  // namespace app
