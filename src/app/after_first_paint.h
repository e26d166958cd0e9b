#pragma once

#include <QWidget>

#include <functional>

namespace ui::platform {
class Scheduler;
}

namespace app {

// Runs `work` once, on a later turn of the event loop, after `widget` has drawn its
// first frame from here on, or `atLatestMs` from now when it draws none (hidden or
// minimized), whichever comes first. Nothing runs once the widget is gone.
void runAfterFirstPaint(QWidget& widget, qint64 atLatestMs, ui::platform::Scheduler& scheduler,
                        std::function<void()> work);

}  // namespace app
