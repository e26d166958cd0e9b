#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <optional>

#include "library/input_limits.h"
#include "library/library_data.h"
#include "model/song.h"

// Turning song links into songs, a playlist and per-song settings, and the rules
// every import shares: duplicate titles, field limits, playlist names. These work on
// the library's data; SongBook runs them under its mutex and saves.
namespace library::song_link {

// What every import returns: 0 nothing imported, 1 one song imported or recognised
// without playlist, n >= 2 a playlist of n songs made, kImportWithoutPlaylist songs
// imported under a "BACKUP" name without a playlist. Callers read any value above
// 9998 as an import without playlist.
using ImportResultCount = int;
inline constexpr ImportResultCount kImportWithoutPlaylist = 9999;

// Progress of an import: a fraction from 0 to 1 and the status text to show. Called
// under the library's mutex: it must post, never call back into the library.
using ImportProgress = std::function<void(double value, const QString& status)>;

// How an incoming song meets the library under its final title.
enum class TitleResolution {
    New,                    // no song bears the title
    Recognised,             // the library's song is the same one: nothing is added
    NewAfterMovingTrashed,  // a different trashed song must first give up the title
};
struct ResolvedTitle {
    QString title;
    TitleResolution resolution = TitleResolution::New;
};

// The first of "title", "title 1", "title 2", ... that no library song bears, or that
// a song equal to the incoming one bears, or that a different trashed song bears.
ResolvedTitle resolveTitle(const LibraryData& data, const QString& title,
                           const std::function<bool(const model::Song&)>& isSameSong);
// Frees or untrashes the title as resolved (untrashing waits for
// songs::finaliseSongsToUntrash). `secondsSinceReference` names a moved trashed song.
void applyResolution(LibraryData& data, const ResolvedTitle& resolved,
                     qint64 secondsSinceReference);

// A field of an incoming record and the length it must have, in UTF-16 units.
struct FieldLength {
    const char* field;  // as messages name it
    const QString& text;
    qsizetype low;
    qsizetype high;
};
// The first field shorter or longer than its bounds, refused as empty or too long.
std::optional<input::Refusal> lengthRefusal(std::initializer_list<FieldLength> fields);

// The limits the library file's load holds songs to, in UTF-16 units: title 1..80,
// composer 1..60, composer last name 0..60, style 1..60, key 1..5; and no text the
// library cannot store nor an overlong chart (input::textRefusal). The first that
// fails, or none.
std::optional<input::Refusal> fieldRefusal(const model::Song& song);
bool passesFieldLimits(const model::Song& song);

// The playlist name a link carries: the characters that are not field text
// (model/field_text.h) leave it (a tab or a line break becomes a space); "" gives
// "Playlist", and so does a name of such characters alone; more than 60 units are cut
// to 60, widened so that no character sequence is split.
QString importedPlaylistName(const QString& piece);
// A name that begins with "BACKUP" imports songs without making a playlist.
bool isBackupName(const QString& name);
// The first of "name", "name 1", "name 2", ... that no playlist bears.
QString freePlaylistName(const LibraryData& data, const QString& name);

// Appends a playlist under a free `name` with its titles and its keys (title -> key
// text); each of the three playlist entries is replaced by an updated copy.
void addImportedPlaylist(LibraryData& data, const QString& name, const QStringList& titles,
                         const QVariantMap& keyMap);

// How a playlist link is read. As the link says: a link of one song brings in that
// song with its settings in the main library, and a playlist of several songs sets the
// main library's settings its songs have none of. As a playlist of a backup page: the
// link's playlist is made whatever its size, one song and (its records empty, "===" and
// the name) none, and the settings its records carry go to that playlist alone, since
// the songs' own come from the page's main-library link.
enum class PlaylistReading { AsLink, BackupPlaylist };

// Imports a "zorvib://" link. `sort` sorts the indexes after a successful import
// (the caller then saves). A link with an invalid escape, one cut inside its last
// record (song_link::isCutLink) or with no valid song gives 0
// and leaves the library as it was. Without `rebuild` the indexes are not rebuilt for
// untrashed songs: a caller importing many links in a row (a page) rebuilds them once
// at the end (songs::finaliseSongsToUntrash).
// Records that read as songs but are refused (fieldRefusal) go to `refused` when given.
ImportResultCount importSongLink(LibraryData& data, const QString& link, bool sort,
                                 qint64 secondsSinceReference, const ImportProgress& progress,
                                 bool rebuild = true, input::RefusedRecords* refused = nullptr,
                                 PlaylistReading reading = PlaylistReading::AsLink);
// Imports a "zorvibook://" link: groups of six fields (title, composer, style, key,
// time signature, plain chart), then optionally the playlist name. The indexes are
// sorted after a successful import.
// Groups refused by their limits go to `refused` when given.
ImportResultCount importLegacySongLink(LibraryData& data, const QString& link,
                                       qint64 secondsSinceReference, const ImportProgress& progress,
                                       input::RefusedRecords* refused = nullptr,
                                       PlaylistReading reading = PlaylistReading::AsLink);

// The text after the last "=" of a link (current or older, escaped or not) read as a
// playlist name (importedPlaylistName): the name of a link that ends with one; none when
// the link has no "=". Reads the link's end alone, so it is cheap on a link of
// thousands of songs: a page is searched for its backup link with it.
std::optional<QString> trailingPlaylistName(const QString& link);

}  // namespace library::song_link
