#pragma once

#include <QObject>

#include <functional>

namespace ui::editor {

// Runs work later on the main thread. The editor's short delays (the fields settling
// after a refresh, the held raise buttons) go through it, so tests can drive time.
class EditorClock {
public:
    virtual ~EditorClock() = default;
    virtual void after(int delayMs, std::function<void()> work) = 0;
};

// The main run loop's timers; work still pending when the clock goes is dropped.
class RunLoopEditorClock final : public EditorClock {
public:
    void after(int delayMs, std::function<void()> work) override;

private:
    QObject m_context;
};

}  // namespace ui::editor
