#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace foundation {

// A posted notification: its name, the object that posted it (an identity only, never
// dereferenced; may be null) and its user info.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

class NotificationCenter;

// Keeps one observer registered while it lives; destroying it (or remove()) unregisters
// the observer. Move-only; a default-constructed token observes nothing. A token may
// outlive its centre.
class [[nodiscard]] ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    // Unregisters now; the observer is not called again, even by a delivery under way.
    void remove();
    bool isActive() const;

private:
    friend class NotificationCenter;
    struct Entry;
    struct Registry;
    ObserverToken(std::weak_ptr<Registry> registry, std::shared_ptr<Entry> entry);

    std::weak_ptr<Registry> m_registry;
    std::shared_ptr<Entry> m_entry;
};

// Named notifications, delivered synchronously on the posting thread to the observers
// in the order they registered. Observers may add or remove observers (themselves
// included) while being called: a removed observer is not called afterwards, one added
// during a delivery first hears the next post. Thread-safe; an observer that needs the
// main thread queues its work there itself (see dispatch.h).
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The program's shared centre. Tests make their own.
    static NotificationCenter& defaultCenter();

    // Calls `handler` for every notification named `name` (an empty name: every name)
    // whose object is `object` (null: any object).
    ObserverToken addObserver(const QString& name, const void* object, Handler handler);
    ObserverToken addObserver(const QString& name, Handler handler) {
        return addObserver(name, nullptr, std::move(handler));
    }

    void post(const Notification& notification) const;
    void post(const QString& name, const void* object = nullptr,
              const QVariantMap& userInfo = {}) const {
        post(Notification{name, object, userInfo});
    }

    // Observers registered now (for tests and diagnostics).
    int observerCount() const;

private:
    std::shared_ptr<ObserverToken::Registry> m_registry;
};

}  // namespace foundation
