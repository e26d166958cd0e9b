#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "foundation/result.h"
#include "foundation/settings_defaults.h"
#include "model/song.h"

namespace foundation {
class Defaults;
}
namespace library {
class SongBook;
}

// What a backup page carries besides its song links: the program's and the player's
// settings, every song's own settings (its key, player settings and chosen diagrams in
// the main library and in each playlist) and the playlists as they are, empty and
// one-song ones included. They travel as one JSON block in the page, which the link
// import passes over, so the page stays a song-link page for every reader.
namespace ui::more {

// A settings key a backup carries, with the type its readers expect.
struct BackedUpSetting {
    QString key;
    foundation::SettingType type = foundation::SettingType::Bool;
};

// The settings table's keys, but the start-up's bookkeeping ("VERSION",
// "FIRST_RUN_V5_IOS"), then `instrumentKeys` (numbers) and `embellishmentKeys` (texts).
QList<BackedUpSetting> backedUpSettings(const QStringList& instrumentKeys,
                                        const QStringList& embellishmentKeys);

// One song's settings in one place (the main library or a playlist).
struct PlaceSettings {
    std::optional<int> key;          // the chosen key, 0..11
    bool keyUnreadable = false;      // the block's key was not one: the link's stays
    QHash<QString, QString> player;  // player-setting key -> text
};

struct SongSettings {
    PlaceSettings main;
    QHash<QString, PlaceSettings> playlists;            // by playlist name
    QHash<QString, QHash<QString, int>> chordDiagrams;  // diagram type -> chord -> variant
};

struct BackupContent {
    // Key -> value; an invalid value: the key had no value and is removed.
    QVariantMap settings;
    QHash<QString, SongSettings> songs;  // by title
    QList<std::pair<QString, QStringList>> playlists;
};

// What `book` and `defaults` hold now of `keys`, for the songs of the main list.
BackupContent currentBackupContent(::library::SongBook& book, const foundation::Defaults& defaults,
                                   const QList<BackedUpSetting>& keys);

// `page` with the block of `content` put before its "</body>".
QString pageWithBackupContent(const QString& page, const BackupContent& content);

// The block of a backup page: none for a page without one (a backup of an older
// program). "RESTORE_FAILED" for a block that is not ours; values of the wrong type and
// keys not in `keys` are left out.
foundation::Result<std::optional<BackupContent>> backupContentOfPage(
    const QByteArray& page, const QList<BackedUpSetting>& keys);

// Puts the library's part back after the page's links were imported: the playlists
// that are missing (a name the link lost its "=" of is given back) and each song's
// settings for the titles whose song in `book` is the one in `pageSongs`. Does not save;
// runs inside the restore's one change (SongBook::changeAtOnce).
void applyBackupToLibrary(const BackupContent& content,
                          const QHash<QString, model::Song>& pageSongs,
                          const QStringList& playlistsBefore, ::library::SongBook& book);
// Puts the program's settings back. Does not synchronise.
void applyBackupSettings(const BackupContent& content, foundation::Defaults& defaults);

}  // namespace ui::more
