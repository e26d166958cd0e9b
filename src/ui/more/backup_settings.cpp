/*
 * Carries the settings and each song's own data through a backup page as one JSON block, and puts
 * them back. On the way out the list of keys is built, the library and the stored settings are
 * read into a BackupContent, and that is written into the page. On the way back the block is
 * parsed into a BackupContent without touching library or settings, which two separate steps then
 * apply. Throughout, a null setting means "had no stored value" and is removed on restore, while a
 * setting that is missing or unreadable is left as it stands.
 */
#include "ui/more/backup_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <cmath>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "library/per_song_settings.h"
#include "library/song_book.h"
#include "model/text_helpers.h"

namespace ui::more {
namespace {

using foundation::SettingType;

// The element the block travels in: data for this program, never run by a browser.
constexpr QLatin1StringView kBlockStart{"<script type=\"application/json\" id=\"zorvi-backup\">"};
constexpr QLatin1StringView kBlockEnd{"</script>"};
constexpr QLatin1StringView kFormatKey{"zorviBackup"};
// The reader refuses a block with another number, so a layout that older readers would misread
// needs a new one.
constexpr int kFormat = 1;
// Longer texts are no setting of ours.
constexpr qsizetype kMaxSettingText = 4096;
// A whole number a JSON reader keeps exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;

// The failures of reading a block share one key; only the detail tells them apart.
foundation::Error notOurs(const QString& why) {
    return foundation::makeError(QStringLiteral("RESTORE_FAILED"), why);
}

// The declared type decides the JSON form, not the type the value happens to be stored with, so
// that settingOfJson, which checks against the same type, accepts it again.
QJsonValue jsonOfSetting(const QVariant& stored, SettingType type) {
    using foundation::Defaults;
    switch (type) {
        case SettingType::Bool:
            return Defaults::boolValue(stored);
        case SettingType::Integer:
            return static_cast<double>(Defaults::integerValue(stored));
        case SettingType::Float:
            return Defaults::doubleValue(stored);
        // A Number may be either kind: a stored double 2.5 is written as 2.5, and anything not
        // floating point goes through the integer reading.
        case SettingType::Number:
            return stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float
                       ? QJsonValue(Defaults::doubleValue(stored))
                       : QJsonValue(static_cast<double>(Defaults::integerValue(stored)));
        case SettingType::String:
            return Defaults::stringValue(stored);
    }
    return QJsonValue::Null;
}

// Guards the casts to qint64: 7.0 passes, 7.5 fails because trunc gives 7, and infinities and NaN
// fail first. The size limit keeps the cast in range and exact.
bool isWhole(double value) {
    return std::isfinite(value) && std::trunc(value) == value &&
           std::fabs(value) <= kMaxExactInteger;
}

// The value to store for a backed-up setting; none when the value has the wrong type (a
// number outside its range is left to its reader, which clamps it).
std::optional<QVariant> settingOfJson(const QJsonValue& value, const BackedUpSetting& setting) {
    // An invalid QVariant is an answer of its own, "remove the stored value", and differs from
    // nullopt, which means "not usable, leave the setting alone".
    if (value.isNull()) {
        return QVariant();
    }
    switch (setting.type) {
        case SettingType::Bool:
            // No conversion between types: a 1 in the page is not taken for true.
            return value.isBool() ? std::optional<QVariant>(value.toBool()) : std::nullopt;
        case SettingType::Integer:
            if (value.isDouble() && isWhole(value.toDouble())) {
                return QVariant(static_cast<qint64>(value.toDouble()));
            }
            return std::nullopt;
        case SettingType::Float:
            if (value.isDouble() && std::isfinite(value.toDouble())) {
                return QVariant(value.toDouble());
            }
            return std::nullopt;
        case SettingType::Number:
            if (!value.isDouble() || !std::isfinite(value.toDouble())) {
                return std::nullopt;
            }
            // The kind of number is judged anew from the value, so a double stored as 3.0 comes
            // back as the integer 3, and 2.5 stays a double.
            return isWhole(value.toDouble()) ? QVariant(static_cast<qint64>(value.toDouble()))
                                             : QVariant(value.toDouble());
        case SettingType::String:
            if (value.isString() && value.toString().size() <= kMaxSettingText) {
                return QVariant(value.toString());
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// What the place does not have is left out rather than written as null. That matters for the key:
// placeOfJson takes a missing key as "none", but a null one as unreadable.
QJsonObject jsonOfPlace(const PlaceSettings& place) {
    QJsonObject object;
    if (place.key) {
        object.insert(QStringLiteral("key"), *place.key);
    }
    QJsonObject player;
    for (auto it = place.player.cbegin(); it != place.player.cend(); ++it) {
        player.insert(it.key(), it.value());
    }
    if (!player.isEmpty()) {
        object.insert(QStringLiteral("player"), player);
    }
    return object;
}

PlaceSettings placeOfJson(const QJsonObject& object) {
    PlaceSettings place;
    const QJsonValue key = object.value(QStringLiteral("key"));
    // The key has three outcomes. A whole number from 0 to 11 is taken, a missing entry means no
    // key, and anything else, such as 12, 2.5 or null, is marked unreadable so that putPlaceBack
    // does not clear the song's key on the strength of it.
    if (key.isDouble() && isWhole(key.toDouble()) && key.toDouble() >= 0 && key.toDouble() <= 11) {
        place.key = key.toInt();
    } else if (!key.isUndefined()) {
        place.keyUnreadable = true;
    }
    const QJsonObject player = object.value(QStringLiteral("player")).toObject();
    // Only the known player settings are looked up, so other entries in the page are ignored.
    // Empty and overlong texts count as not set.
    for (const QString& settingKey : ::library::settings::playerSettingKeys()) {
        const QJsonValue value = player.value(settingKey);
        if (value.isString() && !value.toString().isEmpty() &&
            value.toString().size() <= kMaxSettingText) {
            place.player.insert(settingKey, value.toString());
        }
    }
    return place;
}

// An empty playlist name stands for the song's place in the main library. Empty player settings
// are left out here as they are when a place is read back, so both sides agree on what "not set"
// is.
PlaceSettings currentPlace(::library::SongBook& book, const QString& title,
                           const QString& playlist) {
    PlaceSettings place;
    place.key = book.transposition(title, playlist);
    for (const QString& settingKey : ::library::settings::playerSettingKeys()) {
        const std::optional<QString> value = book.playerSetting(settingKey, title, playlist);
        if (value && !value->isEmpty()) {
            place.player.insert(settingKey, *value);
        }
    }
    return place;
}

// The place's settings replace what the song has there.
void putPlaceBack(::library::SongBook& book, const QString& title, const QString& playlist,
                  const PlaceSettings& place) {
    namespace settings = ::library::settings;
    if (place.keyUnreadable) {
        // left as the link gave it
    } else if (place.key) {
        book.setTransposition(title, playlist, *place.key, settings::kNoKey);
    } else {
        // A place backed up without a key writes kNoKey, replacing a key set since the backup.
        book.setTransposition(title, playlist, settings::kNoKey, settings::kNoKey);
    }
    // Runs over all known settings, not just those in the backup: one the backup lacks is passed
    // as nullopt, so a value set since does not remain.
    for (const QString& settingKey : settings::playerSettingKeys()) {
        const auto value = place.player.constFind(settingKey);
        book.setPlayerSetting(
            settingKey,
            value != place.player.cend() ? std::optional<QString>(*value) : std::nullopt, title,
            playlist);
    }
}

QString escapedForScript(const QByteArray& json) {
    // "<", ">" and "&" stand only inside JSON texts, where their escapes mean the same:
    // the block can then never close its element early.
    QString text = QString::fromUtf8(json);
    text.replace(u'<', QLatin1StringView("\\u003c"));
    text.replace(u'>', QLatin1StringView("\\u003e"));
    text.replace(u'&', QLatin1StringView("\\u0026"));
    return text;
}

}  // namespace

QList<BackedUpSetting> backedUpSettings(const QStringList& instrumentKeys,
                                        const QStringList& embellishmentKeys) {
    namespace keys = foundation::settings;
    // These two keys describe this installation's own state. Both writing and reading go by this
    // list, so a restore neither overwrites nor removes them.
    const QStringList bookkeeping{keys::kVersion.name(), keys::kFirstRunV5Ios.name()};
    QList<BackedUpSetting> list;
    for (const foundation::SettingsRow& row : foundation::SettingsDefaults::rows()) {
        if (row.scope != foundation::SettingScope::Key || bookkeeping.contains(row.key)) {
            continue;
        }
        list << BackedUpSetting{row.key, row.type};
    }
    // The style keys come from the caller and are typed by their group; the type given here rules
    // the conversion in both directions.
    for (const QString& key : instrumentKeys) {
        list << BackedUpSetting{key, SettingType::Number};
    }
    for (const QString& key : embellishmentKeys) {
        list << BackedUpSetting{key, SettingType::String};
    }
    return list;
}

BackupContent currentBackupContent(::library::SongBook& book, const foundation::Defaults& defaults,
                                   const QList<BackedUpSetting>& keys) {
    BackupContent content;
    const QVariantMap stored = defaults.storedValues();
    // Each key gets an entry even when nothing is stored for it. The invalid value becomes null in
    // the page, which tells a later restore that the setting was unset, not that the backup did
    // not know it.
    for (const BackedUpSetting& setting : keys) {
        const auto value = stored.constFind(setting.key);
        content.settings.insert(setting.key, value != stored.cend()
                                                 ? jsonOfSetting(*value, setting.type).toVariant()
                                                 : QVariant());
    }
    // Gathered before the songs, because the loop below asks these lists which playlists hold a
    // title.
    for (const QString& name : book.playlistNames()) {
        content.playlists.append({name, book.playlist(name).value_or(QStringList{})});
    }
    const ::library::LibraryData data = book.snapshot();
    // Only titles in the main library get an entry; one that stands merely in a playlist's list
    // has no settings in the backup.
    for (const QString& title : data.mainLibrary) {
        SongSettings song;
        song.main = currentPlace(book, title, {});
        for (const auto& [name, titles] : content.playlists) {
            if (titles.contains(title)) {
                song.playlists.insert(name, currentPlace(book, title, name));
            }
        }
        for (const QString& type : ::library::settings::diagramTypes()) {
            // The snapshot supplies the names of the chords, the book the variant in force for
            // each. A missing type or title gives an empty map and so no chords.
            const QVariantMap chords = data.chordDiagrams.value(type).toMap().value(title).toMap();
            for (auto chord = chords.cbegin(); chord != chords.cend(); ++chord) {
                if (const auto variant = book.chordDiagram(type, chord.key(), title)) {
                    song.chordDiagrams[type].insert(chord.key(), *variant);
                }
            }
        }
        content.songs.insert(title, song);
    }
    return content;
}

QString pageWithBackupContent(const QString& page, const BackupContent& content) {
    QJsonObject settings;
    for (auto it = content.settings.cbegin(); it != content.settings.cend(); ++it) {
        settings.insert(it.key(), it.value().isValid() ? QJsonValue::fromVariant(it.value())
                                                       : QJsonValue(QJsonValue::Null));
    }
    QJsonObject songs;
    for (auto it = content.songs.cbegin(); it != content.songs.cend(); ++it) {
        QJsonObject song;
        const QJsonObject main = jsonOfPlace(it->main);
        if (!main.isEmpty()) {
            song.insert(QStringLiteral("main"), main);
        }
        QJsonObject playlists;
        for (auto place = it->playlists.cbegin(); place != it->playlists.cend(); ++place) {
            const QJsonObject object = jsonOfPlace(place.value());
            if (!object.isEmpty()) {
                playlists.insert(place.key(), object);
            }
        }
        if (!playlists.isEmpty()) {
            song.insert(QStringLiteral("playlists"), playlists);
        }
        QJsonObject diagrams;
        for (auto type = it->chordDiagrams.cbegin(); type != it->chordDiagrams.cend(); ++type) {
            QJsonObject chords;
            for (auto chord = type->cbegin(); chord != type->cend(); ++chord) {
                chords.insert(chord.key(), chord.value());
            }
            diagrams.insert(type.key(), chords);
        }
        if (!diagrams.isEmpty()) {
            song.insert(QStringLiteral("diagrams"), diagrams);
        }
        // A song with no settings is still written, as an empty object. Its presence makes a
        // restore clear the settings the song has gained since; without an entry the song would be
        // passed over.
        songs.insert(it.key(), song);
    }
    // An array, not an object keyed by name: QJsonObject sorts its keys, and the order of the
    // playlists is needed to put them back in place.
    QJsonArray playlists;
    for (const auto& [name, titles] : content.playlists) {
        playlists.append(
            QJsonObject{{QStringLiteral("name"), name},
                        {QStringLiteral("titles"), QJsonArray::fromStringList(titles)}});
    }
    const QJsonObject root{{kFormatKey, kFormat},
                           {QStringLiteral("settings"), settings},
                           {QStringLiteral("songs"), songs},
                           {QStringLiteral("playlists"), playlists}};
    const QString block = kBlockStart +
                          escapedForScript(QJsonDocument(root).toJson(QJsonDocument::Compact)) +
                          kBlockEnd + u'\n';
    QString result = page;
    // The last closing body tag is taken, since the page's content could hold the same text
    // earlier. A page without one gets the block at its end.
    const qsizetype end = result.lastIndexOf(QLatin1StringView("</body>"));
    result.insert(end < 0 ? result.size() : end, block);
    return result;
}

// Three outcomes: a page without a block succeeds with an empty optional, a block that is cut off
// or unreadable is an error, and otherwise the content is returned. Single bad values do not fail
// the whole; they are dropped one by one.
foundation::Result<std::optional<BackupContent>> backupContentOfPage(
    const QByteArray& page, const QList<BackedUpSetting>& keys) {
    const QByteArray start = QByteArray(kBlockStart.data(), kBlockStart.size());
    const qsizetype begin = page.indexOf(start);
    if (begin < 0) {
        return std::optional<BackupContent>();
    }
    const qsizetype from = begin + start.size();
    // The first end tag after the start is the block's own, because the writer leaves no "<"
    // inside the JSON.
    const qsizetype end = page.indexOf(QByteArray(kBlockEnd.data(), kBlockEnd.size()), from);
    if (end < 0) {
        return notOurs(QStringLiteral("the settings of the backup are cut off"));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(page.mid(from, end - from), &error);
    // toInt() gives 0 for a missing or non-numeric format, so such a block is refused like one
    // with another number.
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        document.object().value(kFormatKey).toInt() != kFormat) {
        return notOurs(QStringLiteral("the settings of the backup cannot be read"));
    }
    const QJsonObject root = document.object();
    BackupContent content;
    const QJsonObject settings = root.value(QStringLiteral("settings")).toObject();
    // Goes through the known keys rather than the page's, so a page cannot bring in a setting
    // outside the list.
    for (const BackedUpSetting& setting : keys) {
        if (!settings.contains(setting.key)) {
            continue;  // a backup made before the key existed
        }
        // A value of the wrong type is left out, which keeps the present setting; a null passes as
        // an invalid QVariant and will remove it.
        if (const std::optional<QVariant> value =
                settingOfJson(settings.value(setting.key), setting)) {
            content.settings.insert(setting.key, *value);
        }
    }
    const QJsonObject songs = root.value(QStringLiteral("songs")).toObject();
    for (auto it = songs.constBegin(); it != songs.constEnd(); ++it) {
        const QJsonObject object = it.value().toObject();
        SongSettings song;
        song.main = placeOfJson(object.value(QStringLiteral("main")).toObject());
        const QJsonObject playlists = object.value(QStringLiteral("playlists")).toObject();
        for (auto place = playlists.constBegin(); place != playlists.constEnd(); ++place) {
            song.playlists.insert(place.key(), placeOfJson(place.value().toObject()));
        }
        const QJsonObject diagrams = object.value(QStringLiteral("diagrams")).toObject();
        for (const QString& type : ::library::settings::diagramTypes()) {
            const QJsonObject chords = diagrams.value(type).toObject();
            for (auto chord = chords.constBegin(); chord != chords.constEnd(); ++chord) {
                // The default of -1 makes a missing or non-numeric variant fail the range check,
                // just as 2.5 fails isWhole. The cast to int is then within 0 to 1000.
                const double variant = chord.value().toDouble(-1);
                if (isWhole(variant) && variant >= 0 && variant <= 1000) {
                    song.chordDiagrams[type].insert(chord.key(), static_cast<int>(variant));
                }
            }
        }
        content.songs.insert(it.key(), song);
    }
    for (const QJsonValue& value : root.value(QStringLiteral("playlists")).toArray()) {
        const QJsonObject playlist = value.toObject();
        const QString name = playlist.value(QStringLiteral("name")).toString();
        // Without a name there is nothing to find or create the playlist by; a title that is not
        // text is dropped below while the others keep their order.
        if (name.isEmpty()) {
            continue;
        }
        QStringList titles;
        for (const QJsonValue& title : playlist.value(QStringLiteral("titles")).toArray()) {
            if (title.isString()) {
                titles << title.toString();
            }
        }
        content.playlists.append({name, titles});
    }
    return std::optional<BackupContent>(std::move(content));
}

// Adds no songs itself: those of the page must already be in the book. playlistsBefore holds the
// names that were there beforehand, which is how a playlist the import made is told from one the
// user already had.
void applyBackupToLibrary(const BackupContent& content,
                          const QHash<QString, model::Song>& pageSongs,
                          const QStringList& playlistsBefore, ::library::SongBook& book) {
    // The songs whose settings come back: those the library now holds as the backup has them.
    QSet<QString> restoredSongs;
    for (auto it = content.songs.cbegin(); it != content.songs.cend(); ++it) {
        const auto page = pageSongs.constFind(it.key());
        const std::optional<model::Song> song = book.song(it.key());
        // The title alone is not enough. When the library's song of that title differs from the
        // page's, the backed-up settings belong to another version and the library's song keeps
        // its own.
        if (page != pageSongs.cend() && song && song->isEqualToSong(*page)) {
            restoredSongs.insert(it.key());
        }
    }

    // The playlists: a link makes none of one song or of none, and drops a name's "=".
    QStringList made;
    QStringList restoredPlaylists;
    for (const auto& [name, titles] : content.playlists) {
        const QString cleaned = model::cleanedStringForURL(name);
        // A playlist of that name with the same titles counts as restored. One with other titles
        // is left untouched, and so are the settings of the songs in it.
        if (const std::optional<QStringList> existing = book.playlist(name)) {
            if (*existing == titles) {
                restoredPlaylists << name;
                if (!playlistsBefore.contains(name)) {
                    made << name;
                }
            }
            continue;
        }
        // The import may have made the list under its cleaned name: "A=B" arrives as "AB" and is
        // renamed here. It must be new and hold exactly the backup's titles, so a list "AB" the
        // user already had is not taken over; "A=B" is then created beside it.
        if (cleaned != name && !playlistsBefore.contains(cleaned) &&
            book.playlist(cleaned) == std::optional<QStringList>(titles) &&
            book.renamePlaylist(cleaned, name)) {
            restoredPlaylists << name;
            made << name;
            continue;
        }
        if (!book.createPlaylist(name)) {
            continue;
        }
        // Titles the library lacks are skipped. If one of three is missing, the new list has two
        // and differs from the backup's, so it does not count as restored and its songs' settings
        // there are not put back; it still takes its place in the order.
        for (const QString& title : titles) {
            if (book.containsSong(title)) {
                (void)book.addSongToPlaylist(name, title);
            }
        }
        if (book.playlist(name) == std::optional<QStringList>(titles)) {
            restoredPlaylists << name;
        }
        made << name;
    }
    // The playlists made here follow the others, in the backup's order.
    for (const QString& name : made) {
        // Looked up afresh each time, as every move shifts the positions. Moving each list to the
        // end in turn gives the backup's order: from X, B, A with A and B made, A stays last, then
        // B goes behind it, giving X, A, B.
        const qsizetype at = book.playlistNames().indexOf(name);
        if (at >= 0) {
            (void)book.movePlaylist(at, book.playlistNames().size() - 1);
        }
    }

    // Comes after the playlists, because a song's settings within a playlist need that playlist
    // under its final name. The set has no fixed order, which does no harm as each title is
    // handled on its own.
    for (const QString& title : restoredSongs) {
        const SongSettings& song = content.songs.value(title);
        putPlaceBack(book, title, {}, song.main);
        for (const auto& [name, titles] : content.playlists) {
            if (restoredPlaylists.contains(name) && titles.contains(title)) {
                // A playlist the backup holds no settings for yields an empty place, which clears
                // the song's key and player settings there.
                putPlaceBack(book, title, name, song.playlists.value(name));
            }
        }
        // Cleared first, so that a diagram chosen since the backup does not survive beside the
        // restored ones.
        book.removeAllChordDiagrams(title);
        for (auto type = song.chordDiagrams.cbegin(); type != song.chordDiagrams.cend(); ++type) {
            for (auto chord = type->cbegin(); chord != type->cend(); ++chord) {
                book.setChordDiagram(type.key(), chord.value(), chord.key(), title);
            }
        }
    }
}

// Touches only the keys in the content: a setting the backup did not know, or held in an
// unreadable form, has no entry and keeps its present value.
void applyBackupSettings(const BackupContent& content, foundation::Defaults& defaults) {
    // For this key a null in the backup is passed over and the present value stays; a valid value
    // is stored as for the others.
    const QString firstLaunchMark = foundation::settings::kTranspositionPreference.name();
    for (auto it = content.settings.cbegin(); it != content.settings.cend(); ++it) {
        if (it.value().isValid()) {
            (void)defaults.setObject(it.key(), it.value());
        } else if (it.key() != firstLaunchMark) {
            // Without its transposition the next start would take the store for a new one.
            defaults.removeObject(it.key());
        }
    }
}

}  // namespace ui::more
