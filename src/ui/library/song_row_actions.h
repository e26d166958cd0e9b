#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

#include "model/song.h"
#include "ui/platform/action_sheet.h"

namespace foundation {
class Localization;
}
namespace library {
class SongBook;
}
namespace ui::platform {
class Scheduler;
class ShareEnvironment;
}  // namespace ui::platform

namespace ui::library {

class SongDisplay;
class SongsDataSource;

// What a row of a whole-library list (the title list, a composer's or a style's
// songs) does with its song: Trash, and More's sheet of add to playlist (an existing
// one or a new one), share as a song-link page, edit and duplicate. Every change of
// the library is followed by a save request (the library coalesces them).
class SongRowActions final : public QObject {
    Q_OBJECT
public:
    // `host` is the list the sheets and the overlay show over. Everything given must
    // outlive the actions; `display` may be null (no song screen yet).
    SongRowActions(QWidget& host, ::library::SongBook& book,
                   const foundation::Localization& strings, platform::Scheduler& scheduler,
                   QObject* parent = nullptr);
    ~SongRowActions() override;

    void setSongDisplay(SongDisplay* display) { m_display = display; }
    void setShareEnvironment(platform::ShareEnvironment* environment) {
        m_shareEnvironment = environment;
    }

    // Puts the song in the trash (the band stops first when it is the one shown).
    // `tell`: a key asked, with no menu in sight: a status says where the song went, and
    // a song in playlists (which the trash takes it out of) is trashed only after an
    // alert that names them is answered.
    void trashSong(const model::Song& song, bool tell = false);
    // The More sheet at `rowRect` (in `view`'s coordinates) for a song of `list`.
    void showMore(const model::Song& song, SongsDataSource* list, QWidget* view,
                  const QRect& rowRect);
    // The playlist sheet; with no playlist, the new-playlist screen at once.
    void addSongToPlaylist(const model::Song& song, QWidget* view, const QRect& rowRect);
    // Into the playlist at `index` of the names; the number of names asks for a new one.
    void addSongToPlaylistAtIndex(int index);
    // The new-playlist screen's name: a playlist holding the song.
    void playlistNameReturned(const QString& name);
    // The song-link page in the temporary folder, then the share dialog. The file's
    // path; none when it could not be written.
    std::optional<QString> shareSong(const model::Song& song);
    // Edit (false) or duplicate (true): the duplicate takes the next free title. The
    // song screen first shows the song as a song of `list`, as a click on its row does,
    // so that whatever the editor does (a save, or none) the screen and the list's mark
    // show the song edited. Refused with the screen while the band is being made.
    void editSong(const model::Song& song, SongsDataSource* list, bool duplicate);

    // The sheet shown last (null when none).
    platform::ActionSheet* actionSheet() const { return m_sheet; }
    const QString& swipedSongTitle() const { return m_swipedSongTitle; }

Q_SIGNALS:
    // The chart editor is asked for: the song (a copy; a duplicate under its new
    // title), whether it is a duplicate, and the playlist (none: the main library).
    void editRequested(const model::Song& song, bool duplicate,
                       const std::optional<QString>& playlist);
    // The library changed (a trash, a playlist edit).
    void libraryEdited();

private:
    QStringList playlistsHolding(const QString& title) const;
    void askBeforeTrashing(const model::Song& song, const QStringList& playlists);
    void moveToTrash(const model::Song& song, bool tell);
    void presentNewPlaylistScreen();
    void showSheet(platform::ActionSheet* sheet, QWidget* view, const QRect& rowRect);
    void edited();

    QWidget& m_host;
    ::library::SongBook& m_book;
    const foundation::Localization& m_strings;
    platform::Scheduler& m_scheduler;
    SongDisplay* m_display = nullptr;
    platform::ShareEnvironment* m_shareEnvironment = nullptr;
    QPointer<platform::ActionSheet> m_sheet;
    QString m_swipedSongTitle;
};

}  // namespace ui::library
