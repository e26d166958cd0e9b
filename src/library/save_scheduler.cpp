#include "library/save_scheduler.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace library {
namespace {

class IdleRetryTimer final : public RetryTimer {
public:
    void start(std::chrono::milliseconds, std::function<void()>) override {}
    void stop() override {}
    bool isActive() const override { return false; }
};

class MainLoopRetryTimer final : public RetryTimer {
public:
    MainLoopRetryTimer() : m_timer(new QTimer) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            m_timer->moveToThread(app->thread());
        }
    }
    ~MainLoopRetryTimer() override {
        QTimer* timer = m_timer.release();
        if (timer->thread() == QThread::currentThread()) {
            delete timer;
        } else {
            timer->deleteLater();
        }
    }

    void start(std::chrono::milliseconds interval, std::function<void()> tick) override {
        m_active = true;
        QTimer* timer = m_timer.get();
        QMetaObject::invokeMethod(timer, [timer, interval, tick = std::move(tick)] {
            QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
            QObject::connect(timer, &QTimer::timeout, timer, tick);
            timer->start(interval);
        });
    }
    void stop() override {
        m_active = false;
        QTimer* timer = m_timer.get();
        QMetaObject::invokeMethod(timer, [timer] { timer->stop(); });
    }
    bool isActive() const override { return m_active; }

private:
    std::unique_ptr<QTimer> m_timer;
    std::atomic<bool> m_active = false;
};

}  // namespace

std::unique_ptr<RetryTimer> makeMainLoopRetryTimer() {
    return std::make_unique<MainLoopRetryTimer>();
}

std::unique_ptr<RetryTimer> makeIdleRetryTimer() {
    return std::make_unique<IdleRetryTimer>();
}

SaveScheduler::SaveScheduler(std::function<void()> save, std::unique_ptr<RetryTimer> timer)
    : m_save(std::move(save)), m_timer(std::move(timer)) {}

SaveScheduler::~SaveScheduler() {
    finish();
}

void SaveScheduler::requestSave() {
    std::thread ended;
    bool saveHere = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished) {
            saveHere = true;
        } else if (m_saving) {
            m_pending = true;
            if (!m_timer->isActive()) {
                m_timer->start(kRetryInterval, [this] { requestSave(); });
            }
            return;
        } else {
            m_timer->stop();
            m_pending = false;
            m_saving = true;
            ended = std::move(m_thread);
            m_thread = std::thread([this] { runSave(); });
        }
    }
    if (ended.joinable()) {
        ended.join();  // the previous save's thread, which has finished its work
    }
    if (saveHere) {
        m_save();
    }
}

void SaveScheduler::runSave() {
    m_save();
    std::lock_guard lock(m_mutex);
    m_saving = false;
}

bool SaveScheduler::isSaving() const {
    std::lock_guard lock(m_mutex);
    return m_saving;
}

bool SaveScheduler::isRetryArmed() const {
    std::lock_guard lock(m_mutex);
    return m_timer->isActive();
}

void SaveScheduler::finish() {
    std::thread running;
    bool pending = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished) {
            return;
        }
        m_finished = true;
        m_timer->stop();
        pending = m_pending;
        m_pending = false;
        running = std::move(m_thread);
    }
    if (running.joinable()) {
        running.join();
    }
    if (pending) {
        m_save();
    }
}

}  // namespace library
