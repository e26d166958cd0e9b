/*
 * Moves songs between the main list, the trash and oblivion, and keeps indexes, playlists, recent
 * lists and per-song settings in step. A trashed song stays in data.songs and data.userSongTitles,
 * so its title remains taken until the song is renamed or deleted. New songs come in through
 * addSongToLibrary, and deleteSong takes single songs out. Adding a song, or untrashing one with
 * addSongToUntrash, doesn't sort, so a sort or rebuild has to follow once the batch is done.
 */
#include "library/song_operations.h"

#include "library/library_loader.h"

#include "foundation/log.h"
#include "library/library_keys.h"
#include "library/per_song_settings.h"
#include "library/song_index.h"
#include "library/title_numbering.h"
#include "library/title_order.h"
#include "model/field_text.h"

namespace library::songs {
namespace {

// A song with a text the library's files cannot keep is refused at the door: stored, it
// would make the library file unreadable at the next start.
bool refusesText(const model::Song& song) {
    const std::optional<model::RefusedField> refused = model::refusedField(song);
    if (refused) {
        foundation::log("can't store a song. Its %@ holds %@", refused->field, refused->character);
    }
    return refused.has_value();
}

void removeFromRecentLists(LibraryData& data, const QString& title) {
    data.lastEdited.removeAll(title);
    data.lastImport.removeAll(title);
    data.lastViewed.removeAll(title);
}

void renameInPlaylistLists(LibraryData& data, const QString& oldTitle, const QString& newTitle) {
    QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    for (QVariant& list : lists) {
        QStringList titles = list.toStringList();
        const qsizetype at = titles.indexOf(oldTitle);
        if (at >= 0) {
            titles[at] = newTitle;
            // toStringList gave a copy, so the changed titles must be put back into the variant,
            // and the whole list back into the playlists below.
            list = titles;
        }
    }
    data.playlists.insert(keys::kPlaylistsArray, lists);
}

void renameTranspositions(LibraryData& data, const QString& oldTitle, const QString& newTitle) {
    QStringList titles = data.persistence.value(keys::kTransposedSongTitles).toStringList();
    const qsizetype at = titles.indexOf(oldTitle);
    if (at >= 0) {
        // The new title takes over the old one's position in the list, so the order of the entries
        // doesn't change.
        titles[at] = newTitle;
        data.persistence.insert(keys::kTransposedSongTitles, titles);
    }
    // Without this return, the insert at the end would create an empty transpositions entry where
    // there was none.
    if (!data.playlists.contains(keys::kPlaylistsTranspositions)) {
        return;
    }
    QVariantMap all = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
    for (auto it = all.begin(); it != all.end(); ++it) {
        QVariantMap forPlaylist = it->toMap();
        if (forPlaylist.contains(oldTitle)) {
            // The old entry is taken out before the new one goes in, so the value survives even
            // when both titles are equal.
            forPlaylist.insert(newTitle, forPlaylist.take(oldTitle));
            *it = forPlaylist;
        }
    }
    data.playlists.insert(keys::kPlaylistsTranspositions, all);
}

// Free means no song has the title, AlreadyThere that the song holding it equals the exercise, and
// Taken that a different song holds it.
enum class Place { Free, AlreadyThere, Taken };

// The exercise is passed by value because its title is changed for the comparison, which must not
// reach the caller's song.
Place placeFor(const LibraryData& data, const QString& title, model::Song exercise) {
    const auto existing = data.songs.constFind(title);
    if (existing == data.songs.cend()) {
        return Place::Free;
    }
    // Compared under the candidate title, so a numbered copy added by an earlier
    // restore counts as the exercise, not as another song to number past.
    exercise.title = title;
    return existing->isEqualToSong(exercise) ? Place::AlreadyThere : Place::Taken;
}

// The title to add an exercise under: its own, or the first numbered one that is free.
// None when the exercise is already there (it is then taken out of the trash).
std::optional<QString> exerciseTitle(LibraryData& data, const model::Song& exercise) {
    // The exercise's own title is tried first, then numbers from 1. If "Etude" is a different song
    // and "Etude 1" equals the exercise, the search stops there with no title, and nothing is
    // added.
    QString candidate = exercise.title;
    for (int number = 1;; ++number) {
        switch (placeFor(data, candidate, exercise)) {
            case Place::Free:
                return candidate;
            case Place::AlreadyThere:
                if (data.trashed.contains(candidate)) {
                    untrashSong(data, candidate);
                }
                return std::nullopt;
            case Place::Taken:
                break;
        }
        candidate = exercise.title + QStringLiteral(" %1").arg(number);
    }
}

}  // namespace

// Nothing is checked here: with a title already in use, the stored song would be replaced while
// both lists got the title twice.
void addSongToLibrary(LibraryData& data, const model::Song& song) {
    data.songs.insert(song.title, song);
    data.userSongTitles.append(song.title);
    data.mainLibrary.append(song.title);
    index::fileSong(data.indexes, song);
}

bool addUserSong(LibraryData& data, const QString& title, const QString& composer,
                 const QString& style, const QString& timeSignature, const QString& keySignature,
                 const QString& chordProgression) {
    // A trashed song is still in data.songs, so the next test would refuse its title too; asking
    // here first gives the log the more precise reason.
    if (data.trashed.contains(title)) {
        foundation::log("can't add %@. Already in trashedSongsArray", title);
        return false;
    }
    if (data.hasSong(title)) {
        foundation::log("can't add %@. Already in UserSongs", title);
        return false;
    }
    const QVariantMap record{{keys::kRecordTitle, title},
                             {keys::kRecordComposer, composer},
                             {keys::kRecordStyle, style},
                             {keys::kRecordTimeSignature, timeSignature},
                             {keys::kRecordKeySignature, keySignature},
                             {keys::kRecordChordProgression, chordProgression}};
    const model::Song song = model::Song::fromDictionary(record);
    // The check runs on the finished song, after fromDictionary has read the record, so what is
    // tested is exactly what would be stored.
    if (const std::optional<model::RefusedField> refused = model::refusedField(song)) {
        // Not the title itself: it may hold terminal control characters.
        foundation::log("can't add a song. Its %@ holds %@", refused->field, refused->character);
        return false;
    }
    addSongToLibrary(data, song);
    return true;
}

void renameSongInPlaylists(LibraryData& data, const QString& oldTitle, const QString& newTitle) {
    renameInPlaylistLists(data, oldTitle, newTitle);
    renameTranspositions(data, oldTitle, newTitle);
    for (const QString& settingKey : settings::playerSettingKeys()) {
        settings::renamePlayerSettings(data, oldTitle, settingKey, newTitle);
    }
    settings::renameAllChordDiagrams(data, oldTitle, newTitle);
    data.lastEdited.removeAll(oldTitle);
    data.lastViewed.removeAll(oldTitle);
    // removeAll returns how many entries went, so the new title joins the last-imported list only
    // if the old one was in it, and then at the end.
    if (data.lastImport.removeAll(oldTitle) > 0) {
        data.lastImport.append(newTitle);
    }
}

// The song itself stays in data.songs and userSongTitles, which is what lets untrashSong bring it
// back. Its settings and playlist places are gone by then and don't return. False means an unknown
// title or one already in the trash, with nothing changed.
bool trashSong(LibraryData& data, const QString& title, bool rebuild) {
    const auto song = data.songs.constFind(title);
    if (song == data.songs.cend() || data.trashed.contains(title)) {
        return false;
    }
    insertSorted(data.trashed, title);
    data.mainLibrary.removeAll(title);
    // The composer and style indexes drop the song at once, while the title index waits for
    // setupSongsSort. A caller passing false for rebuild has to run that itself after its batch.
    index::unfileComposerAndStyle(data.indexes, *song);
    // Also takes the title out of every playlist.
    settings::deleteAllSettings(data, title);
    removeFromRecentLists(data, title);
    if (rebuild) {
        index::setupSongsSort(data);
    }
    return true;
}

// True means only that the song exists: one that wasn't in the trash stays where it is in the main
// list, and the indexes are still rebuilt.
bool untrashSong(LibraryData& data, const QString& title) {
    if (!data.hasSong(title)) {
        return false;
    }
    addSongToUntrash(data, title);
    finaliseSongsToUntrash(data);
    return true;
}

void addSongToUntrash(LibraryData& data, const QString& title) {
    if (!data.hasSong(title)) {
        return;
    }
    data.trashed.removeAll(title);
    // Without this test, a song already in the main list would be listed twice.
    if (!data.mainLibrary.contains(title)) {
        data.mainLibrary.append(title);
    }
}

void finaliseSongsToUntrash(LibraryData& data) {
    index::setupSongsSort(data);
}

void checkSanityOfPlaylists(LibraryData& data) {
    // The loop walks its own copy of the playlists while untrashSong changes the library. A title
    // listed in two playlists is untrashed once, as it has left the trash by the second time.
    const QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    for (const QVariant& list : lists) {
        for (const QString& title : list.toStringList()) {
            if (data.trashed.contains(title)) {
                untrashSong(data, title);
            }
        }
    }
}

void emptyTrash(LibraryData& data, const Progress& progress) {
    // deleteSong takes titles out of data.trashed, so the loop needs a copy whose positions stay
    // put.
    const QStringList snapshot = data.trashed;
    const auto count = static_cast<double>(snapshot.size());
    for (qsizetype k = 1; k <= snapshot.size(); ++k) {
        if (k % 10 == 0 && progress) {
            progress(static_cast<double>(k + 1) / count);
        }
        deleteSong(data, snapshot.at(k - 1));
    }
    index::setupSongsSort(data);
}

// Works for main-list and trashed songs alike, as the title is removed from both lists. It doesn't
// sort; emptyTrash does that once after its last song.
void deleteSong(LibraryData& data, const QString& title) {
    const auto found = data.songs.constFind(title);
    if (found == data.songs.cend()) {
        return;
    }
    // The index needs the stored song to find its entries, so this comes before the song is
    // removed, which also ends the use of the iterator.
    index::removeSong(data.indexes, *found);
    data.userSongTitles.removeAll(title);
    data.trashed.removeAll(title);
    data.mainLibrary.removeAll(title);
    removeFromRecentLists(data, title);
    data.songs.remove(title);
    settings::deleteAllSettings(data, title);
}

// There is no rename in place, because the title is the key in data.songs. A copy is added under
// the new title and trashed, and then the old song is deleted. With 801 seconds, "Blue" becomes
// "Blue - 801", or "Blue - 802" if that is taken.
bool renameTrashedSong(LibraryData& data, const QString& title, qint64 secondsSinceReference) {
    const auto found = data.songs.constFind(title);
    if (found == data.songs.cend() || !data.trashed.contains(title)) {
        foundation::log("Tried to rename a trashed song that was not in the trash: %@", title);
        return false;
    }
    model::Song copy = model::Song::copiedFrom(*found);
    // The count is a 32-bit number; a title it gives that is taken already (two
    // renames within one second) moves on to the next free number.
    auto number = static_cast<qint32>(secondsSinceReference);
    QString renamed;
    do {
        // The load drops a title past the limit, so the base gives way to the number.
        const QString suffix = QStringLiteral(" - %1").arg(number++);
        // The suffix " - 801" takes 6 units, so the title keeps at most the limit less 6. This is
        // worked out again in each round, since a higher number can have one more digit.
        QString base = title.left(loader::kMaxTitleLength - suffix.size());
        if (!base.isEmpty() && base.back().isHighSurrogate()) {
            base.chop(1);  // never half a character
        }
        renamed = base + suffix;
    } while (data.hasSong(renamed));
    copy.title = renamed;
    addSongToLibrary(data, copy);
    // addSongToLibrary has just put the copy in the main list and the indexes, so trashing it with
    // a rebuild takes it out of both again.
    trashSong(data, renamed, true);
    deleteSong(data, title);
    return true;
}

// A record without a title is skipped. Songs taken out of the trash aren't counted: one missing
// exercise and one trashed exercise give 1.
int restoreExercises(LibraryData& data, const QVariantList& records) {
    int added = 0;
    for (const QVariant& record : records) {
        model::Song exercise = model::Song::fromDictionary(record.toMap());
        if (exercise.title.isEmpty()) {
            continue;
        }
        const std::optional<QString> title = exerciseTitle(data, exercise);
        if (!title) {
            continue;
        }
        exercise.title = *title;
        addSongToLibrary(data, exercise);
        ++added;
    }
    // One sort covers all the songs added above, which addSongToLibrary only appended.
    index::sortEverything(data);
    return added;
}

std::optional<QString> increaseNumberAtEndOfTitle(const LibraryData& data, const QString& title) {
    if (title.isEmpty()) {
        return std::nullopt;
    }
    // Counting starts at 1 and not at the number in the title: "Blues 3" gives "Blues 1" if that
    // is free, and "Blues 4" if 1 to 3 are taken. Trashed songs count as taken.
    return firstFreeNumberedTitle(
        title, TrailingNumberRule::AllDigits,
        [&](const QString& candidate) { return data.hasSong(candidate); });
}

// Removing the title first keeps it from being listed twice: pushing C onto A, B, C gives C, A, B.
void pushRecent(QStringList& list, const QString& title) {
    list.removeAll(title);
    list.prepend(title);
    while (list.size() > kRecentListLimit) {
        list.removeLast();
    }
}

bool addCheckedSong(LibraryData& data, const model::Song& song) {
    if (song.title.isEmpty() || data.hasSong(song.title)) {
        foundation::log("can't add %@. Already in UserSongs", song.title);
        return false;
    }
    if (refusesText(song)) {
        return false;
    }
    addSongToLibrary(data, song);
    return true;
}

// Only the stored song changes. The title lists stay valid because the title is the key and can't
// differ, but the composer and style indexes aren't refreshed here.
bool updateSong(LibraryData& data, const model::Song& song) {
    const auto found = data.songs.find(song.title);
    if (found == data.songs.end() || refusesText(song)) {
        return false;
    }
    *found = song;
    return true;
}

// The text is checked before anything is touched, so a refusal leaves the library as it was. A
// title in userSongTitles is edited in place, trashed songs included; another title goes through
// addUserSong with its own checks.
SongEditResult saveEdit(LibraryData& data, const SongEdit& edit) {
    SongEditResult result;
    const model::Song& song = edit.song;
    if (refusesText(song)) {
        return result;
    }
    if (data.userSongTitles.contains(song.title)) {
        const auto found = data.songs.find(song.title);
        if (found == data.songs.end()) {
            return result;
        }
        found->composer = song.composer;
        found->style = song.style;
        found->keySignature = song.keySignature;
        found->chordProgression = song.chordProgression;
        // An edited song loses its stored time signature, which matches the empty one a new song
        // is given below.
        found->timeSignature = QString();
    } else {
        if (!addUserSong(data, song.title, song.composer, song.style, QString(), song.keySignature,
                         song.chordProgression)) {
            return result;
        }
        result.added = true;
        index::sortEverything(data);
    }
    result.stored = true;
    if (edit.lastEdited) {
        pushRecent(data.lastEdited, song.title);
    }
    // A null old title means there is nothing to carry over; an empty but non-null one would still
    // go through the rename.
    if (!edit.oldTitle.isNull()) {
        // The carrying over must come before the deletion, since deleteSong drops the settings and
        // recent entries still held under the old title. Saving "Blue" as "Blue 2" moves those to
        // "Blue 2" first, and then "Blue" goes.
        renameSongInPlaylists(data, edit.oldTitle, song.title);
        if (edit.oldTitle != song.title && data.hasSong(edit.oldTitle)) {
            deleteSong(data, edit.oldTitle);
        }
    }
    // Needed for edited songs as well as new ones, because an edit in place can change the
    // composer and style.
    index::refreshComposersAndStyles(data);
    return result;
}

void eraseAll(LibraryData& data) {
    data.playlists.clear();
    data.persistence.clear();
    data.userSongTitles.clear();
    data.mainLibrary.clear();
    data.lastViewed.clear();
    data.lastEdited.clear();
    data.trashed.clear();
    data.songs.clear();
    data.playerPersistence.clear();
    data.chordDiagrams.clear();
    // The indexes are brought up to date last, when the songs and lists they are built from are
    // already empty.
    index::refreshComposersAndStyles(data);
    index::sortEverything(data);
}

void untrashAll(LibraryData& data, const CountProgress& progress) {
    // addSongToUntrash shortens data.trashed, so the loop runs over a copy. For three songs,
    // progress gets 1, 2 and 3 of 3, before the single rebuild.
    const QStringList copy = data.trashed;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        addSongToUntrash(data, copy.at(i));
        if (progress) {
            progress(i + 1, copy.size());
        }
    }
    finaliseSongsToUntrash(data);
}

namespace {

// Being a template on the data type, it serves both const readers and writers: const data gives a
// const list.
template <typename Data>
auto& recentListOf(Data& data, RecentList which) {
    switch (which) {
        case RecentList::LastViewed:
            return data.lastViewed;
        case RecentList::LastImported:
            return data.lastImport;
        case RecentList::LastEdited:
            break;
    }
    return data.lastEdited;
}

}  // namespace

const QStringList& recentList(const LibraryData& data, RecentList which) {
    return recentListOf(data, which);
}

void addToRecentList(LibraryData& data, RecentList which, const QString& title) {
    if (!data.hasSong(title) || (which == RecentList::LastViewed && data.trashed.contains(title))) {
        return;
    }
    pushRecent(recentListOf(data, which), title);
}

// The titles keep their given order, and those past the limit are dropped. The list is cleared
// first, so titles must not refer to that same list, for instance as returned by recentList; it
// would be empty before it was read.
void setRecentList(LibraryData& data, RecentList which, const QStringList& titles) {
    QStringList& list = recentListOf(data, which);
    list.clear();
    for (const QString& title : titles) {
        if (data.hasSong(title) && !list.contains(title) && list.size() < kRecentListLimit) {
            list.append(title);
        }
    }
}

}  // namespace library::songs
