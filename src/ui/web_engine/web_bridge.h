#pragma once

#include <QObject>
#include <QString>

#include "ui/web_engine/web_surface.h"

namespace ui::web_engine {

// The object the bridge script reaches through the web channel as "forumBridge": what a
// page's script may tell the program (a link the user clicked, a login form the user
// submitted), handed to the surface's handlers.
class WebBridge : public QObject {
    Q_OBJECT

public:
    // `handlers` outlive the bridge (they are its surface's).
    explicit WebBridge(const SurfaceHandlers& handlers, QObject* parent = nullptr)
        : QObject(parent), m_handlers(handlers) {}

public Q_SLOTS:
    void linkClicked(const QString& attribute, const QString& resolved) {
        if (m_handlers.linkClicked) {
            m_handlers.linkClicked(attribute, resolved);
        }
    }
    void loginSubmitted(const QString& action, const QString& userName, const QString& password) {
        if (m_handlers.loginSubmitted) {
            m_handlers.loginSubmitted(action, userName, password);
        }
    }

private:
    const SurfaceHandlers& m_handlers;
};

}  // namespace ui::web_engine
