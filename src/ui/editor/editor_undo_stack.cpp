/*
 * Moves snapshots between two lists: undo and redo each store the caller's current state in one
 * and take the last entry of the other, so their combined length stays the same.
 */
#include "ui/editor/editor_undo_stack.h"

namespace ui::editor {

void EditorUndoStack::registerStep(UndoStep step) {
    // With no event open the depth is 0 and each call adds its own step.
    if (m_depth > 0) {
        if (m_grouped) {
            return;
        }
        m_grouped = true;
    }
    m_redo.clear();
    m_steps.append(std::move(step));
    if (m_steps.size() > kLevels) {
        m_steps.removeFirst();
    }
}

std::optional<UndoStep> EditorUndoStack::undo(UndoStep current) {
    if (m_steps.isEmpty()) {
        return std::nullopt;
    }
    m_redo.append(std::move(current));
    return m_steps.takeLast();
}

std::optional<UndoStep> EditorUndoStack::redo(UndoStep current) {
    if (m_redo.isEmpty()) {
        return std::nullopt;
    }
    m_steps.append(std::move(current));
    return m_redo.takeLast();
}

void EditorUndoStack::removeAllActions() {
    m_steps.clear();
    m_redo.clear();
    m_grouped = false;
}

}  // namespace ui::editor
