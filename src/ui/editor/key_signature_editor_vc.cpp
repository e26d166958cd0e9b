/*
 * Lets the user pick a key by a row and a mode, and writes it into the song passed in. Both name
 * lists run in semitones from C, so a row number stands for the same pitch in either mode and
 * survives a mode change. showKey fills the wheels once from the song, reloadKeys refills the key
 * wheel when the mode changes, and chosenKey joins the two rows into a key again. The save and
 * transpose actions read chosenKey, update the song and leave the screen; until then the song is
 * untouched.
 */
#include "ui/editor/key_signature_editor_vc.h"

#include "foundation/localization.h"
#include "model/keys.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/navigation_controller.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui::editor {
namespace {

using kit::StyleKitIOS;

constexpr int kWheelWidth = 120;
// The first row after the twelve listed names, which fill rows 0 to 11.
constexpr int kUnlistedRow = 12;

using kit::text;

QListWidget* wheel(const QString& name) {
    auto* list = new QListWidget;
    list->setAccessibleName(name);
    list->setFixedWidth(kWheelWidth);
    list->setFont(kit::StyleKit::tablelViewTextFont());
    QPalette colors = list->palette();
    colors.setColor(QPalette::Base, kit::toQColor(StyleKitIOS::backgroundDarkColor()));
    colors.setColor(QPalette::Text, kit::toQColor(StyleKitIOS::foregroundColor()));
    list->setPalette(colors);
    return list;
}

}  // namespace

const QStringList& KeySignatureEditorVC::majorKeysPickerArray() {
    static const QStringList keys{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    return keys;
}

const QStringList& KeySignatureEditorVC::minorKeysPickerArray() {
    static const QStringList keys{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
    return keys;
}

KeySignatureEditorVC::KeySignatureEditorVC(model::Song& editedSong, QWidget* parent)
    : Screen(parent), m_editedSong(editedSong) {
    setObjectName(QStringLiteral("keySignatureEditor"));
    setTitle(text("KEY_SIGNATURE"));
    setAccessibleName(text("KEY_SIGNATURE"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::backgroundDarkColor()));
    setPalette(colors);

    m_keys = wheel(text("__KEY__"));
    m_modes = wheel(text("editor.mode"));
    m_modes->addItems({text("__MAJOR__"), text("__MINOR__")});
    m_saveButton = new QPushButton(text("__SET__"));
    m_transposeButton = new QPushButton(text("__SET_AND_TRANSPOSE__"));
    for (QPushButton* button : {m_saveButton, m_transposeButton}) {
        button->setFont(kit::StyleKit::mediumTextFont());
        button->setMinimumHeight(40);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                           " border-radius: 6px; }"
                           "QPushButton:pressed { background: %3; }")
                .arg(kit::toQColor(StyleKitIOS::tableViewCellBackgroundColor()).name(),
                     kit::toQColor(StyleKitIOS::mainTintColor()).name(),
                     kit::toQColor(StyleKitIOS::tableViewCellSelectedBackgroundColor()).name()));
    }
    auto* wheels = new QHBoxLayout;
    wheels->addStretch(1);
    wheels->addWidget(m_keys);
    wheels->addWidget(m_modes);
    wheels->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addLayout(wheels, 1);
    layout->addWidget(m_saveButton);
    layout->addWidget(m_transposeButton);

    // The other mode names the same pitch: the row stays.
    connect(m_modes, &QListWidget::currentRowChanged, this, [this] { reloadKeys(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveAction(); });
    connect(m_transposeButton, &QPushButton::clicked, this, [this] { transposeAction(); });
    showKey();
}

void KeySignatureEditorVC::reloadKeys() {
    const bool minor = m_modes->currentRow() == 1;
    // The row is read before the clear, which would reset it to -1. Going from major to minor at
    // row 6, Gb becomes F#.
    int row = m_keys->currentRow();
    // Holds back the key wheel's signals until the function ends, so a listener sees neither the
    // emptied list nor the new row.
    const QSignalBlocker quiet(m_keys);
    m_keys->clear();
    m_keys->addItems(minor ? minorKeysPickerArray() : majorKeysPickerArray());
    // The extra name belongs to the mode it was stored in, so the list has 13 rows in that mode
    // and 12 in the other.
    if (!m_unlistedKey.isEmpty() && minor == m_unlistedIsMinor) {
        m_keys->addItem(m_unlistedKey);
    }
    // Only row 12 can be too large, when the mode holding the extra name is left. For a minor key,
    // a value of 6 gives (6 + 9) % 12 = 3, the row of Eb in the major list.
    if (row >= m_keys->count()) {
        // The unlisted key has no row in the other mode: its pitch there.
        row = m_unlistedIsMinor ? (model::integerValueOfKeySignature(m_unlistedKey + u'-') + 9) % 12
                                : model::integerValueOfKeySignature(m_unlistedKey);
    }
    m_keys->setCurrentRow(std::max(row, 0));
}

void KeySignatureEditorVC::showKey() {
    const QString key = m_editedSong.keySignature;
    const bool minor = key.endsWith(u'-');
    const QString name = minor ? key.chopped(1) : key;
    const QStringList& names = minor ? minorKeysPickerArray() : majorKeysPickerArray();
    qsizetype row = names.indexOf(name);
    // An empty name is not kept as an unlisted key; its row of -1 becomes 0 below, which is C.
    if (row < 0 && !name.isEmpty()) {
        m_unlistedKey = name;
        m_unlistedIsMinor = minor;
        row = kUnlistedRow;
    }
    {
        // Setting the mode would otherwise call reloadKeys, since its connection already exists,
        // before the key wheel has been filled.
        const QSignalBlocker quiet(m_modes);
        m_modes->setCurrentRow(minor ? 1 : 0);
    }
    m_keys->clear();
    m_keys->addItems(names);
    if (!m_unlistedKey.isEmpty()) {
        m_keys->addItem(m_unlistedKey);
    }
    m_keys->setCurrentRow(static_cast<int>(std::max<qsizetype>(row, 0)));
}

QString KeySignatureEditorVC::chosenKey() const {
    const bool minor = m_modes->currentRow() == 1;
    const int row = m_keys->currentRow();
    // Row 12 is there only in the unlisted key's own mode; a wheel with no current row gives -1,
    // which falls back to C.
    const QString name = row == kUnlistedRow
                             ? m_unlistedKey
                             : (minor ? minorKeysPickerArray() : majorKeysPickerArray())
                                   .value(row, QStringLiteral("C"));
    return minor ? name + u'-' : name;
}

void KeySignatureEditorVC::saveAction() {
    const QString chosen = chosenKey();
    if (chosen != m_editedSong.keySignature) {
        m_editedSong.keySignature = chosen;
    }
    back();
}

void KeySignatureEditorVC::transposeAction() {
    const QString chosen = chosenKey();
    if (chosen != m_editedSong.keySignature) {
        const int oldValue = model::integerValueOfKeySignature(m_editedSong.keySignature);
        const int newValue = model::integerValueOfKeySignature(chosen);
        if (oldValue != newValue) {
            // The chart is transposed from the old key, so this must come before the key is
            // overwritten. From a value of 9 to one of 2 the chords move by -7.
            m_editedSong.chordProgression = model::transposeChordProgression(
                m_editedSong.chordProgression, m_editedSong.keySignature, newValue - oldValue);
            m_editedSong.keySignature = chosen;
        }
    }
    back();
}

void KeySignatureEditorVC::back() {
    // Without a navigation controller the song has been written but the screen stays.
    if (navigationController() != nullptr) {
        navigationController()->pop();
    }
}

}  // namespace ui::editor
