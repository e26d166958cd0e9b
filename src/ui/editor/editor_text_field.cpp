/*
 * Sorts the key presses of a line edit into editor signals and plain text input. Tab is caught in
 * event(), while other keys reach keyPressEvent, which tries undo, redo and save first, then, with
 * cursor keys on, movement and chart-keyboard characters, and last the line edit itself. A key
 * turned into a signal is accepted and does not reach the line edit. What falls through to the
 * line edit is reported by textTyped only when the text differs afterwards.
 */
#include "ui/editor/editor_text_field.h"

#include <QKeyEvent>

namespace ui::editor {

EditorTextField::EditorTextField(bool cursorKeys, QWidget* parent)
    : QLineEdit(parent), m_cursorKeys(cursorKeys) {
    // A context menu would change the text behind the editor's back.
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool EditorTextField::cursorKey(QKeyEvent* event) {
    // Keypad and Shift are ignored, so keypad Enter and Shift+Space still move to the next cell,
    // while Ctrl, Alt or Meta held with a key leaves it to the line edit.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier) {
        return false;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Right:
            Q_EMIT nextPressed();
            return true;
        case Qt::Key_Left:
            Q_EMIT backPressed();
            return true;
        case Qt::Key_Up:
            Q_EMIT linePressed(-1);
            return true;
        case Qt::Key_Down:
            Q_EMIT linePressed(1);
            return true;
        case Qt::Key_Delete:
            Q_EMIT deleteCellPressed();
            return true;
        case Qt::Key_Insert:
            if (event->modifiers() & Qt::ShiftModifier) {
                return false;  // Shift+Insert pastes
            }
            Q_EMIT insertCellPressed();
            return true;
        case Qt::Key_Backspace:
            if (text().isEmpty()) {
                Q_EMIT backspaceOnEmpty();
                return true;
            }
            return false;
        default:
            return false;
    }
}

namespace {

// The chart keyboard's keys whose characters never belong to a chord's spelling.
struct CharacterCode {
    char16_t character;
    const char* code;
    bool wholeText;  // only typed alone: the letter may be part of a free quality
};

constexpr CharacterCode kCharacterCodes[] = {
    {u'|', "open", false},     {u'[', "open_dbl", false},  {u']', "close_dbl", false},
    {u'{', "open_rpt", false}, {u'}', "close_rpt", false}, {u'Z', "final", true},
};

}  // namespace

bool EditorTextField::keyboardCharacter(QKeyEvent* event) {
    if (event->text().size() != 1 ||
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) {
        return false;
    }
    const QChar typed = event->text().front();
    // An empty field or a fully selected one: the typed character would become the whole text.
    const bool alone = text().isEmpty() || selectedText() == text();
    // "(" begins the alternate chord typed alone; within a chord it begins a quality's
    // part ("7(b9)"), which its ")" closes.
    if (typed == u'(' && alone) {
        Q_EMIT alternateTyped(true);
        return true;
    }
    // A closing bracket belongs to the text while an opening one is unmatched: in "7(b9" the
    // counts are 1 and 0, so it is typed; in "7(b9)" they are 1 and 1, so it ends the alternate
    // entry.
    if (typed == u')' && text().count(u'(') <= text().count(u')')) {
        Q_EMIT alternateTyped(false);
        return true;
    }
    for (const CharacterCode& key : kCharacterCodes) {
        if (typed == QChar(key.character) && (!key.wholeText || alone)) {
            Q_EMIT codeTyped(QLatin1String(key.code));
            return true;
        }
    }
    return false;
}

bool EditorTextField::event(QEvent* event) {
    // Tab reaches the field before the window's focus chain takes it.
    if (m_cursorKeys && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            Q_EMIT nextPressed();
            event->accept();
            return true;
        }
        // Shift+Tab may arrive as Backtab or as Tab with Shift, so both forms are accepted.
        if (key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
            Q_EMIT backPressed();
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void EditorTextField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        Q_EMIT undoPressed();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        Q_EMIT redoPressed();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Save)) {
        Q_EMIT savePressed();
        event->accept();
        return;
    }
    if (m_cursorKeys && (cursorKey(event) || keyboardCharacter(event))) {
        event->accept();
        return;
    }
    // Taken before the line edit sees it, so only this class's own returnPressed, which hides the
    // one inherited from QLineEdit, is sent.
    if (!m_cursorKeys && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT returnPressed();
        event->accept();
        return;
    }
    // Comparing whole texts covers typing, pasting, cutting and deleting alike; a key that only
    // moves the cursor changes nothing and sends no signal.
    const QString before = text();
    QLineEdit::keyPressEvent(event);
    if (text() != before) {
        Q_EMIT textTyped(text());
    }
}

}  // namespace ui::editor
