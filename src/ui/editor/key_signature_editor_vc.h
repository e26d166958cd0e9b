#pragma once

#include "model/song.h"
#include "ui/platform/screen.h"

#include <QStringList>

class QListWidget;
class QPushButton;

namespace ui::editor {

// The key screen of the song info: twelve keys on one wheel, major or minor on the other.
// Set only changes the key; Set and Transpose also moves every chord of the chart by the
// distance between the two key signatures. Both write into the info screen's copy.
// A stored key in neither list of names (an imported "C#" major) is shown as it is, and
// stays unless the user picks another.
class KeySignatureEditorVC final : public platform::Screen {
    Q_OBJECT

public:
    // `editedSong` outlives the screen (the info screen's copy).
    explicit KeySignatureEditorVC(model::Song& editedSong, QWidget* parent = nullptr);

    static const QStringList& majorKeysPickerArray();
    static const QStringList& minorKeysPickerArray();

    // The key the two wheels give ("F#-" for minor).
    QString chosenKey() const;
    void saveAction();
    void transposeAction();

    QListWidget& keyWheel() const { return *m_keys; }
    QListWidget& modeWheel() const { return *m_modes; }
    QPushButton& saveButton() const { return *m_saveButton; }
    QPushButton& transposeButton() const { return *m_transposeButton; }

private:
    void showKey();
    void reloadKeys();
    void back();

    model::Song& m_editedSong;
    // The stored key when neither list names it, and the mode it was stored in.
    QString m_unlistedKey;
    bool m_unlistedIsMinor = false;
    QListWidget* m_keys = nullptr;
    QListWidget* m_modes = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_transposeButton = nullptr;
};

}  // namespace ui::editor
