/*
 * Adds the shown song to a playlist chosen from an action sheet, or to a new one that the user
 * names. A choice comes back as an index into the book's list of names, and the index after the
 * last name opens the name screen, whose signal returns the typed name. Both ways check the song's
 * title and canStoreChange before the book is changed, and both end in reportAdded.
 */
#include "ui/song/song_playlist_menu.h"

#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "ui/events/interface_notifications.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"

namespace ui::song {
namespace {

using foundation::tr;
using platform::ButtonStyle;

}  // namespace

void SongPlaylistMenu::addSongToPlaylist() {
    const QStringList names = m_menus.services().book.playlistNames();
    // With no playlists there is nothing to choose from, so the sheet is skipped.
    if (names.isEmpty()) {
        askForNewPlaylistName();
        return;
    }
    auto* sheet = new platform::ActionSheet(tr(QStringLiteral("ADD_TO_PLAYLIST")), &m_menus);
    for (int i = 0; i < names.size(); ++i) {
        sheet->addItem(names.at(i), ButtonStyle::Default, &m_menus,
                       [this, i] { addSongToPlaylistAtIndex(i); });
    }
    // The entry for a new playlist passes the number of names as its index: with three playlists
    // the names use 0 to 2 and this entry uses 3.
    const int count = static_cast<int>(names.size());
    sheet->addItem(QStringLiteral("+ %1").arg(tr(QStringLiteral("__NEW_PLAYLIST__"))),
                   ButtonStyle::Default, &m_menus,
                   [this, count] { addSongToPlaylistAtIndex(count); });
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    m_menus.showSheet(sheet, m_menus.host().shareCommand());
}

void SongPlaylistMenu::addSongToPlaylistAtIndex(int index) {
    ::library::SongBook& book = m_menus.services().book;
    const QStringList names = book.playlistNames();
    if (index < 0) {
        return;
    }
    if (index >= names.size()) {
        askForNewPlaylistName();
        return;
    }
    SongMenuHost& host = m_menus.host();
    // The song is read when the choice is made, not when the sheet was opened.
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    const QString& name = names.at(index);
    // A playlist the book does not find counts as empty, so it cannot report a duplicate.
    if (book.playlist(name).value_or(QStringList{}).contains(song.title)) {
        platform::ProgressOverlay::of(host.menuParent())
            .showError(tr(QStringLiteral("ALREADY_IN_PLAYLIST")));
        return;
    }
    // canStoreChange is asked first, so when it refuses, the book is not touched.
    if (!book.canStoreChange() ||
        !book.addSongToPlaylistWithSettings(name, song.title, host.playlistName())) {
        return;
    }
    reportAdded(song.title, name);
}

void SongPlaylistMenu::askForNewPlaylistName() {
    // An earlier name screen is cancelled first, so that two of them cannot both return a name.
    if (m_nameScreen) {
        m_nameScreen->cancelAction();
    }
    m_nameScreen = ::ui::library::PlaylistNameScreen::presentNewPlaylist(
        m_menus.host().menuParent(), m_menus.services().book, foundation::Localization::shared(),
        ::ui::library::PlaylistNameScreen::Creation::Delegated);
    // The screen only returns the name; playlistNameReturned does the adding. Qt drops this
    // connection when m_menus is destroyed.
    QObject::connect(m_nameScreen, &::ui::library::PlaylistNameScreen::nameReturned, &m_menus,
                     [this](const QString& name) { playlistNameReturned(name); });
}

void SongPlaylistMenu::playlistNameReturned(const QString& typed) {
    // " Gigs " becomes "Gigs", and a name of spaces alone ends here without a change.
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        return;
    }
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    ::library::SongBook& book = m_menus.services().book;
    // Asked separately, because a refusal from the call below is reported as a name already taken.
    if (!book.canStoreChange()) {
        return;
    }
    // A taken name would put the song into a playlist the user did not mean.
    if (!book.addSongToPlaylistWithSettings(name, song.title, host.playlistName(), true)) {
        platform::ProgressOverlay::of(host.menuParent())
            .showError(tr(QStringLiteral("song.menu.playlist_exists")));
        return;
    }
    reportAdded(song.title, name);
}

// Must run only after the book has accepted the song, since listeners may read the lists again at
// once.
void SongPlaylistMenu::reportAdded(const QString& title, const QString& playlist) {
    platform::ProgressOverlay::of(m_menus.host().menuParent())
        .showSuccess(QStringLiteral("%1\n↓\n%2").arg(title, playlist));
    // The playlist screens read their lists again (the tablet re-selected their tab).
    m_menus.services().center.post(events::kPlaylistEditDoneNotification);
    Q_EMIT m_menus.playlistsChanged();
}

}  // namespace ui::song
