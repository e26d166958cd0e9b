/*
 * Wraps the song editor in a modal sheet and joins their ends: a dismissal of the sheet goes to
 * the editor as its Done, and the editor's closer finishes the sheet.
 */
#include "ui/editor/song_editor_sheet.h"

#include "ui/editor/song_editor_view_controller.h"

namespace ui::editor {
namespace {

constexpr int kSheetWidth = 700;
constexpr int kSheetHeight = 1000;

}  // namespace

SongEditorSheet::SongEditorSheet(SongEditorViewController* editor, QWidget* over)
    : FormSheet(editor, over), m_editor(editor) {
    QSize size(kSheetWidth, kSheetHeight);
    if (QWidget* window = parentWidget()) {
        // The minimum is applied last: a window 900 tall gives 880, one 500 tall gives 600, and
        // the width is 700 for both.
        size = size.boundedTo(window->size() - QSize(20, 20)).expandedTo(QSize(kSheetWidth, 600));
    }
    resize(size);
    editor->setCloser([this] { finishDone(); });
}

SongEditorSheet* SongEditorSheet::present(SongEditorViewController* editor, QWidget* over) {
    auto* sheet = new SongEditorSheet(editor, over);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->presentSheet();
    return sheet;
}

void SongEditorSheet::reject() {
    if (m_editor) {
        m_editor->doneButtonPressed();
    } else {
        FormSheet::reject();
    }
}

}  // namespace ui::editor
