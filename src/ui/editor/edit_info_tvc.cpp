/*
 * Edits a private copy of the editor's song and merges it back on Done. The constructor takes the
 * copy and fills the fields; the style and key screens receive the same copy by reference, and
 * reload shows its values in the rows again. doneAction fetches the song afresh from the editor,
 * lays the edits over it and passes it to setInfo. Both exits go through finish, which closes the
 * surrounding form sheet. The editor is held by a QPointer, so the methods that use it allow for
 * it being gone.
 */
#include "ui/editor/edit_info_tvc.h"

#include "foundation/localization.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "ui/editor/info_text_rules.h"
#include "ui/editor/key_signature_editor_vc.h"
#include "ui/editor/labeled_text_field_cell.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/editor/style_selector_tvc.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui::editor {
namespace {

using kit::StyleKitIOS;

using kit::text;

// A row that opens a screen: caption, value and a chevron.
QPushButton* disclosureRow(const QString& caption, const QString& name) {
    auto* row = new QPushButton;
    row->setAccessibleName(name);
    row->setFlat(true);
    row->setMinimumHeight(44);
    // name() gives a colour as #RRGGBB, so any alpha in the kit's colours is dropped here.
    row->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(kit::toQColor(StyleKitIOS::tableViewCellBackgroundColor()).name(),
                 kit::toQColor(StyleKitIOS::tableViewCellSelectedBackgroundColor()).name()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 10, 0);
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("caption"));
    label->setFixedWidth(80);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont captionFont = label->font();
    captionFont.setBold(true);
    captionFont.setPixelSize(12);
    label->setFont(captionFont);
    kit::setTextColor(*label, gfx::Color::rgba(0.285, 0.376, 0.541, 1));
    auto* value = new QLabel;
    // setRowValue finds the label by this object name, so the two strings must stay the same.
    value->setObjectName(QStringLiteral("value"));
    value->setFont(kit::StyleKit::tablelViewTextFont());
    kit::setTextColor(*value, StyleKitIOS::foregroundColor());
    auto* chevron = new QLabel(QStringLiteral("›"));
    kit::setTextColor(*chevron, StyleKitIOS::foregroundDarkColor());
    layout->addWidget(label);
    layout->addSpacing(10);
    layout->addWidget(value, 1);
    layout->addWidget(chevron);
    for (QLabel* part : {label, value, chevron}) {
        // Presses pass through the labels to the button, so the whole row reacts as one target.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return row;
}

void setRowValue(QPushButton& row, const QString& value) {
    // The lookup is not checked for null, so the row must come from disclosureRow.
    row.findChild<QLabel*>(QStringLiteral("value"))->setText(value);
    row.setAccessibleDescription(value);
}

}  // namespace

EditInfoTVC::EditInfoTVC(SongEditorViewController& editor, ::library::SongBook& book,
                         platform::Scheduler& scheduler, QWidget* parent)
    : Screen(parent),
      m_editor(&editor),
      m_book(book),
      m_scheduler(scheduler),
      m_editedSong(editor.song()) {
    setObjectName(QStringLiteral("editInfo"));
    setTitle(text("__INFO__"));
    setAccessibleName(text("__INFO__"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::backgroundDarkColor()));
    setPalette(colors);
    m_done = new QAction(text("__DONE__"), this);
    m_cancel = new QAction(text("__CANCEL__"), this);
    connect(m_done, &QAction::triggered, this, [this] { doneAction(); });
    connect(m_cancel, &QAction::triggered, this, [this] { cancelAction(); });
    navigationItem().setRightItem(m_done);
    navigationItem().setLeftItem(m_cancel);

    // The constructor argument is the row number that returnPressed carries back;
    // textFieldDidReturn takes 0 as the title and anything else as the composer.
    m_titleCell = new LabeledTextFieldCell(0);
    m_titleCell->leftLabel().setText(text("__TITLE__"));
    m_titleCell->rightTextField().setAccessibleName(text("__TITLE__"));
    m_composerCell = new LabeledTextFieldCell(1);
    m_composerCell->leftLabel().setText(text("__COMPOSER__"));
    m_composerCell->rightTextField().setAccessibleName(text("__COMPOSER__"));
    m_styleRow = disclosureRow(text("__STYLE__"), text("__STYLE__"));
    m_keyRow = disclosureRow(text("__KEY__"), text("__KEY__"));
    // The fields show display forms of the title and composer, not the stored ones. They are
    // filled before textEdited is connected, so filling them cannot set the edited flags, and an
    // untouched field is not written back in its display form.
    m_titleCell->rightTextField().setText(m_editedSong.titleWithArticleInTheFront());
    m_composerCell->rightTextField().setText(m_editedSong.flippedComposerNames());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_titleCell);
    layout->addWidget(m_composerCell);
    layout->addWidget(m_styleRow);
    layout->addWidget(m_keyRow);
    layout->addStretch(1);

    connect(m_titleCell, &LabeledTextFieldCell::textEdited, this, [this] { m_titleEdited = true; });
    connect(m_composerCell, &LabeledTextFieldCell::textEdited, this,
            [this] { m_composerEdited = true; });
    for (LabeledTextFieldCell* cell : {m_titleCell, m_composerCell}) {
        connect(cell, &LabeledTextFieldCell::returnPressed, this,
                [this](int row) { textFieldDidReturn(row); });
    }
    connect(m_styleRow, &QPushButton::clicked, this, [this] { openStyles(); });
    connect(m_keyRow, &QPushButton::clicked, this, [this] { openKey(); });
    connect(this, &Screen::willAppear, this, [this] { reload(); });
    reload();
}

