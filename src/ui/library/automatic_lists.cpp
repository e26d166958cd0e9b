/*
 * Ties each automatic list to its localization key, its display name and its titles in the song
 * book, and finds a list again from its display name.
 */
#include "ui/library/automatic_lists.h"

#include "foundation/localization.h"
#include "library/song_book.h"

namespace ui::library {

QString automaticListKey(AutomaticList list) {
    switch (list) {
        case AutomaticList::LastViewed:
            return QStringLiteral("LAST_VIEWED");
        case AutomaticList::LastImported:
            return QStringLiteral("LAST_IMPORTED");
        case AutomaticList::LastEdited:
            return QStringLiteral("LAST_EDITED");
        case AutomaticList::Trash:
            // Trash leaves the switch and shares the final return, so the function returns a value
            // on every path.
            break;
    }
    return QStringLiteral("TRASH");
}

QString automaticListName(AutomaticList list, const foundation::Localization& strings) {
    const QString key = automaticListKey(list);
    return strings.contains(key) ? strings.text(key) : QStringLiteral("");
}

std::optional<AutomaticList> automaticListNamed(const QString& playlistKey,
                                                const foundation::Localization& strings) {
    // Compares display names, not the raw keys, so the caller must use the same strings the name
    // was made with. If two names are equal, the earlier entry of kAutomaticLists wins.
    for (const AutomaticList list : kAutomaticLists) {
        if (automaticListName(list, strings) == playlistKey) {
            return list;
        }
    }
    return std::nullopt;
}

QStringList automaticListTitles(const ::library::SongBook& book, AutomaticList list) {
    switch (list) {
        case AutomaticList::LastViewed:
            return book.recentList(::library::RecentList::LastViewed);
        case AutomaticList::LastImported:
            return book.recentList(::library::RecentList::LastImported);
        case AutomaticList::LastEdited:
            return book.recentList(::library::RecentList::LastEdited);
        case AutomaticList::Trash:
            break;
    }
    return book.trashedSongs();
}

}  // namespace ui::library
