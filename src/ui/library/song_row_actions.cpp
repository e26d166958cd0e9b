/*
 * Carries out what a list row asks of its song: trash it, put it in a playlist, share it, edit or
 * duplicate it. showMore builds a sheet whose items call back into the other methods, so control
 * leaves at the sheet and returns with the user's choice. The playlist route keeps the song's
 * title in m_swipedSongTitle across that gap, because the later steps are given only an index or a
 * name. Changes to the book are made only after canStoreChange agrees, and a change that succeeds
 * ends in edited().
 */
#include "ui/library/song_row_actions.h"

#include <QDir>
#include <QSaveFile>

#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/song_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/share_dialog.h"

namespace ui::library {

using platform::ActionSheet;
using platform::ButtonStyle;

SongRowActions::SongRowActions(QWidget& host, ::library::SongBook& book,
                               const foundation::Localization& strings,
                               platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_host(host), m_book(book), m_strings(strings), m_scheduler(scheduler) {}

SongRowActions::~SongRowActions() {
    // m_sheet is a QPointer, so a sheet that has already deleted itself reads as null here and is
    // not deleted twice.
    if (m_sheet) {
        m_sheet->deleteLater();
    }
}

// Called only after the book has reported success, so a refused change neither asks for a save nor
// makes the lists read again.
void SongRowActions::edited() {
    m_book.savePersistenceDataInBackground();
    Q_EMIT libraryEdited();
}

// Goes through the playlists in the book's own order and matches the exact title, case included. A
// name for which the book gives no playlist is passed over.
QStringList SongRowActions::playlistsHolding(const QString& title) const {
    QStringList holding;
    for (const QString& name : m_book.playlistNames()) {
        if (const auto titles = m_book.playlist(name); titles && titles->contains(title)) {
            holding << name;
        }
    }
    return holding;
}

void SongRowActions::trashSong(const model::Song& song, bool tell) {
    // Asked first: a refused Trash leaves the song screen where it is.
    if (!m_book.canStoreChange()) {
        return;
    }
    // A key does no more than the row's Trash does before the user's eyes: a song that
    // the trash takes out of playlists is trashed by a key only once the user said so.
    if (const QStringList playlists = playlistsHolding(song.title); tell && !playlists.isEmpty()) {
        askBeforeTrashing(song, playlists);
        return;
    }
    moveToTrash(song, tell);
}

// `playlists` must not be empty, since takeLast needs an element; trashSong checks this before it
// calls.
void SongRowActions::askBeforeTrashing(const model::Song& song, const QStringList& playlists) {
    QStringList quoted;
    for (const QString& name : playlists) {
        quoted << QStringLiteral("“%1”").arg(name);
    }
    // The last name is split off so that the localized text can join it differently. For A, B and
    // C, %1@ becomes “A”, “B” and %2@ becomes “C”; a single name leaves `quoted` empty and stands
    // alone.
    const QString last = quoted.takeLast();
    const QString names =
        quoted.isEmpty()
            ? last
            : QString(m_strings.text(QStringLiteral("library.trash_in_playlists.names")))
                  .replace(QStringLiteral("%1@"), quoted.join(QStringLiteral(", ")))
                  .replace(QStringLiteral("%2@"), last);
    const QString title =
        QString(m_strings.text(QStringLiteral("library.trash_in_playlists.title")))
            .replace(QStringLiteral("%@"), song.titleWithArticleInTheFront());
    // The count comes from `playlists`, because takeLast has already made `quoted` one shorter.
    const QString message =
        QString(m_strings.text(playlists.size() == 1
                                   ? QStringLiteral("library.trash_in_playlists.one")
                                   : QStringLiteral("library.trash_in_playlists.many")))
            .replace(QStringLiteral("%@"), names);
    auto* alert = new platform::Alert(title, message, &m_host);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(m_strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    // The song is captured by value: the answer comes later, when the caller's reference may no
    // longer be valid.
    alert->addButton(m_strings.text(QStringLiteral("library.trash_in_playlists.trash")),
                     ButtonStyle::Destructive, this, [this, song] {
                         // Asked a second time, since the book's answer may have changed while the
                         // alert was open.
                         if (m_book.canStoreChange()) {
                             moveToTrash(song, true);
                         }
                     });
    alert->present();
}

// The caller has already asked canStoreChange, because the song screen is moved on here before the
// book is changed.
void SongRowActions::moveToTrash(const model::Song& song, bool tell) {
    if (m_display) {
        const auto shown = m_display->shownSong();
        // Songs are compared by title, as both sides hold their own copies. Trashing a song other
        // than the one shown leaves the playback alone.
        if (shown && shown->title == song.title) {
            m_display->stopPlayback();
            // While the song is still in the lists, so its neighbour can be found.
            m_display->songsLeaveList(song);
        }
    }
    // When the book does not trash the song, there is no save request, no signal and no status.
    if (m_book.trashSong(song.title)) {
        edited();
        if (tell) {
            platform::ProgressOverlay::of(&m_host).showStatus(
                QString(m_strings.text(QStringLiteral("library.moved_to_trash")))
                    .replace(QStringLiteral("%@"), song.titleWithArticleInTheFront()));
        }
    }
}

// Keeps at most one sheet open: an earlier one is dismissed with -1, which is no item's index, and
// deleted before the new one takes its place in m_sheet.
void SongRowActions::showSheet(ActionSheet* sheet, QWidget* view, const QRect& rowRect) {
    if (m_sheet && m_sheet != sheet) {
        m_sheet->dismissWithIndex(-1);
        m_sheet->deleteLater();
    }
    m_sheet = sheet;
    // Queued, so that the deletion is not even requested until a later turn of the event loop,
    // after the signal's direct slots have run.
    connect(sheet, &ActionSheet::itemChosen, sheet, &QObject::deleteLater, Qt::QueuedConnection);
    // Without a view to point at, because none was given or it has gone since, the sheet is
    // centred on the host.
    if (view) {
        sheet->showFromRect(view, rowRect);
    } else {
        sheet->showCentred(&m_host);
    }
}

void SongRowActions::showMore(const model::Song& song, SongsDataSource* list, QWidget* view,
                              const QRect& rowRect) {
    auto* sheet = new ActionSheet(song.title, this);
    // The row's view may be destroyed before the playlist sheet opens. The QPointer then turns
    // null and showSheet centres the sheet instead of using a dead view. `list` is captured below
    // as a plain pointer, so it must live until the sheet is answered.
    const QPointer<QWidget> anchor(view);
    sheet->addItem(m_strings.text(QStringLiteral("ADD_TO_PLAYLIST")), ButtonStyle::Default, this,
                   [this, song, anchor, rowRect] {
                       // On the next turn: the More sheet has closed by then.
                       m_scheduler.after(0, this, [this, song, anchor, rowRect] {
                           addSongToPlaylist(song, anchor, rowRect);
                       });
                   });
    sheet->addItem(m_strings.text(QStringLiteral("__SHARE__")), ButtonStyle::Default, this,
                   [this, song] { shareSong(song); });
    sheet->addItem(m_strings.text(QStringLiteral("__EDIT__")), ButtonStyle::Default, this,
                   [this, song, list] { editSong(song, list, false); });
    sheet->addItem(m_strings.text(QStringLiteral("__DUPLICATE__")), ButtonStyle::Default, this,
                   [this, song, list] { editSong(song, list, true); });
    sheet->addItem(m_strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, view, rowRect);
}

void SongRowActions::addSongToPlaylist(const model::Song& song, QWidget* view,
                                       const QRect& rowRect) {
    // Stored before the branch, since both the sheet's items and the new-playlist screen read it
    // when they answer.
    m_swipedSongTitle = song.title;
    const QStringList names = m_book.playlistNames();
    if (names.isEmpty()) {
        presentNewPlaylistScreen();
        return;
    }
    // The two-argument arg fills both places in one pass, so a song title that contains "%2" is
    // not filled in again.
    auto* sheet = new ActionSheet(
        QStringLiteral("%1\n%2").arg(song.title, m_strings.text(QStringLiteral("ADD_TO_PLAYLIST"))),
        this);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Gives the first place of the name, which is `i` itself while names are unique. With A,
        // B, A the third item would carry 0, the same as the first.
        const int index = int(names.indexOf(names.at(i)));
        sheet->addItem(names.at(i), ButtonStyle::Default, this,
                       [this, index] { addSongToPlaylistAtIndex(index); });
    }
    // One past the last playlist stands for a new one: with three names, 0 to 2 are playlists and
    // 3 opens the name screen.
    const int count = int(names.size());
    sheet->addItem(QStringLiteral("+ %1").arg(m_strings.text(QStringLiteral("__NEW_PLAYLIST__"))),
                   ButtonStyle::Default, this, [this, count] { addSongToPlaylistAtIndex(count); });
    sheet->addItem(m_strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, view, rowRect);
}

void SongRowActions::addSongToPlaylistAtIndex(int index) {
    const QStringList names = m_book.playlistNames();
    // Tested before the range check, which would otherwise have to let this value through. With
    // three names, 3 opens the screen, while -1 and 4 do nothing.
    if (index == names.size()) {
        presentNewPlaylistScreen();
        return;
    }
    if (index < 0 || index > names.size()) {
        return;
    }
    const QString& name = names.at(index);
    // A playlist the book does not find counts as empty here, so the decision is left to the add
    // below.
    if (m_book.playlist(name).value_or(QStringList()).contains(m_swipedSongTitle)) {
        platform::ProgressOverlay::of(&m_host).showError(
            m_strings.text(QStringLiteral("ALREADY_IN_PLAYLIST")));
        return;
    }
    // The canStoreChange test comes first and short-circuits, so a refusing book is never asked to
    // add the song.
    if (!m_book.canStoreChange() ||
        !m_book.addSongToPlaylistWithSettings(name, m_swipedSongTitle, QString())) {
        return;
    }
    edited();
    platform::ProgressOverlay::of(&m_host).showSuccess(
        QStringLiteral("%1\n↓\n%2").arg(m_swipedSongTitle, name));
}

void SongRowActions::presentNewPlaylistScreen() {
    auto* screen = PlaylistNameScreen::presentNewPlaylist(&m_host, m_book, m_strings,
                                                          PlaylistNameScreen::Creation::Delegated);
    // The name comes back through this signal, and playlistNameReturned joins it to the title
    // remembered in m_swipedSongTitle.
    connect(screen, &PlaylistNameScreen::nameReturned, this, &SongRowActions::playlistNameReturned);
}

void SongRowActions::playlistNameReturned(const QString& name) {
    // An empty name, or no remembered song, leaves the library as it was.
    if (name.isEmpty() || m_swipedSongTitle.isEmpty()) {
        return;
    }
    if (!m_book.canStoreChange() ||
        !m_book.addSongToPlaylistWithSettings(name, m_swipedSongTitle, QString(), true)) {
        return;
    }
    edited();
    platform::ProgressOverlay::of(&m_host).showSuccess(
        QStringLiteral("%1\n↓\n%2").arg(m_swipedSongTitle, name));
}

std::optional<QString> SongRowActions::shareSong(const model::Song& song) {
    const QByteArray page = m_book.exchange().htmlCodeForSong(song, QString()).toUtf8();
    if (page.isEmpty()) {
        foundation::log("error creating data from playlist");
        return std::nullopt;
    }
    const QString title = model::Song::titleWithArticleInTheFront(song.title);
    const QString path = QDir(foundation::Paths::temporaryFolder())
                             .filePath(model::safeFilename(title) + QStringLiteral(".html"));
    // The folder may not exist yet, and QSaveFile does not create missing folders.
    QDir().mkpath(foundation::Paths::temporaryFolder());
    // QSaveFile writes beside the target and renames on commit, so the path never holds half a
    // page. Sharing the same title again replaces the earlier file.
    QSaveFile file(path);
    // A short write counts as a failure too; without the commit the unfinished file is discarded
    // and no dialog is shown.
    if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
        foundation::log("Couldn't write to temporary file. %@", file.errorString());
        return std::nullopt;
    }
    // Unless an environment was set beforehand, the desktop one is built at the first share. Being
    // static, it is shared by all instances and outlives the plain pointer kept here.
    if (!m_shareEnvironment) {
        static const auto desktop = platform::makeDesktopShareEnvironment();
        m_shareEnvironment = desktop.get();
    }
    auto* dialog = new platform::ShareDialog(path, title, *m_shareEnvironment, &m_host);
    // A row's link page goes to another program; saving into Documents is the song
    // screen's exports' choice.
    dialog->leaveOut(platform::ShareDialog::Choice::SaveToDocuments);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->presentFrom(nullptr);
    return path;
}

void SongRowActions::editSong(const model::Song& song, SongsDataSource* list, bool duplicate) {
    // A song screen that refuses the song stops the edit as well; with no song screen the request
    // goes straight out.
    if (m_display && !m_display->showSongFromList(song, list, ListKind{})) {
        return;
    }
    // The editor gets a copy, so a duplicate's new title never touches the song that was passed
    // in. The screen above has been shown the original.
    model::Song copy = song;
    if (duplicate) {
        // When the book offers no numbered title, the duplicate keeps the original one.
        copy.title = m_book.increaseNumberAtEndOfTitle(song.title).value_or(song.title);
    }
    Q_EMIT editRequested(copy, duplicate, std::nullopt);
}

}  // namespace ui::library
