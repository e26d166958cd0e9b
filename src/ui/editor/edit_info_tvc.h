#pragma once

#include "model/song.h"
#include "ui/platform/screen.h"

#include <QPointer>

class QAction;
class QPushButton;

namespace library {
class SongBook;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::editor {

class LabeledTextFieldCell;
class SongEditorViewController;

// The song info screen over the editor: title and composer typed in place, the style
// and the key on screens of their own, all into a copy of the editor's song. Done
// checks the title and hands what changed to the editor; Cancel drops the copy.
class EditInfoTVC final : public platform::Screen {
    Q_OBJECT

public:
    EditInfoTVC(SongEditorViewController& editor, ::library::SongBook& book,
                platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~EditInfoTVC() override;

    // The copy the style and key screens change.
    model::Song& editedSong() { return m_editedSong; }
    // The song as the editor holds it.
    model::Song song() const;

    void doneAction();
    void cancelAction();
    // Title rules for a title that differs from the editor's: false (with
    // "NAME_ALREADY_IN_USE" shown) when another song of the library has it.
    bool titleIsValid();

    LabeledTextFieldCell& titleCell() const { return *m_titleCell; }
    LabeledTextFieldCell& composerCell() const { return *m_composerCell; }
    QPushButton& styleRow() const { return *m_styleRow; }
    QPushButton& keyRow() const { return *m_keyRow; }
    QAction& doneButton() const { return *m_done; }
    QAction& cancelButton() const { return *m_cancel; }

    // The rows show the copy again (on coming back from the style or key screen).
    void reload();
    void openStyles();
    void openKey();

private:
    void textFieldDidReturn(int row);
    void finish(bool done);

    QPointer<SongEditorViewController> m_editor;
    ::library::SongBook& m_book;
    platform::Scheduler& m_scheduler;
    model::Song m_editedSong;
    bool m_titleEdited = false;
    bool m_composerEdited = false;
    LabeledTextFieldCell* m_titleCell = nullptr;
    LabeledTextFieldCell* m_composerCell = nullptr;
    QPushButton* m_styleRow = nullptr;
    QPushButton* m_keyRow = nullptr;
    QAction* m_done = nullptr;
    QAction* m_cancel = nullptr;
};

}  // namespace ui::editor
