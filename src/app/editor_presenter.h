#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "app/key_click_sound.h"
#include "model/song.h"
#include "ui/editor/song_editor_view_controller.h"

class QWidget;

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
class Scheduler;
}

namespace app {

// Opens the chart editor over the window for the song screen's and the lists' edit,
// duplicate and new-song commands; one editor at a time. The editor saves into the
// library and announces the saved song when it closes (through the events bridge).
class EditorPresenter : public QObject {
    Q_OBJECT

public:
    EditorPresenter(QWidget& window, library::SongBook& book, foundation::Defaults& defaults,
                    ui::events::AppEvents& events, ui::platform::Scheduler& scheduler,
                    QObject* parent = nullptr);
    ~EditorPresenter() override;

    // Edits a copy of `song`; a duplicate (already under its new title) can be saved at
    // once. `playlist`: the list it was opened from, none for the main library.
    // Null while another editor is open.
    ui::editor::SongEditorViewController* editSong(const model::Song& song, bool duplicate,
                                                   const std::optional<QString>& playlist);
    // A new song on a template's chart, not in the library until it is saved.
    ui::editor::SongEditorViewController* newSong(const QString& templateChart);
    // The sheet of the five templates ("__NEW_SONG__"), shown from `anchor`.
    void showTemplateSheet(QWidget* anchor);

    // The chart keyboard's click plays through these outputs (the program: the sound
    // device); unset, the keys are silent.
    void setClickOutputs(KeyClickSound::OutputFactory outputs);
    KeyClickSound& clickSound() { return m_clicks; }

    // Opens the editor on an edit kept when the program was last ended by a signal, with
    // Save on. Null while another editor is open.
    ui::editor::SongEditorViewController* reopenKept(const ui::editor::KeptEdit& edit);
    // The start after such an end: an alert offers the edit kept at `path` back (Open in
    // Editor, or Discard); either choice forgets it, Escape leaves it for the next start.
    void offerKeptEdit(const QString& path);
    // Keeps the unsaved changes of the editor on screen at `path` (the program is ended
    // by a signal and asks nobody); false only when there were some and they could not
    // be kept.
    bool keepUnsavedEdit(const QString& path) const;

    // The editor on screen; null when none.
    ui::editor::SongEditorViewController* editor() const { return m_editor; }

Q_SIGNALS:
    // The editor's help sheet.
    void tutorialsRequested();
    void helpAndSupportRequested();

private:
    ui::editor::SongEditorViewController* present(const model::Song& song,
                                                  const std::optional<QString>& playlist);

    QWidget& m_window;
    library::SongBook& m_book;
    foundation::Defaults& m_defaults;
    ui::events::AppEvents& m_events;
    ui::platform::Scheduler& m_scheduler;
    KeyClickSound m_clicks;
    QPointer<ui::editor::SongEditorViewController> m_editor;
};

}  // namespace app
