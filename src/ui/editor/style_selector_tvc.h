#pragma once

#include "model/song.h"
#include "ui/platform/screen.h"

#include <optional>

class QListView;
class QStandardItemModel;

namespace library {
class SongBook;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::editor {

// The style list of the song info: the library's styles with a check mark at the song's
// own, and CUSTOM for a style typed by hand. A choice goes into the info screen's copy
// and forgets the player style saved for the song in its list, so the band follows the
// new style.
class StyleSelectorTVC final : public platform::Screen {
    Q_OBJECT

public:
    // `editedSong` outlives the screen (the info screen's copy); `playlist` is the list
    // the editor was opened from, none for the main library.
    StyleSelectorTVC(model::Song& editedSong, std::optional<QString> playlist,
                     ::library::SongBook& book, platform::Scheduler& scheduler,
                     QWidget* parent = nullptr);

    // The rows: every style, then CUSTOM.
    QListView& table() const { return *m_table; }
    void reload();
    void chooseStyle(int row);
    void openCustom();
    // The row of the checked style; -1 when the song's style is not listed.
    int checkedRow() const;

private:
    model::Song& m_editedSong;
    std::optional<QString> m_playlist;
    ::library::SongBook& m_book;
    platform::Scheduler& m_scheduler;
    QListView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
};

// Forgets the player style saved for `title` in `playlist` (none: the main library).
void forgetPlayerStyle(::library::SongBook& book, const QString& title,
                       const std::optional<QString>& playlist);

}  // namespace ui::editor
