#pragma once

#include <QPointer>
#include <QString>

#include <optional>

#include "ui/platform/screen.h"

class QLineEdit;

namespace foundation {
class Localization;
}
namespace library {
class SongBook;
}
namespace ui::platform {
class FormSheet;
}

namespace ui::library {

// The longest playlist name, in UTF-16 code units.
inline constexpr qsizetype kPlaylistNameMaxUnits = 60;

// A typed playlist name as it will be saved: blanks trimmed at both ends, emoji
// removed, then cut to 60 UTF-16 units without splitting a character (a pair of
// surrogates or a base with its combining marks stays whole, the name may then be a
// little longer). Empty when nothing remains.
QString cleanedPlaylistName(const QString& typed);

// The two playlist name screens: a new playlist, or a playlist's new name. The name
// is cleaned when saved (shown back in the field), a name in use (exact comparison)
// is refused with "NAME_ALREADY_IN_USE" in the progress overlay and the screen
// stays; an empty name closes the screen without a change.
//
// For other screens (the song screen's add-to-playlist): present a new-playlist
// screen with presentNewPlaylist(over, book, strings, PlaylistNameScreen::Delegated)
// and connect nameReturned: it brings the accepted name, and the caller creates the
// playlist holding its song. Without a delegate (the playlists screen) the screen
// creates an empty playlist itself and emits playlistsEdited().
class PlaylistNameScreen final : public platform::Screen {
    Q_OBJECT
public:
    enum class Mode { NewPlaylist, Rename };
    // Whether a new-playlist screen hands the name to its caller.
    enum class Creation { ByScreen, Delegated };

    // `book` and `strings` must outlive the screen. `playlistToRename` for Rename.
    PlaylistNameScreen(Mode mode, ::library::SongBook& book,
                       const foundation::Localization& strings, QString playlistToRename = {},
                       Creation creation = Creation::ByScreen, QWidget* parent = nullptr);
    ~PlaylistNameScreen() override;

    // A form sheet over `over`'s window with the screen in it (Done and Cancel), shown
    // at once; the sheet deletes itself when it closes.
    static PlaylistNameScreen* presentNewPlaylist(QWidget* over, ::library::SongBook& book,
                                                  const foundation::Localization& strings,
                                                  Creation creation);
    static PlaylistNameScreen* presentRename(QWidget* over, ::library::SongBook& book,
                                             const foundation::Localization& strings,
                                             const QString& playlistToRename);

    Mode mode() const { return m_mode; }
    QLineEdit& nameField() const { return *m_field; }
    // Done (and the field's Return key); Cancel.
    void saveAction();
    void cancelAction();

Q_SIGNALS:
    // A delegated new-playlist screen accepted `name` (cleaned, not in use).
    void nameReturned(const QString& name);
    // The screen created or renamed a playlist.
    void playlistsEdited();
    // The screen closes (after a save or a cancel).
    void finished();

private:
    void close();

    const Mode m_mode;
    const Creation m_creation;
    ::library::SongBook& m_book;
    const foundation::Localization& m_strings;
    const QString m_playlistToRename;
    QLineEdit* m_field = nullptr;
};

}  // namespace ui::library
