#pragma once

#include "foundation/clock.h"
#include "ui/editor/keyboard_pages.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace foundation {
class Defaults;
}

namespace ui::editor {

class SongEditor;

// The key pad that stands in for the system keyboard while the chord field is edited:
// 33 character keys on two pages (chords, symbols) that type into the field or send a
// code to the editor, and seven function keys (shift, undo, next, page, abc, cursor
// left, delete). The tablet form: no pop-ups over pressed keys.
class ChartEditorKeyboard final : public QWidget {
    Q_OBJECT
public:
    // "USE_M_FOR_MINOR" is read once, here. `clock` runs the held keys' repeats.
    ChartEditorKeyboard(const foundation::Defaults& defaults, foundation::Clock& clock,
                        QWidget* parent = nullptr);
    ~ChartEditorKeyboard() override;

    // The editor that receives codes, cursor moves, undo and shift; null detaches it
    // (the editor outlives the keyboard or detaches first).
    void setEditor(SongEditor* editor) { m_editor = editor; }
    // The chord field typed text goes to.
    void setTextView(QLineEdit* field);

    bool chordMode() const { return m_chordMode; }
    bool useMforMinor() const { return m_useMforMinor; }
    // Margins for the orientation of the primary screen (the flag is not used).
    void updateConstraintsToLandscape(bool landscape);

    QPushButton* characterKey(int index) const { return m_characterKeys.at(index); }
    QPushButton* shiftButton() const { return m_shiftButton; }
    QPushButton* undoButton() const { return m_undoButton; }
    QPushButton* returnButton() const { return m_returnButton; }
    QPushButton* spaceButton() const { return m_spaceButton; }
    QPushButton* abcButton() const { return m_abcButton; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }

    // A character key was let go over: types its text or sends its code.
    void characterPressed(int index);

Q_SIGNALS:
    // The keyboard's key click; the screen plays it.
    void inputClicked();
    // The abc key: the screen switches to staff-text entry.
    void abcButtonPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Repeat { Next, Back, Delete };

    void inputClick();
    void buildKeys();
    void wireFunctionKeys();
    void loadCharactersWithArray(const KeyboardPage& page);
    void showImage(QPushButton* key, const QString& code);
    void layoutKeys();
    void fitNextTitle();
    void insetTitles();
    int keyAt(QPoint point) const;
    void highlightOnly(int index);
    void insertText(const QString& text);
    void textDidChange();
    void deleteStep();
    void shiftPressed();
    void undoPressed();
    void spacePressed();
    void startRepeat(Repeat repeat);
    void stopRepeat(Repeat repeat);
    void repeatTick(Repeat repeat, int generation);
    void runRepeat(Repeat repeat);
    const KeyboardPage& page() const { return m_chordMode ? chordPage() : symbolPage(); }

    foundation::Clock& m_clock;
    SongEditor* m_editor = nullptr;
    QPointer<QLineEdit> m_textView;
    std::array<QPushButton*, kKeyboardKeyCount> m_characterKeys{};
    QPushButton* m_shiftButton = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_returnButton = nullptr;
    QPushButton* m_spaceButton = nullptr;
    QPushButton* m_abcButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    bool m_chordMode = true;
    bool m_useMforMinor = false;
    // Space above the first row, between rows, at the sides and below the last row.
    int m_top = 5;
    int m_divider = 5;
    int m_side = 4;
    int m_bottom = 6;
    std::array<int, 3> m_repeatGeneration{};  // a release outdates its key's pending tick
    // Each held key's next repeat; called off with the keyboard.
    std::array<foundation::ScheduledCall, 3> m_repeatCalls;
};

}  // namespace ui::editor
