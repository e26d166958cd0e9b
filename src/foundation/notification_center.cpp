/*
 * Delivers named notifications synchronously through a registry that the centre owns and its
 * tokens watch weakly. Registering puts one shared entry both in the registry's list and in the
 * returned token. Posting copies the matching entries under the lock, then calls their handlers
 * with the lock released. Removal clears the entry's active flag before taking it off the list, so
 * a delivery that already holds a copy passes over it.
 */
#include "foundation/notification_center.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <vector>

namespace foundation {

struct ObserverToken::Entry {
    QString name;
    const void* object;
    NotificationCenter::Handler handler;
    std::atomic<bool> active{true};
};

struct ObserverToken::Registry {
    mutable QMutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;  // in registration order

    void remove(const std::shared_ptr<Entry>& entry) {
        // QMutex is not recursive, so post() must call no handler while holding it: a handler that
        // removes its own token would deadlock here.
        QMutexLocker lock(&mutex);
        std::erase(entries, entry);
    }
};

ObserverToken::ObserverToken(std::weak_ptr<Registry> registry, std::shared_ptr<Entry> entry)
    : m_registry(std::move(registry)), m_entry(std::move(entry)) {}

ObserverToken::~ObserverToken() {
    remove();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_entry(std::move(other.m_entry)) {}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        // The observer held so far is unregistered first; otherwise its entry would stay in the
        // list with no token left to remove it.
        remove();
        m_registry = std::move(other.m_registry);
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

void ObserverToken::remove() {
    if (!m_entry) {
        return;
    }
    // Cleared even when the centre is gone, and before the list changes, because a running post()
    // looks only at this flag in its snapshot.
    m_entry->active = false;
    if (const auto registry = m_registry.lock()) {
        registry->remove(m_entry);
    }
    m_entry.reset();
    m_registry.reset();
}

bool ObserverToken::isActive() const {
    return m_entry && m_entry->active;
}

NotificationCenter::NotificationCenter()
    : m_registry(std::make_shared<ObserverToken::Registry>()) {}

NotificationCenter::~NotificationCenter() {
    QMutexLocker lock(&m_registry->mutex);
    // Tokens may live on after this, so their isActive() has to turn false here.
    for (const auto& entry : m_registry->entries) {
        entry->active = false;
    }
}

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(const QString& name, const void* object,
                                              Handler handler) {
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = name;
    entry->object = object;
    entry->handler = std::move(handler);
    {
        QMutexLocker lock(&m_registry->mutex);
        m_registry->entries.push_back(entry);
    }
    return ObserverToken(m_registry, std::move(entry));
}

void NotificationCenter::post(const Notification& notification) const {
    // Deliver from a snapshot so observers can change the registry while being called;
    // the snapshot's shared pointers keep each handler alive through its call.
    std::vector<std::shared_ptr<ObserverToken::Entry>> snapshot;
    {
        QMutexLocker lock(&m_registry->mutex);
        snapshot.reserve(m_registry->entries.size());
        std::copy_if(m_registry->entries.begin(), m_registry->entries.end(),
                     std::back_inserter(snapshot), [&](const auto& entry) {
                         return (entry->name.isEmpty() || entry->name == notification.name) &&
                                (entry->object == nullptr || entry->object == notification.object);
                     });
    }
    for (const auto& entry : snapshot) {
        // The flag is read just before each call, since an earlier handler in this loop may have
        // removed a later observer.
        if (entry->active && entry->handler) {
            entry->handler(notification);
        }
    }
}

int NotificationCenter::observerCount() const {
    QMutexLocker lock(&m_registry->mutex);
    return static_cast<int>(m_registry->entries.size());
}

}  // namespace foundation
