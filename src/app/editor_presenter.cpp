/*
 * Opens the song editor over the window, one at a time, for an existing song, a new one from a
 * template or an edit recovered from a file. These three entries refuse while m_editor is set and
 * otherwise meet in present, which supplies the services, forwards the editor's signals and
 * prepares the key click. keepUnsavedEdit writes an open editor's changes to a file, and
 * offerKeptEdit reads such a file back and lets the user open or discard it.
 */
#include "app/editor_presenter.h"

#include <QWidget>

#include "foundation/localization.h"
#include "foundation/log.h"
#include "library/song_book.h"
#include "ui/editor/song_editor_sheet.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/events/app_events.h"
#include "ui/library/new_song_templates.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"

namespace app {

EditorPresenter::EditorPresenter(QWidget& window, library::SongBook& book,
                                 foundation::Defaults& defaults, ui::events::AppEvents& events,
                                 ui::platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_book(book),
      m_defaults(defaults),
      m_events(events),
      m_scheduler(scheduler),
      m_clicks(defaults) {}

EditorPresenter::~EditorPresenter() = default;

void EditorPresenter::setClickOutputs(KeyClickSound::OutputFactory outputs) {
    m_clicks.setOutputs(std::move(outputs));
}

ui::editor::SongEditorViewController* EditorPresenter::editSong(
    const model::Song& song, bool duplicate, const std::optional<QString>& playlist) {
    // Null tells the caller that an editor is already open; that editor and its changes are left
    // alone.
    if (m_editor) {
        return nullptr;
    }
    ui::editor::SongEditorViewController* editor = present(model::Song::copiedFrom(song), playlist);
    if (editor != nullptr && duplicate) {
        // A duplicate counts as changed from the start, before the user has typed anything.
        editor->somethingHasChangedAfterLastSave();
    }
    return editor;
}

ui::editor::SongEditorViewController* EditorPresenter::newSong(const QString& templateChart) {
    if (m_editor) {
        return nullptr;
    }
    // The existing titles go along for the making of the new song, which opens without a playlist.
    return present(ui::library::newSongFromTemplate(m_book.userSongTitles(), templateChart),
                   std::nullopt);
}

ui::editor::SongEditorViewController* EditorPresenter::reopenKept(
    const ui::editor::KeptEdit& edit) {
    if (m_editor) {
        return nullptr;
    }
    ui::editor::SongEditorViewController* editor = present(edit.song, edit.playlist);
    // A null string means the title was not changed; an empty but non-null one would still count
    // as a rename.
    if (!edit.renamedFrom.isNull()) {
        editor->editor().setTitleHasChangedFrom(edit.renamedFrom);
    }
    // The recovered changes have not been saved to the book, so the editor must not start out as
    // unchanged. This matters because offerKeptEdit forgets the file once the editor is open.
    editor->somethingHasChangedAfterLastSave();
    return editor;
}

void EditorPresenter::offerKeptEdit(const QString& path) {
    const std::optional<ui::editor::KeptEdit> kept = ui::editor::readKeptEdit(path);
    // With no edit to read at the path, the user sees no alert.
    if (!kept) {
        return;
    }
    auto* alert = new ui::platform::Alert(
        foundation::tr(QStringLiteral("app.kept_edit.title")),
        foundation::trFormat(QStringLiteral("app.kept_edit.message"), kept->song.title), &m_window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(foundation::tr(QStringLiteral("app.kept_edit.discard")),
                     ui::platform::ButtonStyle::Destructive, this,
                     [path] { ui::editor::forgetKeptEdit(path); });
    // The edit and the path are captured by value, because the alert does not block: this function
    // has returned, and its locals are gone, by the time a button is pressed.
    alert->addButton(foundation::tr(QStringLiteral("app.kept_edit.open")),
                     ui::platform::ButtonStyle::Default, this, [this, path, edit = *kept] {
                         // If another editor was opened while the alert was up, reopenKept returns
                         // null and the file stays, so the edit is not lost.
                         if (reopenKept(edit) != nullptr) {
                             ui::editor::forgetKeptEdit(path);
                         }
                     });
    alert->present();
}

// True means that nothing is lost: no editor is open, it has no unsaved changes, or they were
// written to the file. False is returned only when writing failed, and the reason is logged.
bool EditorPresenter::keepUnsavedEdit(const QString& path) const {
    if (!m_editor) {
        return true;
    }
    const std::optional<ui::editor::KeptEdit> unsaved = m_editor->unsavedEdit();
    if (!unsaved) {
        return true;
    }
    const foundation::Status kept = ui::editor::keepEdit(*unsaved, path);
    if (!kept.ok()) {
        foundation::log("the editor's unsaved changes could not be kept in %@: %@", path,
                        kept.error().detail);
        return false;
    }
    foundation::log("the editor's unsaved changes of %@ were kept in %@", unsaved->song.title,
                    path);
    return true;
}

void EditorPresenter::showTemplateSheet(QWidget* anchor) {
    auto* sheet =
        new ui::platform::ActionSheet(foundation::tr(QStringLiteral("__NEW_SONG__")), this);
    for (const ui::library::SongTemplate& songTemplate : ui::library::newSongTemplates()) {
        // Copied for the handler, which runs when the item is chosen, after the loop and its
        // reference have ended.
        const QString chart = songTemplate.chart;
        sheet->addItem(foundation::tr(songTemplate.titleKey), ui::platform::ButtonStyle::Default,
                       this, [this, chart] { (void)newSong(chart); });
    }
    sheet->addItem(foundation::tr(QStringLiteral("__CANCEL__")), ui::platform::ButtonStyle::Cancel);
    // Deletion is deferred because the sheet is still emitting this signal. A sheet that never
    // emits it is deleted with the presenter, its parent.
    connect(sheet, &ui::platform::ActionSheet::itemChosen, sheet, &QObject::deleteLater);
    if (anchor != nullptr) {
        sheet->showFrom(anchor);
    } else {
        sheet->showCentred(&m_window);
    }
}

// Does not check for an open editor, so each caller must do so first; a second call would replace
// m_editor. The result is never null.
ui::editor::SongEditorViewController* EditorPresenter::present(
    const model::Song& song, const std::optional<QString>& playlist) {
    ui::editor::EditorServices services;
    // The services are pointers to this presenter's members and to objects it only refers to, so
    // these must stay alive while the editor uses them.
    services.book = &m_book;
    services.defaults = &m_defaults;
    services.center = &m_events.center();
    services.scheduler = &m_scheduler;
    services.events = &m_events;
    services.inputClicks = &m_clicks;
    auto* editor = new ui::editor::SongEditorViewController(song, playlist, services);
    connect(editor, &ui::editor::SongEditorViewController::tutorialsRequested, this,
            &EditorPresenter::tutorialsRequested);
    connect(editor, &ui::editor::SongEditorViewController::helpAndSupportRequested, this,
            &EditorPresenter::helpAndSupportRequested);
    m_editor = editor;
    // The click's output lives while the editor does.
    m_clicks.prepare();
    // With this presenter as the context, the connection ends if the presenter goes first, so the
    // handler never reaches a destroyed m_clicks.
    connect(editor, &QObject::destroyed, this, [this] { m_clicks.release(); });
    // Shown last, when the signals are connected and the click is ready for the first key.
    ui::editor::SongEditorSheet::present(editor, &m_window);
    return editor;
}

}  // namespace app
