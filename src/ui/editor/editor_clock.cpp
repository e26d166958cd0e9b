/*
 * Queues delayed work as Qt one-shot timers bound to the clock's own context object.
 */
#include "ui/editor/editor_clock.h"

#include <QTimer>

namespace ui::editor {

void RunLoopEditorClock::after(int delayMs, std::function<void()> work) {
    QTimer::singleShot(delayMs, &m_context, std::move(work));
}

}  // namespace ui::editor
