#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QUrl>

#include <functional>

#include "ui/forums/external_links.h"

namespace ui::forums::test {

// Runs the event loop until `done` answers true; false when `ms` pass first.
inline bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The desktop's link opener, keeping what it was asked to open.
class FakeLinks final : public ExternalLinks {
public:
    bool open(const QUrl& url) override {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

}  // namespace ui::forums::test