EditInfoTVC::~EditInfoTVC() = default;

model::Song EditInfoTVC::song() const {
    // With the editor gone this returns the copy itself, so titleIsValid then finds no difference
    // and accepts the title.
    return m_editor ? m_editor->song() : m_editedSong;
}

void EditInfoTVC::reload() {
    setRowValue(*m_styleRow, m_editedSong.style);
    setRowValue(*m_keyRow, m_editedSong.keySignature);
}

void EditInfoTVC::openStyles() {
    if (navigationController() == nullptr) {
        return;
    }
    navigationController()->push(new StyleSelectorTVC(
        m_editedSong, m_editor ? m_editor->playlist() : std::nullopt, m_book, m_scheduler));
}

void EditInfoTVC::openKey() {
    if (navigationController() != nullptr) {
        navigationController()->push(new KeySignatureEditorVC(m_editedSong));
    }
}

bool EditInfoTVC::titleIsValid() {
    // The stored spelling replaces the title in the copy before any comparison, so a caller that
    // compared the raw text has to compare again afterwards, as doneAction does.
    m_editedSong.title = storedTitle(m_editedSong.title);
    const QString working = song().title;
    if (m_editedSong.title == working) {
        return true;  // only its spelling was not the stored one
    }
    // The title recorded at the first rename stays allowed, so a rename can be undone. If the song
    // was opened as "A" and is now "B", typing "A" passes even while the library still lists "A".
    const QString openedAs = m_editor ? m_editor->editor().titleHasChangedFrom() : QString();
    if (m_book.mainLibrary().contains(m_editedSong.title) && m_editedSong.title != openedAs) {
        platform::ProgressOverlay::of(this).showError(text("NAME_ALREADY_IN_USE"));
        return false;
    }
    if (m_book.trashedSongs().contains(m_editedSong.title)) {
        // The trashed song gives way now, and only where that can be stored.
        if (!m_book.canStoreChange()) {
            // No message is shown from here; the caller just sees the title rejected, and the
            // trashed song keeps its name.
            return false;
        }
        (void)m_book.renameTrashedSong(m_editedSong.title);
    }
    return true;
}

void EditInfoTVC::textFieldDidReturn(int row) {
    QLineEdit& title = m_titleCell->rightTextField();
    if (row == 0) {
        if (m_titleEdited) {
            m_editedSong.title = model::stringByRemovingEmoji(title.text());
        }
        // titleIsValid comes last because it has side effects: it can show an error or rename a
        // trashed song. An untouched or unchanged title moves on to the composer without calling
        // it.
        if (!m_titleEdited || m_editedSong.title == song().title || titleIsValid()) {
            m_composerCell->rightTextField().setFocus();
        } else {
            title.setFocus();
        }
    } else {
        title.setFocus();
    }
}

// The fields are read here, not only as they are typed, so the last keystrokes before
// Done are never lost.
void EditInfoTVC::doneAction() {
    // With no editor left to receive the edits, Done ends like Cancel.
    if (!m_editor) {
        finish(false);
        return;
    }
    if (m_titleEdited) {
        m_editedSong.title = model::stringByRemovingEmoji(m_titleCell->rightTextField().text());
    }
    // The merge starts from the editor's current song, so fields this screen does not write keep
    // the editor's values.
    model::Song working = m_editor->song();
    SongEditor& editor = m_editor->editor();
    if (m_titleEdited && m_editedSong.title != working.title) {
        // A rejected title keeps the sheet open, and nothing has reached the editor yet, since
        // setInfo is called last.
        if (!titleIsValid()) {
            m_titleCell->rightTextField().setFocus();
            return;
        }
        // The title is compared a second time because titleIsValid may have respelled it into the
        // one the editor already has. An empty title is ignored and the old one stays.
        if (!m_editedSong.title.isEmpty() && m_editedSong.title != working.title) {
            // Just the first rename is recorded. Going from "A" to "B" and later to "C" keeps "A"
            // here, which is the title titleIsValid lets the user return to.
            if (editor.titleHasChangedFrom().isNull()) {
                editor.setTitleHasChangedFrom(working.title);
            }
            working.title = m_editedSong.title;
        }
    }
    if (m_composerEdited) {
        m_editedSong.composer = storedComposer(m_composerCell->rightTextField().text());
        // A composer that is empty after conversion is dropped in the same way, so the editor's
        // composer stays.
        if (!m_editedSong.composer.isEmpty()) {
            working.composer = m_editedSong.composer;
        }
    }
    // Style and key need no edited flag: their screens change the copy directly, and an untouched
    // copy still holds the values it was opened with.
    working.style = m_editedSong.style;
    working.keySignature = m_editedSong.keySignature;
    // A difference between the two progressions is what counts as transposed; the result also
    // tells setInfo whether the chords changed along with the other fields.
    const bool transposed = m_editedSong.chordProgression != working.chordProgression;
    if (transposed) {
        working.chordProgression = m_editedSong.chordProgression;
    }
    editor.setInfo(working, transposed);
    finish(true);
}

void EditInfoTVC::cancelAction() {
    finish(false);
}

void EditInfoTVC::finish(bool done) {
    // Outside a form sheet this does nothing, but doneAction has already handed its changes to the
    // editor by the time it gets here.
    if (platform::FormSheet* sheet = platform::FormSheet::of(this)) {
        if (done) {
            sheet->finishDone();
        } else {
            sheet->finishCancelled();
        }
    }
}

}  // namespace ui::editor
