/*
 * Picks the usable settings out of an incoming song and writes them into the library data.
 * notedSettings filters one song, mergeNotedSettings joins what several songs of one title
 * brought, and the apply functions store the result under the final titles. In the settings calls
 * an empty playlist name stands for the main library.
 */
#include "library/import_settings.h"

#include "library/library_keys.h"
#include "library/per_song_settings.h"
#include "model/platform_text.h"

namespace library::song_link {
namespace {

constexpr int kHighestKey = 11;

}  // namespace

NotedSettings notedSettings(const model::Song& song) {
    NotedSettings noted;
    // Keys outside 0..11 would index past the key tables, so a foreign one is dropped.
    // Only a plain decimal: "x" would otherwise read as key 0.
    bool isNumber = false;
    // Kept as a number once parsed: "11" is noted as 11, while "12" and "-1" leave the key unset.
    const int key = song.transposition.toInt(&isNumber);
    if (isNumber && key >= 0 && key <= kHighestKey) {
        noted.key = key;
    }
    if (!song.playerStyle.isEmpty()) {
        noted.player.insert(keys::kPlayerStyle, song.playerStyle);
    }
    // The number is only tested; the song's own text is what gets stored.
    if (model::integerValue(song.playerTempo) >= 1) {
        noted.player.insert(keys::kPlayerTempo, song.playerTempo);
    }
    if (model::integerValue(song.playerChoruses) >= 1) {
        noted.player.insert(keys::kPlayerChoruses, song.playerChoruses);
    }
    return noted;
}

// An unset key in `later` leaves the earlier one, and player values are replaced one by one: key 3
// with tempo 100, then tempo 120 alone, gives key 3 with tempo 120.
void mergeNotedSettings(NotedSettings& into, const NotedSettings& later) {
    if (later.key) {
        into.key = later.key;
    }
    into.player.insert(later.player);
}

void applyOneSongSettings(LibraryData& data, const QString& title, const NotedSettings& noted) {
    if (noted.key) {
        settings::setTransposition(data, title, {}, *noted.key, settings::kNoKey);
    }
    for (auto it = noted.player.cbegin(); it != noted.player.cend(); ++it) {
        settings::setPlayerSetting(data, it.key(), it.value(), title, {});
    }
}

void applyPlaylistSettings(LibraryData& data, const QStringList& titles,
                           const QHash<QString, NotedSettings>& noted, const QString& playlist,
                           const std::function<void(qsizetype)>& tick) {
    for (qsizetype m = 1; m <= titles.size(); ++m) {
        if (tick) {
            tick(m);
        }
        const QString& title = titles.at(m - 1);
        // A title with nothing noted yields empty settings, so it is passed over.
        const NotedSettings settingsOfTitle = noted.value(title);
        if (settingsOfTitle.key && !settings::transposition(data, title, {})) {
            settings::setTransposition(data, title, {}, *settingsOfTitle.key, settings::kNoKey);
        }
        for (auto it = settingsOfTitle.player.cbegin(); it != settingsOfTitle.player.cend(); ++it) {
            if (!settings::playerSetting(data, it.key(), title, {})) {
                settings::setPlayerSetting(data, it.key(), it.value(), title, {});
            }
            // Written even where the main library kept its own value: with tempo 100 there and 120
            // noted, the main library stays at 100 and the playlist gets 120. Without the check
            // for an empty name, this call would overwrite the 100.
            if (!playlist.isEmpty()) {
                settings::setPlayerSetting(data, it.key(), it.value(), title, playlist);
            }
        }
    }
}

// `playlist` must not be empty here: there is no check, and the values would land in the main
// library.
void applyPlaylistOnlySettings(LibraryData& data, const QStringList& titles,
                               const QHash<QString, NotedSettings>& noted,
                               const QString& playlist) {
    for (const QString& title : titles) {
        const NotedSettings settingsOfTitle = noted.value(title);
        for (auto it = settingsOfTitle.player.cbegin(); it != settingsOfTitle.player.cend(); ++it) {
            settings::setPlayerSetting(data, it.key(), it.value(), title, playlist);
        }
    }
}

QVariantMap keyMapOf(const QStringList& titles, const QHash<QString, NotedSettings>& noted) {
    QVariantMap keyMap;
    for (const QString& title : titles) {
        const std::optional<int> key = noted.value(title).key;
        // Tests whether a key is noted, not its value: key 0 is a real key and enters the map as
        // "0".
        if (key) {
            keyMap.insert(title, QString::number(*key));
        }
    }
    return keyMap;
}

}  // namespace library::song_link
