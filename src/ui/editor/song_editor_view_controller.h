#pragma once

#include "chart/editor_surface.h"
#include "model/song.h"
#include "ui/editor/kept_edit.h"
#include "ui/editor/song_editor.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/screen.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation
namespace library {
class SongBook;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class ActionSheet;
class Scheduler;
}  // namespace ui::platform
namespace ui::song {
class SongView;
}

namespace ui::editor {

class ChartEditorKeyboard;
class EditorTextField;
class InputClickSound;

// What the editor works with; everything outlives the editor.
struct EditorServices {
    ::library::SongBook* book = nullptr;
    foundation::Defaults* defaults = nullptr;
    foundation::NotificationCenter* center = nullptr;  // the chart view's bar notices
    platform::Scheduler* scheduler = nullptr;          // the delays, on its clock
    events::AppEvents* events = nullptr;               // announcements; none in some tests
    // The pasteboard of the chart view's edit menu; none: the system clipboard.
    chart::EditorPasteboard* pasteboard = nullptr;
    // The chart keyboard's key click; none: the keys are silent.
    InputClickSound* inputClicks = nullptr;
};

// The modal chart editor: the chart in the chart view's edit mode with its cursor, the
// editor toolbar (info, insert and delete cell, the chord field, the quality list), the
// staff-text toolbar (field, presets, raise), the chart editor keyboard or the picker
// under them, and Save, Help and Done in its bar. It edits its own copy of the song;
// Save puts it into the library; closing after a save announces it once. The physical
// keyboard drives the same editor as the chart keyboard does.
class SongEditorViewController final : public platform::Screen, private SongEditorScreen {
    Q_OBJECT

public:
    // `song`: the editor's copy (a library song, or a new one not yet in the library).
    // `playlist`: the list it was opened from, none for the main library.
    SongEditorViewController(const model::Song& song, std::optional<QString> playlist,
                             EditorServices services, QWidget* parent = nullptr);
    ~SongEditorViewController() override;

    SongEditor& editor() { return *m_editor; }
    model::Song song() const { return m_editor->song(); }
    const std::optional<QString>& playlist() const { return m_playlist; }
    bool isNewSong() const { return m_isNewSong; }
    bool didSaveSomething() const { return m_didSaveSomething; }

    // Enables Save from the start (a duplicate can be saved untouched).
    void somethingHasChangedAfterLastSave();
    // What Save would store while it is on (the song info screen's fields not yet
    // confirmed by its Done are not part of it); none when nothing is unsaved.
    std::optional<KeptEdit> unsavedEdit() const;

    // The bar's commands and the sheet's paths.
    void saveButtonPressed();
    // Done, Escape and the window's close button: asks first when Save is enabled.
    void doneButtonPressed();
    void helpButtonPressed();
    // The info button: the song info screen over the editor, an undo step first.
    void editInfoButtonPressed();
    // The sheet of the song info while it is shown; null otherwise.
    platform::FormSheet* infoSheet() const { return m_infoSheet; }
    // The sheet shown last (unsaved changes, help); null when none.
    platform::ActionSheet* actionSheet() const { return m_actionSheet; }

    // Staff-text entry and back.
    void abcButtonPressed();
    void staffTextDoneButtonPressed();
    void chordSuggestionListButtonPressed();
    void staffTextButtonPressed();
    bool mainEntryMode() const { return m_editor->mainEntryMode(); }
    bool pickerShown() const;

    // Closes the editor: the closer (set by whoever presented it) takes it off screen.
    void setCloser(std::function<void()> closer) { m_closer = std::move(closer); }

    // The widgets, for the sheet, the tests and assistive tools.
    song::SongView& songView() const { return *m_songView; }
    QScrollArea& scroller() const { return *m_scroller; }
    QLineEdit& mainTextField() const;
    QLineEdit& staffTextField() const;
    ChartEditorKeyboard& keyboard() const { return *m_keyboard; }
    QListWidget& pickerView() const { return *m_picker; }
    QPushButton& staffTextDoneButton() const { return *m_staffTextDoneButton; }
    QWidget& editorToolbar() const { return *m_editorToolbar; }
    QWidget& textToolbar() const { return *m_textToolbar; }
    QAction& saveAction() const { return *m_saveAction; }
    QAction& helpAction() const { return *m_helpAction; }
    QAction& doneAction() const { return *m_doneAction; }
    QToolButton& infoButton() const { return *m_infoButton; }
    QToolButton& insertCellButton() const { return *m_insertCellButton; }
    QToolButton& deleteCellButton() const { return *m_deleteCellButton; }
    QToolButton& listButton() const { return *m_listButton; }
    QToolButton& staffTextButton() const { return *m_staffTextButton; }
    QToolButton& upButton() const { return *m_upButton; }
    QToolButton& downButton() const { return *m_downButton; }

Q_SIGNALS:
    // A save put `song` into the library (the opener's setCurrentSong).
    void songSaved(const model::Song& song);
    // The help sheet's two choices.
    void tutorialsRequested();
    void helpAndSupportRequested();
    // The editor has gone off screen; `announced` when it announced a save.
    void closed(bool announced);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // SongEditorScreen
    void redraw() override;
    void infoChanged() override;
    void placeCursor() override;
    void fieldsChanged() override;
    void showNotice(const QString& key) override;
    QScrollArea* songViewScroller() const override { return m_scroller; }

    void buildBar();
    void buildChart();
    void buildToolbars();
    void buildLowerArea();
    QToolButton* toolButton(const QImage& icon, const QString& name, const QString& text = {});
    void setEntryMode(bool chordEntry, bool focusStaffText);
    void showPicker(bool shown);
    void reloadPicker();
    void pickerRowChosen(int row);
    void focusEntryField();
    void chordFieldEdited(const QString& text);
    void staffTextEdited(const QString& text);
    void physicalBackspace();
    void moveCursorRows(int rows);
    void undoFromKeys();
    void redoFromKeys();
    void addUndoKeys();
    bool save();
    void closeEditor();
    void refreshFieldsLater(int ms);
    void playInputClick();

    std::unique_ptr<SongEditor> m_editor;
    std::optional<QString> m_playlist;
    EditorServices m_services;
    std::unique_ptr<chart::EditorPasteboard> m_ownPasteboard;
    std::function<void()> m_closer;
    model::Song m_lastSaved;
    bool m_isNewSong = false;
    bool m_didSaveSomething = false;
    bool m_closing = false;
    bool m_showingFields = false;
    // Children, owned through Qt's parents.
    QScrollArea* m_scroller = nullptr;
    song::SongView* m_songView = nullptr;
    QWidget* m_editorToolbar = nullptr;
    QWidget* m_textToolbar = nullptr;
    EditorTextField* m_mainTextField = nullptr;
    EditorTextField* m_staffTextField = nullptr;
    QToolButton* m_infoButton = nullptr;
    QToolButton* m_insertCellButton = nullptr;
    QToolButton* m_deleteCellButton = nullptr;
    QToolButton* m_listButton = nullptr;
    QToolButton* m_staffTextButton = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    QStackedWidget* m_lowerArea = nullptr;
    ChartEditorKeyboard* m_keyboard = nullptr;
    QWidget* m_pickerPanel = nullptr;
    QWidget* m_blankPanel = nullptr;
    QListWidget* m_picker = nullptr;
    QPushButton* m_staffTextDoneButton = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_helpAction = nullptr;
    QAction* m_doneAction = nullptr;
    QPointer<platform::ActionSheet> m_actionSheet;
    QPointer<platform::FormSheet> m_infoSheet;
};

}  // namespace ui::editor
