#pragma once

#include <QLineEdit>

namespace ui::editor {

// A text field of the chart editor as the physical keyboard drives it. What a key
// changes in the text is reported as typed (the editor reads the whole text after each
// change, as it does after a chart-keyboard key); the editor's own commands are taken
// off the field's default handling: Ctrl+Z undoes an editor step, Ctrl+Shift+Z (or
// Ctrl+Y) redoes one, Ctrl+S saves, and the field's own undo and redo are never used
// (they would bring back text the cells no longer hold). With cursor keys on, the
// characters of the chart keyboard's keys that are no part of a chord are those keys:
// "|" the bar line, "[" "]" "{" "}" the double and repeat bar lines, and, typed into an
// empty field (or over all of its text), "Z" the final bar line and "(" the alternate
// chord's entry (the shift key), which a ")" that closes no "(" of the text ends. With cursor keys
// on (the chord field), Return, Enter, Space and Right go to the next cell (and Tab, which would
// otherwise take the keyboard to another control, so the next chord typed went nowhere), Left and
// Shift+Tab to the previous one, Up and Down a line, Backspace in an empty field goes back a cell,
// Delete removes the cursor cell and Insert adds one. Programmatic changes (setText, insert) are
// not reported.
class EditorTextField final : public QLineEdit {
    Q_OBJECT

public:
    explicit EditorTextField(bool cursorKeys, QWidget* parent = nullptr);

Q_SIGNALS:
    void textTyped(const QString& text);
    void nextPressed();
    void backPressed();
    void linePressed(int rows);  // -1 up, +1 down
    void backspaceOnEmpty();
    void deleteCellPressed();
    void insertCellPressed();
    void undoPressed();
    void redoPressed();
    void savePressed();
    // A chart keyboard code typed as its character ("open", "final" ...).
    void codeTyped(const QString& code);
    // "(" or ")": the alternate chord's entry on or off.
    void alternateTyped(bool on);
    void returnPressed();  // without cursor keys: Return or Enter

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool cursorKey(QKeyEvent* event);
    bool keyboardCharacter(QKeyEvent* event);

    bool m_cursorKeys;
};

}  // namespace ui::editor
