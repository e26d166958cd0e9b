#include "ui/library/songs_sort_helper.h"

#include "foundation/defaults.h"

namespace ui::library {

SongsSortHelper::SongsSortHelper(foundation::Defaults& defaults) : m_defaults(defaults) {}

RootList SongsSortHelper::rootListForMode(qint64 mode) {
    if (mode == 2) {
        return RootList::Composer;
    }
    return mode == 3 ? RootList::Styles : RootList::Title;
}

RootList SongsSortHelper::controller(qint64 mode) {
    m_mode = mode;
    m_defaults.setInteger(kSongSortingKey, mode);
    (void)m_defaults.synchronize();
    return rootListForMode(mode);
}

RootList SongsSortHelper::currentController() {
    // Reading the start-up list stores nothing: only a choice of the sort sheet does,
    // so the user's order survives every launch.
    if (m_mode == 0) {
        m_mode = m_defaults.integerForKey(kSongSortingKey);
    }
    return rootListForMode(m_mode);
}

QList<SortChoice> sortChoices() {
    return {{QStringLiteral("__TITLE__"), 1},
            {QStringLiteral("__COMPOSER__"), 2},
            {QStringLiteral("__STYLE__"), 3}};
}

}  // namespace ui::library
