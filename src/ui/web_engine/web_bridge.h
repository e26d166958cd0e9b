#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace ui::web_engine {

// The object the bridge script reaches through the web channel as "forumBridge": what a
// page's script may tell the program (a link the user clicked, a login form the user
// submitted), handed to the surface's handlers.
class WebBridge : public QObject {
    Q_OBJECT

public:
    using LinkClicked = std::function<void(const QString& attribute, const QString& resolved)>;
    using LoginSubmitted = std::function<void(const QString& action, const QString& userName,
                                              const QString& password)>;

    WebBridge(LinkClicked linkClicked, LoginSubmitted loginSubmitted, QObject* parent = nullptr)
        : QObject(parent),
          m_linkClicked(std::move(linkClicked)),
          m_loginSubmitted(std::move(loginSubmitted)) {}

public Q_SLOTS:
    void linkClicked(const QString& attribute, const QString& resolved) {
        if (m_linkClicked) {
            m_linkClicked(attribute, resolved);
        }
    }
    void loginSubmitted(const QString& action, const QString& userName, const QString& password) {
        if (m_loginSubmitted) {
            m_loginSubmitted(action, userName, password);
        }
    }

private:
    LinkClicked m_linkClicked;
    LoginSubmitted m_loginSubmitted;
};

}  // namespace ui::web_engine
