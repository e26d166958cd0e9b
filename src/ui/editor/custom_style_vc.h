#pragma once

#include "model/song.h"
#include "ui/platform/screen.h"

#include <optional>

class QAction;
class QLineEdit;

namespace library {
class SongBook;
}

namespace ui::editor {

// Where any style name can be typed: Done or Return cleans it (cleanedCustomStyle),
// puts it into the info screen's copy and into the library's style list, forgets the
// saved player style and goes back to the style list.
class CustomStyleVC final : public platform::Screen {
    Q_OBJECT

public:
    CustomStyleVC(model::Song& editedSong, std::optional<QString> playlist,
                  ::library::SongBook& book, QWidget* parent = nullptr);

    QLineEdit& inputField() const { return *m_inputField; }
    QAction& doneButton() const { return *m_done; }
    void saveAction();

private:
    model::Song& m_editedSong;
    std::optional<QString> m_playlist;
    ::library::SongBook& m_book;
    QLineEdit* m_inputField = nullptr;
    QAction* m_done = nullptr;
};

}  // namespace ui::editor
