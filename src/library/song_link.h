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

// Whether a link was cut short: read only in part, a page cut off, a pipe closed
// early. The writers close every form, so that a cut leaves a mark:
// - a current record always has its ten fields and a last one that is not empty
//   (choruses "0" when none are stored; "esc" when its fields are escaped one by one),
//   so a one-song link cut inside its record has fewer fields, an empty last one, or
//   part of "esc";
// - a playlist link closes every record with kClosingToken and ends with the playlist
//   name, which never holds "=" (the writer removes it), so a last piece that holds
//   one is a record cut short;
// - an older link is groups of six fields, and when it holds two or more songs their
//   playlist name after them, so a cut leaves a field count that is no whole number of
//   groups, or whole groups of a playlist without its name; an older one-song link ends
//   in its plain chart, so only a chart cut where no writer ends one tells: an empty
//   chart, one that ends inside a token (a time signature, mark or ending without its
//   characters, a staff text or starred quality left open, a "/" without its bass, a
//   quality that is no spelling but begins one) or after one that opens the bars after
//   it ("[", "{", a mark, a time signature, an ending, "(");
// - a cut inside an escape leaves a "%" without its two digits or a character without
//   the last bytes of its UTF-8 form.
// Cuts that leave a valid shorter link cannot be told from one: inside a playlist name
// (a shorter name); right after a record's closing token or inside the title of the
// record after it (a playlist of the records before, named by the rest); inside a
// chorus count of two digits (a smaller count); in a one-song record escaped field by
// field, between its last field and "=esc" (a record whose fields hold escapes as
// text); in an older link, inside the first chart after a whole token (a shorter chart
// of an older one-song link: after a chord, a closing or plain bar line or a blank, or
// inside a quality or a root where what is left is one, "-" of "-7", "B" of "Bb") or
// the title of a later song (a playlist of the songs before). Such a cut brings in only
// whole songs, but for that shorter chart.
// `text` is a current link without its scheme, unescaped.
bool endsInsideRecord(const QString& text);
// The record rule alone, for one unescaped record without closing token.
bool isCutRecord(QStringView record);
// The rule of older links for their text without scheme, unescaped.
bool isCutLegacyText(const QString& text);
// Whether an escaped link text ends inside an escape or inside a character's bytes.
bool endsInsideEscape(QStringView text);

// Whether a whole link was cut: a current one (its nine scheme characters dropped
// unseen, as the importer drops them), an older one (twelve), or either as its scheme
// says ("zorvibook://" older, any other current).
bool isCutCurrentLink(const QString& link);
bool isCutLegacyLink(const QString& link);
bool isCutLink(const QString& link);

}  // namespace library::song_link
