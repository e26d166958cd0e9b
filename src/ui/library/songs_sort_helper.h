#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "foundation/settings_keys.h"

namespace foundation {
class Defaults;
}

namespace ui::library {

// The root screen of the songs tab for a sort mode.
enum class RootList {
    Title = 0,     // also every mode other than 2 and 3
    Composer = 1,  // mode 2
    Styles = 2,    // mode 3
};

// The sort mode stored under "PERSISTENCE_SONG_SORTING": 1 title, 2 composer, 3 style;
// nothing stored (0) or any other value shows the title list.
inline constexpr QLatin1StringView kSongSortingKey{
    foundation::settings::kPersistenceSongSorting.key};

// The sort choice of the songs tab: which root list a mode shows, and the mode the
// tab starts with. The shell keeps one for the process (the mode is 0 until the first
// call) and builds the three root screens once, indexed by RootList.
class SongsSortHelper {
public:
    explicit SongsSortHelper(foundation::Defaults& defaults);

    // The root list for `mode`. Every call makes `mode` the current one and stores it
    // (synchronised at once), also an unknown mode and a mode equal to the stored one.
    RootList controller(qint64 mode);
    // The root list of the stored mode: the first call reads the store (0 when absent)
    // into the current mode. It stores nothing (only the sort sheet's controller() does).
    RootList currentController();

    qint64 currentMode() const { return m_mode; }
    static RootList rootListForMode(qint64 mode);

private:
    foundation::Defaults& m_defaults;
    qint64 m_mode = 0;
};

// One button of the sort sheet (titled "SORT_BY", then "__CANCEL__").
struct SortChoice {
    QString titleKey;
    int mode;
};
// "__TITLE__" 1, "__COMPOSER__" 2, "__STYLE__" 3, in this order.
QList<SortChoice> sortChoices();

}  // namespace ui::library
