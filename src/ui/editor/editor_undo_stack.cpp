#include "ui/editor/editor_undo_stack.h"

namespace ui::editor {

void EditorUndoStack::registerStep(UndoStep step) {
    if (m_depth > 0) {
        if (m_grouped) {
            return;
        }
        m_grouped = true;
    }
    m_steps.append(std::move(step));
    if (m_steps.size() > kLevels) {
        m_steps.removeFirst();
    }
}

std::optional<UndoStep> EditorUndoStack::undo() {
    if (m_steps.isEmpty()) {
        return std::nullopt;
    }
    return m_steps.takeLast();
}

void EditorUndoStack::removeAllActions() {
    m_steps.clear();
    m_grouped = false;
}

}  // namespace ui::editor
