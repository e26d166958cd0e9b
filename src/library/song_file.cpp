/*
 * Turns the bytes of a song archive into songs of the library, and library songs back into such
 * bytes. An import has two stages: readSongArchive decodes, checks the shape and sets aside songs
 * the library cannot store, all without the library; importArchiveContent then changes the
 * LibraryData, by one path for a lone song and another for a playlist. Refused songs of both
 * stages are reported by their place in the file. An export writes a song's settings for one
 * playlist into the song's own fields, and the playlist import takes them out again into the
 * library's settings.
 */
#include "library/song_file.h"
#include "library/input_limits.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "foundation/keyed_archive.h"
#include "foundation/log.h"
#include "library/import_settings.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/per_song_settings.h"
#include "library/song_index.h"
#include "library/song_operations.h"

namespace library::song_file {
namespace {

using song_link::ImportResultCount;
using song_link::NotedSettings;

// The type is checked before the value is taken, since value() gives a default-made object for a
// variant of another type. Nothing also comes back for a song whose fields fromCodedFields cannot
// use, so a caller that must tell the two cases apart asks isSongObject first.
std::optional<model::Song> songOf(const QVariant& value) {
    if (value.typeId() != qMetaTypeId<foundation::ArchivedObject>()) {
        return std::nullopt;
    }
    const auto object = value.value<foundation::ArchivedObject>();
    if (object.className != kSongClassName) {
        return std::nullopt;
    }
    return model::Song::fromCodedFields(object.fields);
}

bool isSongObject(const QVariant& value) {
    return value.typeId() == qMetaTypeId<foundation::ArchivedObject>() &&
           value.value<foundation::ArchivedObject>().className == kSongClassName;
}

// Any entry of the wrong kind refuses the whole file; a song object that lacks a
// required field is only skipped.
std::optional<ArchiveContent> contentOf(const QVariant& root) {
    ArchiveContent content;
    if (isSongObject(root)) {
        // A root that is a song but cannot be read still gives content, with listedCount 1 and no
        // songs; the import then ends with 0.
        content.singleSong = true;
        content.listedCount = 1;
        if (std::optional<model::Song> song = songOf(root)) {
            content.songs.append(*song);
            content.positions.append(1);
        }
        return content;
    }
    if (root.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap dictionary = root.toMap();
    const QVariant list = dictionary.value(QStringLiteral("playlist"));
    const QVariant songs = dictionary.value(QStringLiteral("songDict"));
    if (list.typeId() != QMetaType::QVariantList || songs.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantList titles = list.toList();
    const QVariantMap songDict = songs.toMap();
    // Each listed title needs a song of its own: two entries "A", "A" over a songDict that holds
    // just "A" are 2 against 1, and the file is refused.
    if (titles.size() != songDict.size()) {
        return std::nullopt;
    }
    // Checked for all values, listed in "playlist" or not, before any song is read.
    for (const QVariant& value : songDict) {
        if (!isSongObject(value)) {
            return std::nullopt;
        }
    }
    content.listedCount = titles.size();
    qsizetype position = 0;
    for (const QVariant& title : titles) {
        // Counted before any entry is skipped, so a position is the place in the file's own list:
        // for "A", "B", "C" with no song "B", the positions are 1 and 3.
        ++position;
        if (title.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        const auto found = songDict.constFind(title.toString());
        if (found == songDict.cend()) {
            continue;
        }
        if (std::optional<model::Song> song = songOf(*found)) {
            content.songs.append(*song);
            content.positions.append(position);
        }
    }
    return content;
}

// What the load would drop never enters the library: it would vanish at the next start;
// nor does a text the library file cannot hold or would not read as sent. No limits
// apply to files but the load's.
std::optional<input::Refusal> storeRefusal(const model::Song& song) {
    // The first failing check is the one reported. Lengths are in UTF-16 units, and a field
    // exactly at its limit passes.
    if (std::optional<input::Refusal> refused = input::textRefusal(song)) {
        return refused;
    }
    if (song.title.isEmpty()) {
        return input::Refusal{input::Refusal::Reason::Empty, QStringLiteral("title"), {}, 0};
    }
    const auto tooLong = [](const char* field, qsizetype limit) {
        return input::Refusal{
            input::Refusal::Reason::TooLong, QString::fromLatin1(field), {}, limit};
    };
    if (song.title.size() > loader::kMaxTitleLength) {
        return tooLong("title", loader::kMaxTitleLength);
    }
    if (song.composer.size() > loader::kMaxNameLength) {
        return tooLong("composer", loader::kMaxNameLength);
    }
    if (song.composerLastName.size() > loader::kMaxNameLength) {
        return tooLong("composer last name", loader::kMaxNameLength);
    }
    if (song.style.size() > loader::kMaxNameLength) {
        return tooLong("style", loader::kMaxNameLength);
    }
    if (song.keySignature.size() > loader::kMaxKeyLength) {
        return tooLong("key", loader::kMaxKeyLength);
    }
    return std::nullopt;
}

// For a title that passed storeRefusal but outgrew the limit by its number: one of exactly
// kMaxTitleLength units gains two more with " 1".
input::Refusal numberedTitleTooLong() {
    return {input::Refusal::Reason::TooLong, QStringLiteral("title"), {}, loader::kMaxTitleLength};
}

// A file's songs are numbered past any namesake, trashed or not; an equal song is
// compared under the numbered title it would take, so a file imported twice is
// recognised rather than numbered again.
song_link::ResolvedTitle resolveFileTitle(const LibraryData& data, const model::Song& song) {
    // With a different "Blue" and an equal "Blue 1" in the library, the file's "Blue" tries
    // "Blue", then "Blue 1", and is recognised there. The first free title ends the search, so a
    // gap in the numbers hides any equal song beyond it.
    QString candidate = song.title;
    for (int k = 1;; ++k) {
        const auto found = data.songs.constFind(candidate);
        if (found == data.songs.cend()) {
            return {candidate, song_link::TitleResolution::New};
        }
        model::Song probe = song;
        probe.title = candidate;
        if (found->isEqualToSong(probe)) {
            return {candidate, song_link::TitleResolution::Recognised};
        }
        // The number goes on the file's title, not on the last candidate, so the third try is
        // "Blue 2" and not "Blue 1 2".
        candidate = song.title + u' ' + QString::number(k);
    }
}

// The settings a file carries in the song's fields are reset here. A caller that wants them must
// take them from the file's song, as importPlaylist does with notedSettings.
model::Song libraryCopy(const model::Song& song, const QString& title) {
    model::Song added = model::Song::copiedFrom(song);
    added.title = title;
    added.timeSignature = QStringLiteral("");
    added.transposition = QString();
    added.playerTempo = QStringLiteral("0");
    added.playerStyle = QStringLiteral("");
    added.playerChoruses = QStringLiteral("0");
    return added;
}

FileImport importSingleSong(LibraryData& data, const model::Song& song) {
    const song_link::ResolvedTitle resolved = resolveFileTitle(data, song);
    // Asked before anything is changed, so a refusal leaves the library as it was.
    if (resolved.title.size() > loader::kMaxTitleLength) {
        return {0, false, {{0, 1, numberedTitleTooLong()}}};
    }
    songs::pushRecent(data.lastImport, resolved.title);
    if (resolved.resolution == song_link::TitleResolution::Recognised) {
        // The result is 1 but the file is not used up, so the importing caller keeps it. The song
        // still counts as part of the last import.
        return {1, false, {}};
    }
    songs::addSongToLibrary(data, libraryCopy(song, resolved.title));
    index::sortEverything(data);
    return {1, true, {}};
}

// Adds or recognises each song, then makes a playlist when at least two entries came through.
// `refused` arrives with the records of the read and gains those of the numbering.
FileImport importPlaylist(LibraryData& data, const ArchiveContent& content, const QString& fileName,
                          input::RefusedRecords& refused) {
    QStringList titles;
    QHash<QString, NotedSettings> noted;
    for (qsizetype i = 0; i < content.songs.size(); ++i) {
        const model::Song& song = content.songs.at(i);
        const song_link::ResolvedTitle resolved = resolveFileTitle(data, song);
        if (resolved.title.size() > loader::kMaxTitleLength) {
            refused.append({0, content.positions.at(i), numberedTitleTooLong()});
            continue;
        }
        if (resolved.resolution == song_link::TitleResolution::Recognised) {
            // A song the library holds in its trash comes back when a file brings it again;
            // finaliseSongsToUntrash has to follow the last of these calls.
            if (data.trashed.contains(resolved.title)) {
                songs::addSongToUntrash(data, resolved.title);
            }
        } else {
            songs::addSongToLibrary(data, libraryCopy(song, resolved.title));
        }
        songs::pushRecent(data.lastImport, resolved.title);
        titles.append(resolved.title);
        // Filed under the title in the library, which may differ from the file's, because the
        // settings are applied by library title. A title met twice has its settings merged.
        song_link::mergeNotedSettings(noted[resolved.title], song_link::notedSettings(song));
    }
    songs::finaliseSongsToUntrash(data);
    if (titles.isEmpty()) {
        return {0, false, refused};
    }
    ImportResultCount result = 1;
    // Counts what came through, not what the file listed: three entries of which two were refused
    // give one song, its settings and no playlist.
    if (titles.size() == 1) {
        song_link::applyOneSongSettings(data, titles.first(), noted.value(titles.first()));
    } else {
        // The name is made free first, and the playlist and its settings must both use that same
        // name.
        const QString name = song_link::freePlaylistName(data, playlistNameOfFile(fileName));
        song_link::addImportedPlaylist(data, name, titles, song_link::keyMapOf(titles, noted));
        song_link::applyPlaylistSettings(data, titles, noted, name);
        result = song_link::isBackupName(name)
                     ? song_link::kImportWithoutPlaylist
                     : static_cast<ImportResultCount>(content.listedCount);
    }
    index::sortEverything(data);
    return {result, true, refused};
}

// Gives the song with the settings it has in `playlist`, in place of whatever its own fields hold.
// `scratch` may be changed by the lookup, so it must not be the library itself.
foundation::ArchivedObject archivedSong(LibraryData& scratch, const model::Song& song,
                                        const QString& playlist) {
    model::Song coded = song;
    const std::optional<int> key = settings::transposition(scratch, song.title, playlist);
    // Tests whether there is a key, not its value: key 0 is written as "0", and no key as a null
    // text.
    coded.transposition = key ? QString::number(*key) : QString();
    const auto setting = [&](QLatin1StringView settingKey) {
        return settings::playerSetting(scratch, settingKey, song.title, playlist)
            .value_or(QString());
    };
    coded.playerStyle = setting(keys::kPlayerStyle);
    coded.playerTempo = setting(keys::kPlayerTempo);
    coded.playerChoruses = setting(keys::kPlayerChoruses);
    foundation::ArchivedObject object{kSongClassName, {}};
    for (const auto& [name, value] : coded.codedFields()) {
        // Fields without a value are left out of the archive altogether.
        if (value.isValid()) {
            object.fields.insert(name, value);
        }
    }
    return object;
}

// Writes the two entries contentOf looks for; the names and the equal sizes it asks for must stay
// in step with it.
std::optional<QByteArray> archiveOf(const QVariantMap& songDict, const QStringList& titles) {
    const QVariantMap root{{QStringLiteral("songDict"), songDict},
                           {QStringLiteral("playlist"), titles}};
    foundation::Result<QByteArray> bytes = foundation::KeyedArchive::encode(root);
    if (!bytes) {
        return std::nullopt;
    }
    return *bytes;
}

}  // namespace

QString playlistNameOfFile(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    // Removes by exact case: "Set.zvb" gives "Set", while "Set.ZVB" keeps its ending.
    name.remove(kExtension);
    return song_link::importedPlaylistName(name);
}

std::optional<ArchiveContent> readSongArchive(const QByteArray& bytes) {
    const foundation::Result<QVariant> root = foundation::KeyedArchive::decode(bytes);
    if (!root) {
        foundation::log("Unable to read archive. Exception %@", root.error().detail);
        return std::nullopt;
    }
    std::optional<ArchiveContent> content = contentOf(*root);
    if (!content) {
        return std::nullopt;
    }
    // Keeps singleSong and listedCount as read; only the songs are filtered. Songs and positions
    // are parallel lists, so they must be emptied and filled together.
    ArchiveContent storable = *content;
    storable.songs.clear();
    storable.positions.clear();
    for (qsizetype i = 0; i < content->songs.size(); ++i) {
        if (std::optional<input::Refusal> refusal = storeRefusal(content->songs.at(i))) {
            storable.refused.append({0, content->positions.at(i), *refusal});
        } else {
            storable.songs.append(content->songs.at(i));
            storable.positions.append(content->positions.at(i));
        }
    }
    return storable;
}

FileImport importArchiveContent(LibraryData& data, const ArchiveContent& content,
                                const QString& fileName) {
    input::RefusedRecords refused = content.refused;
    if (content.songs.isEmpty()) {
        return {0, false, refused};
    }
    if (content.singleSong) {
        // The refused records are not needed here: a single-song file holds one song, and it was
        // either kept or refused.
        return importSingleSong(data, content.songs.first());
    }
    return importPlaylist(data, content, fileName, refused);
}

FileImport importSongArchive(LibraryData& data, const QByteArray& bytes, const QString& fileName) {
    const std::optional<ArchiveContent> content = readSongArchive(bytes);
    // An unreadable archive gives the default FileImport: result 0, not used up, nothing refused.
    return content ? importArchiveContent(data, *content, fileName) : FileImport{};
}

std::optional<QByteArray> dataForSong(const LibraryData& data, const model::Song& song,
                                      const QString& playlist) {
    // The key lookup drops a stored key outside 0..11; that cleaning stays in this copy.
    LibraryData scratch = data;
    // Written as a playlist of one title, not as a bare song, so reading it back goes through
    // importPlaylist and the settings return by applyOneSongSettings.
    const QVariantMap songDict{
        {song.title, QVariant::fromValue(archivedSong(scratch, song, playlist))}};
    return archiveOf(songDict, {song.title});
}

std::optional<QByteArray> dataForPlaylist(const LibraryData& data,
                                          const std::optional<QString>& playlist) {
    std::optional<QStringList> titles =
        playlist ? songs::playlistTitles(data, *playlist) : std::optional(data.userSongTitles);
    if (!titles) {
        return std::nullopt;
    }
    LibraryData scratch = data;
    QVariantMap songDict;
    for (const QString& title : *titles) {
        const auto found = data.songs.constFind(title);
        if (found == data.songs.cend()) {
            // One title without a song fails the whole export, rather than giving a file that is
            // short of a song.
            return std::nullopt;
        }
        songDict.insert(title, QVariant::fromValue(
                                   archivedSong(scratch, *found, playlist.value_or(QString()))));
    }
    return archiveOf(songDict, *titles);
}

}  // namespace library::song_file
