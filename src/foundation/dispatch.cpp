/*
 * Hands work to Qt's thread pools and to the main thread's event loop; a SerialQueue is a private
 * pool held to one thread.
 */
#include "foundation/dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "foundation/log.h"

namespace foundation {

void runInBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

void runOnMainThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        log("no main loop: work for the main thread is dropped");
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

bool isMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void waitForBackgroundWork() {
    QThreadPool::globalInstance()->waitForDone();
}

SerialQueue::SerialQueue() {
    // With a single thread, an item starts only after the one before it has ended, which gives the
    // queue its order.
    m_pool.setMaxThreadCount(1);
}

SerialQueue::~SerialQueue() {
    m_pool.waitForDone();
}

void SerialQueue::async(std::function<void()> work) {
    m_pool.start(std::move(work));
}

// Must not be called from work in this same queue, which would wait for its own end.
void SerialQueue::waitForDone() {
    m_pool.waitForDone();
}

}  // namespace foundation
