#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace foundation {
class Localization;
}
namespace library {
class SongBook;
}

namespace ui::library {

// The four lists the library keeps by itself, in the order the playlists screen shows
// them.
enum class AutomaticList { LastViewed, LastImported, LastEdited, Trash };

inline constexpr AutomaticList kAutomaticLists[] = {
    AutomaticList::LastViewed, AutomaticList::LastImported, AutomaticList::LastEdited,
    AutomaticList::Trash};

// "LAST_VIEWED", "LAST_IMPORTED", "LAST_EDITED", "TRASH".
QString automaticListKey(AutomaticList list);
// A list's name and key as a song list: the display text of its key ("" when the
// table has no text for it).
QString automaticListName(AutomaticList list, const foundation::Localization& strings);
// The automatic list a playlist key names; they are looked up before the user's
// playlists, so a playlist named like one of them opens as that list.
std::optional<AutomaticList> automaticListNamed(const QString& playlistKey,
                                                const foundation::Localization& strings);
// The titles the library lists there now, most recent first (the trash: sorted).
QStringList automaticListTitles(const ::library::SongBook& book, AutomaticList list);

}  // namespace ui::library
