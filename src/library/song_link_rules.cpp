/*
 * Turns what a song link brings into entries the library can hold: it checks the text and length
 * of song fields, settles the title an arriving song goes under and gives a sent playlist a usable
 * name. resolveTitle only reads the library; applyResolution carries out its verdict and has to
 * run before a new song is added under the resolved title. freePlaylistName finds a name not yet
 * in use, which addImportedPlaylist needs because it checks nothing itself.
 */
#include <QTextBoundaryFinder>

#include "library/input_limits.h"
#include "library/library_keys.h"
#include "library/library_loader.h"
#include "library/song_link_import.h"
#include "library/song_operations.h"
#include "model/field_text.h"

namespace library::song_link {
namespace {

constexpr qsizetype kMaxPlaylistNameLength = 60;

bool withinLimits(const QString& text, qsizetype low, qsizetype high) {
    return text.size() >= low && text.size() <= high;
}

}  // namespace

// The same song is looked for before the trash is checked, so a trashed copy of it is recognised
// instead of renamed. A different song outside the trash sends the search on to the next number:
// with such songs at "Blue" and "Blue 1", the answer is "Blue 2" as New.
ResolvedTitle resolveTitle(const LibraryData& data, const QString& title,
                           const std::function<bool(const model::Song&)>& isSameSong) {
    QString candidate = title;
    for (int k = 1;; ++k) {
        const auto found = data.songs.constFind(candidate);
        if (found == data.songs.cend()) {
            return {candidate, TitleResolution::New};
        }
        if (isSameSong(*found)) {
            return {candidate, TitleResolution::Recognised};
        }
        if (data.trashed.contains(candidate)) {
            return {candidate, TitleResolution::NewAfterMovingTrashed};
        }
        // The number follows the title as sent, not the last candidate, so "Blue 1" leads to "Blue
        // 2" and not to "Blue 1 2".
        candidate = title + u' ' + QString::number(k);
    }
}

void applyResolution(LibraryData& data, const ResolvedTitle& resolved,
                     qint64 secondsSinceReference) {
    switch (resolved.resolution) {
        case TitleResolution::New:
            break;
        case TitleResolution::Recognised:
            if (data.trashed.contains(resolved.title)) {
                // The index rebuild is left to finaliseSongsToUntrash, so that a batch of songs
                // needs just one.
                songs::addSongToUntrash(data, resolved.title);
            }
            break;
        case TitleResolution::NewAfterMovingTrashed:
            // The trashed song has to give up the title first: addSongToLibrary would overwrite it
            // and list the title a second time.
            songs::renameTrashedSong(data, resolved.title, secondsSinceReference);
            break;
    }
}

std::optional<input::Refusal> lengthRefusal(std::initializer_list<FieldLength> fields) {
    for (const FieldLength& field : fields) {
        if (!withinLimits(field.text, field.low, field.high)) {
            // A length out of range is either below low or above high, so one test picks the
            // reason. With low at 0, as for the composer's last name, it can't be Empty.
            const bool empty = field.text.size() < field.low;
            return input::Refusal{
                empty ? input::Refusal::Reason::Empty : input::Refusal::Reason::TooLong,
                QString::fromLatin1(field.field),
                {},
                field.high};
        }
    }
    return std::nullopt;
}

std::optional<input::Refusal> fieldRefusal(const model::Song& song) {
    if (std::optional<input::Refusal> refused = input::textRefusal(song)) {
        return refused;
    }
    return lengthRefusal({
        {"title", song.title, 1, loader::kMaxTitleLength},
        {"composer", song.composer, 1, loader::kMaxNameLength},
        {"composer last name", song.composerLastName, 0, loader::kMaxNameLength},
        {"style", song.style, 1, loader::kMaxNameLength},
        {"key", song.keySignature, 1, loader::kMaxKeyLength},
    });
}

bool passesFieldLimits(const model::Song& song) {
    return !fieldRefusal(song);
}

QString importedPlaylistName(const QString& sent) {
    // The characters the files cannot store leave the name, which keeps the rest (a line
    // break or a tab becomes a space): a name of such characters alone is no name.
    QString piece;
    if (model::isFieldText(sent)) {
        piece = sent;
    } else {
        // Going by code points keeps the two halves of a surrogate pair together, so the character
        // is judged whole.
        for (const char32_t c : QStringView(sent).toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            if (model::isFieldText(character)) {
                piece += character;
            } else if (c >= U'\t' && c <= U'\r') {
                piece += u' ';
            }
        }
        piece = piece.trimmed();
    }
    if (piece.isEmpty()) {
        return QStringLiteral("Playlist");
    }
    if (piece.size() <= kMaxPlaylistNameLength) {
        return piece;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(kMaxPlaylistNameLength);
    // The cut may not split a visible character, so it moves forward to the end of that character.
    // If an emoji fills units 59 and 60, counted from 0, the name keeps 61 units, one over the
    // limit.
    if (!graphemes.isAtBoundary()) {
        graphemes.toNextBoundary();
    }
    return piece.left(graphemes.position());
}

bool isBackupName(const QString& name) {
    return name.startsWith(QLatin1StringView("BACKUP"));
}

// With "Set" and "Set 1" in use, "Set" becomes "Set 2". The added number isn't held to the length
// limit of importedPlaylistName.
QString freePlaylistName(const LibraryData& data, const QString& name) {
    const QStringList names = songs::playlistNames(data);
    QString candidate = name;
    for (int k = 1; names.contains(candidate); ++k) {
        candidate = name + u' ' + QString::number(k);
    }
    return candidate;
}

// A playlist's name and its titles are matched by position, so both lists grow by one entry
// together. The transpositions are keyed by name instead, and a name already in use would have its
// keys replaced.
void addImportedPlaylist(LibraryData& data, const QString& name, const QStringList& titles,
                         const QVariantMap& keyMap) {
    QStringList names = songs::playlistNames(data);
    names.append(name);
    QVariantList lists = data.playlists.value(keys::kPlaylistsArray).toList();
    lists.append(titles);
    QVariantMap transpositions = data.playlists.value(keys::kPlaylistsTranspositions).toMap();
    transpositions.insert(name, keyMap);
    data.playlists.insert(keys::kPlaylistNames, names);
    data.playlists.insert(keys::kPlaylistsArray, lists);
    data.playlists.insert(keys::kPlaylistsTranspositions, transpositions);
}

}  // namespace library::song_link
