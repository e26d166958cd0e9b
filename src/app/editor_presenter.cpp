#include "app/editor_presenter.h"

#include <QWidget>

#include "foundation/localization.h"
#include "library/song_book.h"
#include "ui/editor/song_editor_sheet.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/events/app_events.h"
#include "ui/library/new_song_templates.h"
#include "ui/platform/action_sheet.h"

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
    if (m_editor) {
        return nullptr;
    }
    ui::editor::SongEditorViewController* editor = present(model::Song::copiedFrom(song), playlist);
    if (editor != nullptr && duplicate) {
        editor->somethingHasChangedAfterLastSave();
    }
    return editor;
}

ui::editor::SongEditorViewController* EditorPresenter::newSong(const QString& templateChart) {
    if (m_editor) {
        return nullptr;
    }
    return present(ui::library::newSongFromTemplate(m_book.userSongTitles(), templateChart),
                   std::nullopt);
}

void EditorPresenter::showTemplateSheet(QWidget* anchor) {
    auto* sheet =
        new ui::platform::ActionSheet(foundation::tr(QStringLiteral("__NEW_SONG__")), this);
    for (const ui::library::SongTemplate& songTemplate : ui::library::newSongTemplates()) {
        const QString chart = songTemplate.chart;
        sheet->addItem(foundation::tr(songTemplate.titleKey), ui::platform::ButtonStyle::Default,
                       this, [this, chart] { (void)newSong(chart); });
    }
    sheet->addItem(foundation::tr(QStringLiteral("__CANCEL__")), ui::platform::ButtonStyle::Cancel);
    connect(sheet, &ui::platform::ActionSheet::itemChosen, sheet, &QObject::deleteLater);
    if (anchor != nullptr) {
        sheet->showFrom(anchor);
    } else {
        sheet->showCentred(&m_window);
    }
}

ui::editor::SongEditorViewController* EditorPresenter::present(
    const model::Song& song, const std::optional<QString>& playlist) {
    ui::editor::EditorServices services;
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
    connect(editor, &QObject::destroyed, this, [this] { m_clicks.release(); });
    ui::editor::SongEditorSheet::present(editor, &m_window);
    return editor;
}

}  // namespace app
