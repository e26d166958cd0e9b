#include "library/song_link_import.h"

#include <QHash>
#include <QStringList>

#include <optional>

#include "foundation/localization.h"
#include "library/library_keys.h"
#include "library/per_song_settings.h"
#include "library/song_index.h"
#include "library/song_link.h"
#include "library/song_operations.h"
#include "model/platform_text.h"

namespace library::song_link {
namespace {

constexpr int kHighestKey = 11;

// The settings a link's records carry, by final title.
struct NotedSettings {
    std::optional<int> key;
    QHash<QString, QString> player;  // setting key -> value
};

// One import's working state.
struct LinkImport {
    LibraryData& data;
    qint64 secondsSinceReference;
    const ImportProgress& progress;
    QString status;
    qsizetype step = 5;
    QStringList titles;
    QHash<QString, NotedSettings> noted;

    void report(double value) const {
        if (progress) {
            progress(value, status);
        }
    }
};

void note(NotedSettings& noted, const model::Song& song) {
    // Keys outside 0..11 would index past the key tables, so a foreign one is dropped.
    // Only a plain decimal: "x" would otherwise read as key 0.
    bool isNumber = false;
    const int key = song.transposition.toInt(&isNumber);
    if (isNumber && key >= 0 && key <= kHighestKey) {
        noted.key = key;
    }
    if (!song.playerStyle.isEmpty()) {
        noted.player.insert(keys::kPlayerStyle, song.playerStyle);
    }
    if (model::integerValue(song.playerTempo) >= 1) {
        noted.player.insert(keys::kPlayerTempo, song.playerTempo);
    }
    if (model::integerValue(song.playerChoruses) >= 1) {
        noted.player.insert(keys::kPlayerChoruses, song.playerChoruses);
    }
}

void importRecord(LinkImport& run, const QString& piece) {
    std::optional<model::Song> song = songFromSongString(piece);
    if (!song) {
        return;
    }
    // Compared under the candidate title, so a numbered copy is recognised as itself.
    const ResolvedTitle resolved =
        resolveTitle(run.data, song->title, [&](const model::Song& other) {
            model::Song probe = *song;
            probe.title = other.title;
            return other.isEqualToSong(probe);
        });
    song->title = resolved.title;
    // Checked before the title is claimed, so a refused song changes nothing.
    if (!passesFieldLimits(*song)) {
        return;
    }
    applyResolution(run.data, resolved, run.secondsSinceReference);
    if (resolved.resolution != TitleResolution::Recognised) {
        songs::addSongToLibrary(run.data, model::Song::copiedFrom(*song));
    }
    note(run.noted[song->title], *song);
    run.titles.append(song->title);
    songs::pushRecent(run.data.lastImport, song->title);
}

void applyOneSongSettings(LibraryData& data, const QString& title, const NotedSettings& noted) {
    if (noted.key) {
        settings::setTransposition(data, title, {}, *noted.key, settings::kNoKey);
    }
    for (auto it = noted.player.cbegin(); it != noted.player.cend(); ++it) {
        settings::setPlayerSetting(data, it.key(), it.value(), title, {});
    }
}

// Main-library settings only where the song has none yet; the playlist takes the link's.
void applyPlaylistSettings(LinkImport& run, const QString& playlist) {
    const auto count = static_cast<double>(run.titles.size());
    for (qsizetype m = 1; m <= run.titles.size(); ++m) {
        if (m % run.step == 0) {
            run.report(0.5 + static_cast<double>(m) / count * 0.5);
        }
        const QString& title = run.titles.at(m - 1);
        const NotedSettings noted = run.noted.value(title);
        if (noted.key && !settings::transposition(run.data, title, {})) {
            settings::setTransposition(run.data, title, {}, *noted.key, settings::kNoKey);
        }
        for (auto it = noted.player.cbegin(); it != noted.player.cend(); ++it) {
            if (!settings::playerSetting(run.data, it.key(), title, {})) {
                settings::setPlayerSetting(run.data, it.key(), it.value(), title, {});
            }
            if (!playlist.isEmpty()) {
                settings::setPlayerSetting(run.data, it.key(), it.value(), title, playlist);
            }
        }
    }
}

QVariantMap keyMapOf(const QStringList& titles, const QHash<QString, NotedSettings>& noted) {
    QVariantMap keyMap;
    for (const QString& title : titles) {
        const std::optional<int> key = noted.value(title).key;
        if (key) {
            keyMap.insert(title, QString::number(*key));
        }
    }
    return keyMap;
}

ImportResultCount finish(LinkImport& run, const QString& name, bool sort) {
    if (run.titles.isEmpty()) {
        return 0;
    }
    ImportResultCount result = 1;
    if (run.titles.size() == 1) {
        applyOneSongSettings(run.data, run.titles.first(), run.noted.value(run.titles.first()));
    } else {
        QString playlist;
        if (!isBackupName(name)) {
            playlist = freePlaylistName(run.data, name);
            addImportedPlaylist(run.data, playlist, run.titles, keyMapOf(run.titles, run.noted));
        }
        applyPlaylistSettings(run, playlist);
        result = playlist.isEmpty() ? kImportWithoutPlaylist
                                    : static_cast<ImportResultCount>(run.titles.size());
    }
    if (sort) {
        index::sortEverything(run.data);
    }
    return result;
}

}  // namespace

ImportResultCount importSongLink(LibraryData& data, const QString& link, bool sort,
                                 qint64 secondsSinceReference, const ImportProgress& progress) {
    const std::optional<QString> text = unescapedLinkText(
        link.size() > kScheme.size() ? QStringView(link).mid(kScheme.size()) : QStringView());
    if (!text) {
        return 0;
    }
    const QStringList pieces = text->split(kClosingToken);
    const qsizetype count = pieces.size();
    const QString name = importedPlaylistName(pieces.last());
    LinkImport run{data, secondsSinceReference, progress, {}, count <= 200 ? 5 : count / 100, {},
                   {}};
    run.status = isBackupName(name) ? foundation::tr(QStringLiteral("IMPORTING")) : name;
    for (qsizetype n = 1; n <= count; ++n) {
        if (n % run.step == 0) {
            run.report(static_cast<double>(n) / static_cast<double>(count) * 0.5);
        }
        importRecord(run, pieces.at(n - 1));
    }
    songs::finaliseSongsToUntrash(data);
    return finish(run, name, sort);
}

}  // namespace library::song_link
