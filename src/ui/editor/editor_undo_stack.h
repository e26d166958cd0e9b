#pragma once

#include "chart/editor_surface.h"
#include "model/song.h"

#include <QList>

#include <optional>

namespace ui::editor {

// What undo restores: the song (title, composer, style, key and chart) and the cursor.
struct UndoStep {
    model::Song song;
    chart::EditorCellPosition cursor;
};

// The editor's undo and redo history: at most kLevels steps back, the oldest dropped
// first. The snapshots registered while one user event is handled form one step, which
// restores the first of them (the state before the event). An undone step can be redone
// until the next change.
class EditorUndoStack {
public:
    static constexpr int kLevels = 100;

    // Opens one user event; events nest, and only the outermost one groups.
    class Event {
    public:
        explicit Event(EditorUndoStack& stack) : m_stack(stack) { ++m_stack.m_depth; }
        ~Event() {
            if (--m_stack.m_depth == 0) {
                m_stack.m_grouped = false;
            }
        }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;

    private:
        EditorUndoStack& m_stack;
    };

    // A change: the state before it (the steps undone so far can no longer be redone).
    void registerStep(UndoStep step);
    bool canUndo() const { return !m_steps.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    qsizetype size() const { return m_steps.size(); }
    // The latest step, taken off the history, with `current` (the state it replaces)
    // kept for a redo; none when there is none.
    std::optional<UndoStep> undo(UndoStep current);
    // The latest undone state, with `current` kept for an undo; none when there is none.
    std::optional<UndoStep> redo(UndoStep current);
    void removeAllActions();

private:
    QList<UndoStep> m_steps;  // oldest first
    QList<UndoStep> m_redo;   // the latest undone last
    int m_depth = 0;
    bool m_grouped = false;  // the open event has its step already
};

}  // namespace ui::editor
