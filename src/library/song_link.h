#pragma once

#include <QString>

#include <optional>

#include "library/library_data.h"
#include "model/song.h"

// Song links: one song, or a playlist of songs with its name, as text in the
// program's own URL scheme. A song travels as one record of ten "="-joined fields
// (title, composer, composer last name, style, key, transposition, scrambled chart,
// player style, tempo, choruses), percent-escaped as a whole. A record with "=" in a
// field escapes its fields one by one as well ("%3D", "%25") and says so in an
// eleventh field, "esc".
namespace library::song_link {

// The scheme of current links; the importer drops its nine characters unseen.
inline constexpr QLatin1StringView kScheme{"zorvib://"};
// The scheme of older links, read only; twelve characters dropped unseen.
inline constexpr QLatin1StringView kLegacyScheme{"zorvibook://"};
// Ends every record of a playlist link; the last piece is the playlist name.
inline constexpr QLatin1StringView kClosingToken{"==="};

// The escaped record of `song` with its stored key and player settings in `playlist`
// (empty: the main library), "===" appended when `closingToken`. Reads only.
QString escapedSongString(const LibraryData& data, const model::Song& song, const QString& playlist,
                          bool closingToken);

// Reads one unescaped record. Missing fields take their defaults (composer, composer
// last name and player style "", tempo and choruses "0"); nothing unless title,
// style, key and chart are present. Pieces past the tenth are ignored, but for the
// "esc" that marks fields escaped one by one (nothing when one of them is not a valid
// escape).
std::optional<model::Song> songFromSongString(const QString& record);

// "zorvib://" and the record of the library song `title` in `playlist`, without
// closing token; none for an unknown title.
std::optional<QString> songLink(const LibraryData& data, const QString& title,
                                const QString& playlist = {});
// "zorvib://", every song of the playlist in its order with closing token, then the
// name without "=", escaped on its own; none for an unknown playlist.
std::optional<QString> playlistLink(const LibraryData& data, const QString& name);

// Replaces the UTF-8 percent escapes of an incoming link. None when a "%" is not
// followed by two hexadecimal digits or the bytes are not UTF-8: such a link is
// refused whole rather than read with its escapes left in.
std::optional<QString> unescapedLinkText(QStringView text);

// Whether a "zorvib://" link of several records ends inside a record: every record of
// such a link ends with kClosingToken and the link with the playlist name, which never
// holds "=" (the writer removes it), so a last piece that holds one is a record cut
// short (a link read only in part, a page cut off). A one-song link has no end mark to
// tell. `text` is the link without its scheme, unescaped.
bool endsInsideRecord(const QString& text);

// The same for a whole "zorvib://" link; false when its escapes do not read.
bool isCutLink(const QString& link);

}  // namespace library::song_link
