#pragma once

#include "ui/platform/form_sheet.h"

#include <QPointer>

namespace ui::editor {

class SongEditorViewController;

// The modal sheet the chart editor is presented in, over the window: large enough for
// the chart's full width, its toolbar and keyboard. Escape and the window's close button
// are the editor's Done (which asks first when there are unsaved changes); the sheet
// goes when the editor closes.
class SongEditorSheet final : public platform::FormSheet {
    Q_OBJECT

public:
    // Takes the editor; shown at once, deleted when it closes.
    static SongEditorSheet* present(SongEditorViewController* editor, QWidget* over);

    SongEditorViewController* editor() const { return m_editor; }

protected:
    void reject() override;

private:
    SongEditorSheet(SongEditorViewController* editor, QWidget* over);

    QPointer<SongEditorViewController> m_editor;
};

}  // namespace ui::editor
