/*
 * Reads a link of the older format into the library: the text after the scheme is unescaped, split
 * at "=" and taken in groups of six fields, one song a group. importLegacySongLink turns away
 * overlong, cut or undecodable links and wrong field counts before it touches the library.
 * importGroup then settles a group's title, checks the fields, adds or recognises the song and
 * appends its title to a shared list. That list decides whether a playlist is made and what count
 * is returned; sorting comes last, once the playlist exists.
 */
#include <QStringList>

#include "foundation/localization.h"
#include "library/input_limits.h"
#include "library/library_loader.h"
#include "library/song_index.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_operations.h"
#include "model/field_text.h"

namespace library::song_link {
namespace {

constexpr qsizetype kGroupSize = 6;

// One song of an older link: title, composer, style, key, time signature, plain chart.
struct LegacyGroup {
    QString title;
    QString composer;
    QString style;
    QString key;
    QString timeSignature;
    QString chart;

    // The title is not compared here, nor the time signature: a group differing from a library
    // song in its time signature alone counts as that song.
    bool isSameSong(const model::Song& song) const {
        return song.composer == composer && song.style == style && song.keySignature == key &&
               song.chordProgression == chart;
    }
    // An empty key passes: the load gives such a song "C". Characters first, as for
    // current links.
    std::optional<input::Refusal> refusal(const QString& finalTitle) const {
        // The entries refer to the texts instead of copying them, so the list must not outlive
        // this call. Their order decides which bad field is reported.
        const std::initializer_list<FieldLength> fields = {
            {"title", finalTitle, 1, loader::kMaxTitleLength},
            {"composer", composer, 1, loader::kMaxNameLength},
            {"style", style, 1, loader::kMaxNameLength},
            {"key", key, 0, loader::kMaxKeyLength},
            {"time signature", timeSignature, 1, 5},
            {"chart", chart, 0, input::kMaxChartLength},
        };
        for (const FieldLength& field : fields) {
            if (!model::isFieldText(field.text)) {
                return input::Refusal{input::Refusal::Reason::Character,
                                      QString::fromLatin1(field.field),
                                      model::firstRefusedCharacter(field.text), 0};
            }
        }
        return lengthRefusal(fields);
    }
};

LegacyGroup groupAt(const QStringList& fields, qsizetype song) {
    const qsizetype at = song * kGroupSize;
    return {fields.at(at),     fields.at(at + 1), fields.at(at + 2),
            fields.at(at + 3), fields.at(at + 4), fields.at(at + 5)};
}

bool importGroup(LibraryData& data, const LegacyGroup& group, qint64 secondsSinceReference,
                 QStringList& titles, qsizetype position, input::RefusedRecords* refused) {
    const ResolvedTitle resolved = resolveTitle(
        data, group.title, [&](const model::Song& song) { return group.isSameSong(song); });
    // The limits hold for the resolved title, not the one sent: a title of 80 units that has to
    // become "title 1" grows to 82 and is refused.
    if (const std::optional<input::Refusal> refusal = group.refusal(resolved.title)) {
        if (refused != nullptr) {
            refused->append({0, position, *refusal});
        }
        return false;
    }
    // Only after the checks, so that a refused group neither moves nor untrashes a song.
    applyResolution(data, resolved, secondsSinceReference);
    if (resolved.resolution != TitleResolution::Recognised &&
        !songs::addUserSong(data, resolved.title, group.composer, group.style, group.timeSignature,
                            group.key, group.chart)) {
        return false;
    }
    // A recognised song is listed too, so it takes its place in the playlist and in the count.
    titles.append(resolved.title);
    songs::pushRecent(data.lastImport, resolved.title);
    return true;
}

}  // namespace

ImportResultCount importLegacySongLink(LibraryData& data, const QString& link,
                                       qint64 secondsSinceReference, const ImportProgress& progress,
                                       input::RefusedRecords* refused, PlaylistReading reading) {
    if (link.size() > input::kMaxLinkLength) {
        return 0;
    }
    const std::optional<QString> text = unescapedLinkText(
        link.size() > kLegacyScheme.size() ? QStringView(link).mid(kLegacyScheme.size())
                                           : QStringView());
    if (isCutLegacyLink(link)) {
        if (refused != nullptr) {
            // Position 0 stands for the link as a whole; groups count from 1.
            refused->append({0, 0, input::Refusal{input::Refusal::Reason::Cut, {}, {}, 0}});
        }
        return 0;
    }
    if (!text) {
        return 0;
    }
    const QStringList fields = text->split(u'=');
    // 12 fields are two unnamed songs and 13 are two songs and a name; 5 or 14 fields fit neither
    // form and import nothing.
    if (fields.size() < kGroupSize || fields.size() % kGroupSize > 1) {
        return 0;
    }
    const qsizetype count = fields.size() / kGroupSize;
    const QString status = foundation::tr(QStringLiteral("IMPORTING"));
    QStringList titles;
    for (qsizetype i = 0; i < count; ++i) {
        if (i % 10 == 0 && progress) {
            progress(static_cast<double>(i + 1) / static_cast<double>(count), status);
        }
        importGroup(data, groupAt(fields, i), secondsSinceReference, titles, i + 1, refused);
    }
    songs::finaliseSongsToUntrash(data);
    if (titles.isEmpty()) {
        return 0;
    }
    // A link of whole groups carries no name; its last field is a chart, not a name.
    const bool named = fields.size() % kGroupSize == 1;
    const QString name = importedPlaylistName(named ? fields.last() : QString());
    // A backup page's playlist comes back whatever its size.
    const qsizetype least = reading == PlaylistReading::BackupPlaylist && named ? 1 : 2;
    if (titles.size() >= least && !isBackupName(name)) {
        // The key map stays empty: a group's key went into the song itself.
        addImportedPlaylist(data, freePlaylistName(data, name), titles, {});
    }
    index::sortEverything(data);
    return isBackupName(name) ? kImportWithoutPlaylist
                              : static_cast<ImportResultCount>(titles.size());
}

}  // namespace library::song_link
