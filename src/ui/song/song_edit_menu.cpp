#include "ui/song/song_edit_menu.h"

#include <QPointer>

#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "ui/events/interface_notifications.h"
#include "ui/library/new_song_templates.h"
#include "ui/library/playlist_data_source.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/scheduler.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"

namespace ui::song {
namespace {

using foundation::tr;
using platform::ButtonStyle;

enum class Neighbour { None, Next, Previous };

// The song a removal or a trash pages to: the next one, else the previous one, told
// apart by title (a list hands back the given song at either end).
Neighbour neighbourOf(::ui::library::SongsDataSource* source, const model::Song& song) {
    if (source == nullptr) {
        return Neighbour::None;
    }
    if (source->nextSong(song).title != song.title) {
        return Neighbour::Next;
    }
    if (source->previousSong(song).title != song.title) {
        return Neighbour::Previous;
    }
    return Neighbour::None;
}

// The playlist list being paged, if that is what the source is; it may go before a
// delayed step runs.
QPointer<::ui::library::PlaylistDataSource> playlistSource(::ui::library::SongsDataSource* source) {
    return dynamic_cast<::ui::library::PlaylistDataSource*>(source);
}

}  // namespace

void SongEditMenu::open() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        createNewSong();
        return;
    }
    auto* sheet = new platform::ActionSheet(song.titleWithArticleInTheFront(), &m_menus);
    sheet->addItem(tr(QStringLiteral("__EDIT__")), ButtonStyle::Default, &m_menus,
                   [this] { editCurrentSong(false); });
    sheet->addItem(tr(QStringLiteral("__DUPLICATE__")), ButtonStyle::Default, &m_menus,
                   [this] { editCurrentSong(true); });
    sheet->addItem(tr(QStringLiteral("__NEW_SONG__")), ButtonStyle::Default, &m_menus,
                   [this] { createNewSong(); });
    if (host.isInPlaylist()) {
        sheet->addItem(tr(QStringLiteral("REMOVE_FROM_PLAYLIST")), ButtonStyle::Default, &m_menus,
                       [this] { removeCurrentSongFromPlaylist(); });
    }
    sheet->addItem(tr(QStringLiteral("MOVE_TO_TRASH")), ButtonStyle::Destructive, &m_menus,
                   [this] { trashSong(); });
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    m_menus.showSheet(sheet, host.editCommand());
}

void SongEditMenu::editCurrentSong(bool duplicate) {
    SongMenuHost& host = m_menus.host();
    Q_EMIT m_menus.stopRequested();
    model::Song copy = host.shownSong();
    if (copy.title.isEmpty()) {
        return;
    }
    if (duplicate) {
        const std::optional<QString> free =
            m_menus.services().book.increaseNumberAtEndOfTitle(copy.title);
        if (!free) {
            return;
        }
        copy.title = *free;
    }
    const QString list = host.playlistName();
    const std::optional<QString> playlist = list.isEmpty() ? std::nullopt : std::optional(list);
    m_menus.services().scheduler.after(0, &m_menus, [this, copy, duplicate, playlist] {
        Q_EMIT m_menus.editRequested(copy, duplicate, playlist);
    });
}

void SongEditMenu::createNewSong() {
    auto* sheet = new platform::ActionSheet(tr(QStringLiteral("__NEW_SONG__")), &m_menus);
    for (const ::ui::library::SongTemplate& t : ::ui::library::newSongTemplates()) {
        sheet->addItem(tr(t.titleKey), ButtonStyle::Default, &m_menus,
                       [this, chart = t.chart] { createNewSongFromTemplate(chart); });
    }
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    // The sheet this one replaces closes first.
    QPointer<platform::ActionSheet> shown = sheet;
    m_menus.services().scheduler.after(0, &m_menus, [this, shown] {
        if (shown) {
            m_menus.showSheet(shown, m_menus.host().editCommand());
        }
    });
}

void SongEditMenu::createNewSongFromTemplate(const QString& chart) {
    Q_EMIT m_menus.stopRequested();
    m_menus.services().scheduler.after(0, &m_menus,
                                       [this, chart] { Q_EMIT m_menus.newSongRequested(chart); });
}

void SongEditMenu::pageAway(::ui::library::SongsDataSource* source, const model::Song& song,
                            double delay) {
    platform::Scheduler& scheduler = m_menus.services().scheduler;
    switch (neighbourOf(source, song)) {
        case Neighbour::Next:
            scheduler.after(delay, &m_menus, [this] { Q_EMIT m_menus.nextSongRequested(); });
            break;
        case Neighbour::Previous:
            scheduler.after(delay, &m_menus, [this] { Q_EMIT m_menus.previousSongRequested(); });
            break;
        case Neighbour::None:
            Q_EMIT m_menus.blankChartRequested();
            break;
    }
}

void SongEditMenu::removeCurrentSongFromPlaylist() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    // Asked before the page turns: a refused removal leaves the song where it is.
    if (song.title.isEmpty() || !m_menus.services().book.canStoreChange()) {
        return;
    }
    // The band stops before the page turns (a playing screen refuses to turn) and
    // before the song leaves the list, so nothing is stored for a song the playlist no
    // longer holds.
    Q_EMIT m_menus.stopRequested();
    ::ui::library::SongsDataSource* source = host.songDataSource();
    const QPointer<::ui::library::PlaylistDataSource> playlist = playlistSource(source);
    platform::Scheduler& scheduler = m_menus.services().scheduler;
    pageAway(source, song, kRemovalPageTurnDelay);
    scheduler.after(kLibraryChangeDelay, &m_menus, [this, playlist, song] {
        Q_EMIT m_menus.stopRequested();
        if (playlist) {
            playlist->removeSongFromCurrentPlaylist(song);
        }
    });
}

void SongEditMenu::trashSong() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty() || !m_menus.services().book.canStoreChange()) {
        return;
    }
    Q_EMIT m_menus.stopRequested();
    ::ui::library::SongsDataSource* source = host.songDataSource();
    // The list and its kind as they were when the item was chosen: the user may open
    // another list before the trash step runs.
    const QPointer<::ui::library::PlaylistDataSource> playlist = playlistSource(source);
    const bool inPlaylist = host.isInPlaylist();
    platform::Scheduler& scheduler = m_menus.services().scheduler;
    pageAway(source, song, kTrashPageTurnDelay);
    scheduler.after(kLibraryChangeDelay, &m_menus, [this, playlist, inPlaylist, song] {
        ::library::SongBook& book = m_menus.services().book;
        if (inPlaylist && playlist) {
            playlist->removeSongFromCurrentPlaylist(song);
        }
        book.trashSong(song.title);
        if (!inPlaylist) {
            Q_EMIT m_menus.listsNeedRefresh();
        }
        book.savePersistenceDataInBackground();
    });
}

}  // namespace ui::song
