#include "library/song_link_import.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>

#include "foundation/localization.h"
#include "library/import_settings.h"
#include "library/input_limits.h"
#include "library/song_index.h"
#include "library/song_link.h"
#include "library/song_operations.h"

namespace library::song_link {
namespace {

// One import's working state.
struct LinkImport {
    LibraryData& data;
    qint64 secondsSinceReference;
    const ImportProgress& progress;
    QString status;
    qsizetype step = 5;
    QStringList titles;
    QHash<QString, NotedSettings> noted;
    input::RefusedRecords* refused = nullptr;

    void report(double value) const {
        if (progress) {
            progress(value, status);
        }
    }
};

void importRecord(LinkImport& run, const QString& piece, qsizetype position) {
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
    if (const std::optional<input::Refusal> refusal = fieldRefusal(*song)) {
        if (run.refused != nullptr) {
            run.refused->append({0, position, *refusal});
        }
        return;
    }
    applyResolution(run.data, resolved, run.secondsSinceReference);
    if (resolved.resolution != TitleResolution::Recognised) {
        songs::addSongToLibrary(run.data, model::Song::copiedFrom(*song));
    }
    mergeNotedSettings(run.noted[song->title], notedSettings(*song));
    run.titles.append(song->title);
    songs::pushRecent(run.data.lastImport, song->title);
}

// A playlist of a backup page, made as it was: of one song, or of none when the link
// says so (its records empty); its settings stay in it.
ImportResultCount finishBackupPlaylist(LinkImport& run, const QString& name, bool empty,
                                       bool sort) {
    if (run.titles.isEmpty() && !empty) {
        return 0;
    }
    const QString playlist = freePlaylistName(run.data, name);
    addImportedPlaylist(run.data, playlist, run.titles, keyMapOf(run.titles, run.noted));
    applyPlaylistOnlySettings(run.data, run.titles, run.noted, playlist);
    if (sort) {
        index::sortEverything(run.data);
    }
    return static_cast<ImportResultCount>(run.titles.size());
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
        const auto count = static_cast<double>(run.titles.size());
        applyPlaylistSettings(run.data, run.titles, run.noted, playlist, [&](qsizetype m) {
            if (m % run.step == 0) {
                run.report(0.5 + static_cast<double>(m) / count * 0.5);
            }
        });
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
                                 qint64 secondsSinceReference, const ImportProgress& progress,
                                 bool rebuild, input::RefusedRecords* refused,
                                 PlaylistReading reading) {
    if (link.size() > input::kMaxLinkLength) {
        return 0;
    }
    const std::optional<QString> text = unescapedLinkText(
        link.size() > kScheme.size() ? QStringView(link).mid(kScheme.size()) : QStringView());
    // A link cut short would bring in a cut song, or a playlist named after one: none
    // of its songs comes in, and the caller hears why.
    if (isCutCurrentLink(link)) {
        if (refused != nullptr) {
            refused->append({0, 0, input::Refusal{input::Refusal::Reason::Cut, {}, {}, 0}});
        }
        return 0;
    }
    if (!text) {
        return 0;
    }
    const QStringList pieces = text->split(kClosingToken);
    const qsizetype count = pieces.size();
    const QString name = importedPlaylistName(pieces.last());
    LinkImport run{
        data, secondsSinceReference, progress, {}, count <= 200 ? 5 : count / 100, {}, {}, refused};
    run.status = isBackupName(name) ? foundation::tr(QStringLiteral("IMPORTING")) : name;
    for (qsizetype n = 1; n <= count; ++n) {
        if (n % run.step == 0) {
            run.report(static_cast<double>(n) / static_cast<double>(count) * 0.5);
        }
        importRecord(run, pieces.at(n - 1), n);
    }
    if (rebuild) {
        songs::finaliseSongsToUntrash(data);
    }
    // A link with a closing token names its playlist.
    if (reading == PlaylistReading::BackupPlaylist && count >= 2 && !isBackupName(name)) {
        return finishBackupPlaylist(run, name, count == 2 && pieces.first().isEmpty(), sort);
    }
    return finish(run, name, sort);
}

std::optional<QString> trailingPlaylistName(const QString& link) {
    // A name never holds "=" (the writers remove it), so the last "=", escaped or not,
    // ends what comes before the name: a record, or an older link's last field.
    const qsizetype escaped = link.lastIndexOf(QLatin1StringView("%3D"), -1, Qt::CaseInsensitive);
    const qsizetype plain = link.lastIndexOf(u'=');
    const qsizetype end = std::max(escaped < 0 ? -1 : escaped + 3, plain < 0 ? -1 : plain + 1);
    const qsizetype scheme = link.startsWith(kLegacyScheme) ? kLegacyScheme.size() : kScheme.size();
    if (end < scheme) {
        return std::nullopt;
    }
    const std::optional<QString> tail = unescapedLinkText(QStringView(link).mid(end));
    if (!tail) {
        return std::nullopt;
    }
    return importedPlaylistName(*tail);
}

}  // namespace library::song_link
