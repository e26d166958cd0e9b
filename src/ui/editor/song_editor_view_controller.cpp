/*
 * Puts the song editor on screen: the chart, a toolbar for chords and one for staff text, and a
 * lower area with keyboard or picker. Signals from these widgets call the SongEditor, which
 * changes its grid and fields and calls back through the screen interface; fieldsChanged, redraw
 * and placeCursor then bring the widgets up to date. The enabled state of the save action stands
 * for unsaved changes and steers saving, closing and unsavedEdit. Saving passes the song to the
 * song book and then writes the library, and closing announces the last song saved.
 */
#include "ui/editor/song_editor_view_controller.h"

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "gfx/painter_canvas.h"
#include "glyphs/chord_symbols.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "ui/editor/chart_editor_keyboard.h"
#include "ui/editor/edit_info_tvc.h"
#include "ui/editor/editor_text_field.h"
#include "ui/editor/input_click_sound.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_item.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/song/song_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui::editor {
namespace {

using kit::StyleKitIOS;
using platform::ActionSheet;
using platform::ButtonStyle;

constexpr int kChartWidth = 640;         // design width 320 at two points a unit
constexpr double kChartAspect = 1.9375;  // content 620 units tall
constexpr int kToolbarHeight = 44;
constexpr int kKeyboardHeight = 262;
constexpr int kChordFieldWidth = 180;
constexpr int kStaffTextFieldWidth = 240;
constexpr int kStaffTextDoneMs = 1000;
constexpr int kQualityRowWidth = 40;
constexpr int kQualityRowHeight = 36;
constexpr int kMinorQualityRow = 8;  // the spelling "-"

using kit::text;

QIcon iconOf(const QImage& image) {
    return QIcon(QPixmap::fromImage(image));
}

void styleField(QLineEdit& field) {
    field.setFont(kit::StyleKit::tablelViewTextFont());
    QPalette colors = field.palette();
    colors.setColor(QPalette::Base, kit::toQColor(StyleKitIOS::textFieldBackgroundColor()));
    colors.setColor(QPalette::Text, kit::toQColor(StyleKitIOS::foregroundColor()));
    field.setPalette(colors);
    field.setMinimumHeight(30);
}

// A quality as the chart draws it, white on clear, for a picker row.
QImage qualityImage(const QString& quality, bool minorM, qreal scale) {
    // The image has the screen's pixels but is drawn in row units: at scale 2 a 40 by 36 row has
    // 80 by 72 pixels. The ratio is set before the painter starts, so that the painter scales by
    // it.
    QImage image(QSize(kQualityRowWidth, kQualityRowHeight) * scale, QImage::Format_ARGB32);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    gfx::PainterCanvas canvas(painter);
    (void)glyphs::drawChordQualityImage(canvas, quality, 0, true,
                                        gfx::Rect{2, 4, kQualityRowWidth - 4.0, 28}, minorM);
    return image;
}

}  // namespace

SongEditorViewController::SongEditorViewController(const model::Song& song,
                                                   std::optional<QString> playlist,
                                                   EditorServices services, QWidget* parent)
    : Screen(parent), m_playlist(std::move(playlist)), m_services(services) {
    // A pasteboard is optional for the caller; m_ownPasteboard keeps the default one alive behind
    // the plain pointer, and buildChart can then use the pointer without a test. The defaults,
    // scheduler, center and book are used untested and must be given, while events and inputClicks
    // may be null.
    if (m_services.pasteboard == nullptr) {
        m_ownPasteboard = std::make_unique<chart::SystemEditorPasteboard>();
        m_services.pasteboard = m_ownPasteboard.get();
    }
    // Made before any widget, because the chart view and the keyboard are handed this object as
    // they are built.
    m_editor = std::make_unique<SongEditor>(song, *m_services.defaults,
                                            static_cast<SongEditorScreen&>(*this),
                                            m_services.scheduler->clock());
    setObjectName(QStringLiteral("songEditor"));
    setAccessibleName(text("__EDITOR__"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::backgroundColor()));
    setPalette(colors);

    // The build order matters: the chart needs the editor, and the lower area needs the chord
    // field that buildToolbars makes.
    buildBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildChart();
    layout->addWidget(m_scroller, 1);
    buildToolbars();
    layout->addWidget(m_editorToolbar);
    layout->addWidget(m_textToolbar);
    buildLowerArea();
    layout->addWidget(m_lowerArea);

    if (m_services.events != nullptr) {
        connect(m_services.events, &events::AppEvents::cameToForeground, this,
                [this] { redraw(); });
    }
    addUndoKeys();
    // Comes after all the building, since it shows and hides both toolbars and picks a panel of
    // the lower area.
    setEntryMode(true, false);
    m_editor->updateTextFieldsAndButtons();
}

SongEditorViewController::~SongEditorViewController() {
    // The editor is a member and goes before the child widgets, which the base class deletes
    // later. The keyboard would be left with a pointer to a dead editor, so the links between them
    // are cut first.
    m_keyboard->setEditor(nullptr);
    m_editor->useSurface(nullptr);
}

QLineEdit& SongEditorViewController::mainTextField() const {
    return *m_mainTextField;
}

QLineEdit& SongEditorViewController::staffTextField() const {
    return *m_staffTextField;
}

void SongEditorViewController::buildBar() {
    setTitle(text("__EDITOR__"));
    m_saveAction = new QAction(text("__SAVE__"), this);
    m_saveAction->setObjectName(QStringLiteral("saveButton"));
    // Ctrl+S saves from the editor's fields, named in the button's tooltip.
    m_saveAction->setToolTip(QStringLiteral("%1 (%2)").arg(
        text("__SAVE__"), QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText)));
    // Nothing is unsaved yet. Afterwards fieldsChanged sets this state, and Done, Ctrl+S and
    // unsavedEdit read it.
    m_saveAction->setEnabled(false);
    connect(m_saveAction, &QAction::triggered, this, [this] { saveButtonPressed(); });
    m_helpAction = new QAction(iconOf(kit::IconImages::imageOfHelpIcon()), text("__HELP__"), this);
    m_helpAction->setObjectName(QStringLiteral("helpButton"));
    connect(m_helpAction, &QAction::triggered, this, [this] { helpButtonPressed(); });
    m_doneAction = new QAction(text("__DONE__"), this);
    m_doneAction->setObjectName(QStringLiteral("doneButton"));
    connect(m_doneAction, &QAction::triggered, this, [this] { doneButtonPressed(); });
    navigationItem().setLeftItems(
        {platform::BarItem::action(m_saveAction), platform::BarItem::action(m_helpAction)});
    navigationItem().setRightItem(m_doneAction);
}

void SongEditorViewController::buildChart() {
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("songViewScroller"));
    m_scroller->setAccessibleName(text("editor.chart"));
    m_scroller->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The chart keeps the size given below and is scrolled, not squeezed into the area.
    m_scroller->setWidgetResizable(false);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette dark = m_scroller->palette();
    dark.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::backgroundDarkColor()));
    m_scroller->setPalette(dark);
    m_scroller->setBackgroundRole(QPalette::Window);
    // There is no horizontal scroll bar, so the area must be wide enough for the whole chart and
    // the vertical bar beside it.
    m_scroller->setMinimumWidth(kChartWidth + m_scroller->verticalScrollBar()->sizeHint().width());

    m_songView =
        new song::SongView(*m_services.defaults, *m_services.center, *m_services.scheduler);
    m_songView->setSong(m_editor->song());
    // 640 times 1.9375 makes the chart 1240 tall.
    m_songView->resize(kChartWidth, static_cast<int>(kChartWidth * kChartAspect));
    m_scroller->setWidget(m_songView);
    // The link goes both ways: the view gets the editor and pasteboard to work with, and the
    // editor gets the view's surface.
    m_songView->enterEditMode(*m_editor, *m_services.pasteboard);
    m_editor->useSurface(m_songView->editorSurface());
}

// The text shows only when the icon is null, as for the presets button; the name serves as tooltip
// and accessible name.
QToolButton* SongEditorViewController::toolButton(const QImage& icon, const QString& name,
                                                  const QString& text) {
    auto* button = new QToolButton;
    button->setAccessibleName(name);
    button->setToolTip(name);
    // A click must not take the focus from the text field, or typing would stop after each button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    if (!icon.isNull()) {
        button->setIcon(iconOf(icon));
        button->setIconSize(QSize(28, 28));
    } else {
        button->setText(text);
    }
    button->setMinimumSize(36, 36);
    return button;
}

void SongEditorViewController::buildToolbars() {
    const auto bar = [this](const char* name) {
        auto* widget = new QWidget(this);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setFixedHeight(kToolbarHeight);
        widget->setAutoFillBackground(true);
        QPalette colors = widget->palette();
        colors.setColor(QPalette::Window,
                        kit::toQColor(StyleKitIOS::tableViewCellBackgroundColor()));
        widget->setPalette(colors);
        return widget;
    };
    m_editorToolbar = bar("editorToolbar");
    m_editorToolbar->setAccessibleName(text("editor.chord_toolbar"));
    m_infoButton = toolButton(kit::IconImages::imageOfInfoIcon(), text("__INFO__"));
    m_insertCellButton =
        toolButton(kit::IconImages::imageOfEditorInsertIcon(), text("editor.insert_cell"));
    m_deleteCellButton =
        toolButton(kit::IconImages::imageOfEditorDeleteIcon(), text("editor.delete_cell"));
    m_listButton = toolButton(qualityImage(QStringLiteral("^7"), false, devicePixelRatioF()),
                              text("editor.quality_list"));
    m_mainTextField = new EditorTextField(true);
    m_mainTextField->setObjectName(QStringLiteral("mainTextField"));
    m_mainTextField->setAccessibleName(text("editor.chord_field"));
    m_mainTextField->setFixedWidth(kChordFieldWidth);
    styleField(*m_mainTextField);
    QAction* clearChord = m_mainTextField->addAction(iconOf(kit::IconImages::imageOfClearIcon()),
                                                     QLineEdit::TrailingPosition);
    clearChord->setText(text("editor.clear"));
    connect(clearChord, &QAction::triggered, this, [this] {
        // The editor keeps its own copy of the text in its fields, so it is told as well as the
        // widget.
        m_mainTextField->clear();
        m_editor->clearMainTextField();
    });
    auto* chordRow = new QHBoxLayout(m_editorToolbar);
    chordRow->setContentsMargins(8, 4, 8, 4);
    chordRow->addWidget(m_infoButton);
    chordRow->addStretch(1);
    chordRow->addWidget(m_insertCellButton);
    chordRow->addWidget(m_deleteCellButton);
    chordRow->addSpacing(12);
    chordRow->addWidget(m_mainTextField);
    chordRow->addWidget(m_listButton);
    chordRow->addStretch(1);

    m_textToolbar = bar("textToolbar");
    m_textToolbar->setAccessibleName(text("editor.text_toolbar"));
    m_staffTextField = new EditorTextField(false);
    m_staffTextField->setObjectName(QStringLiteral("staffTextField"));
    m_staffTextField->setAccessibleName(text("editor.staff_text_field"));
    m_staffTextField->setFixedWidth(kStaffTextFieldWidth);
    styleField(*m_staffTextField);
    QAction* clearText = m_staffTextField->addAction(iconOf(kit::IconImages::imageOfClearIcon()),
                                                     QLineEdit::TrailingPosition);
    clearText->setText(text("editor.clear"));
    connect(clearText, &QAction::triggered, this, [this] {
        m_staffTextField->clear();
        m_editor->clearStaffTextField();
    });
    m_staffTextButton = toolButton({}, text("editor.staff_text_presets"), text("editor.presets"));
    // Stays off until abcButtonPressed, which leads into staff text, turns it on.
    m_staffTextButton->setEnabled(false);
    m_upButton = toolButton(kit::IconImages::imageOfEditorCursorUpIcon(), text("editor.raise_up"));
    m_downButton =
        toolButton(kit::IconImages::imageOfEditorCursorDownIcon(), text("editor.raise_down"));
    // Off until there is a text to raise; from then on fieldsChanged follows raiseButtonsEnabled.
    m_upButton->setEnabled(false);
    m_downButton->setEnabled(false);
    auto* textRow = new QHBoxLayout(m_textToolbar);
    textRow->setContentsMargins(8, 4, 8, 4);
    textRow->addStretch(1);
    textRow->addWidget(m_staffTextField);
    textRow->addWidget(m_staffTextButton);
    textRow->addSpacing(12);
    textRow->addWidget(m_upButton);
    textRow->addWidget(m_downButton);
    textRow->addStretch(1);

    connect(m_infoButton, &QToolButton::clicked, this, [this] { editInfoButtonPressed(); });
    connect(m_insertCellButton, &QToolButton::clicked, this, [this] { m_editor->insertBeat(); });
    connect(m_deleteCellButton, &QToolButton::clicked, this, [this] { m_editor->deleteBeat(); });
    connect(m_listButton, &QToolButton::clicked, this,
            [this] { chordSuggestionListButtonPressed(); });
    connect(m_staffTextButton, &QToolButton::clicked, this, [this] { staffTextButtonPressed(); });
    // The raise buttons act on pressed and released, not on clicked, because holding one repeats
    // the step until it is let go.
    connect(m_upButton, &QToolButton::pressed, this, [this] { m_editor->upTextButtonPressed(); });
    connect(m_downButton, &QToolButton::pressed, this,
            [this] { m_editor->downTextButtonPressed(); });
    for (QToolButton* raise : {m_upButton, m_downButton}) {
        connect(raise, &QToolButton::released, this, [this] { m_editor->raiseButtonsReleased(); });
    }

    EditorTextField& chord = *m_mainTextField;
    connect(&chord, &EditorTextField::textTyped, this,
            [this](const QString& text) { chordFieldEdited(text); });
    connect(&chord, &EditorTextField::nextPressed, this, [this] { m_editor->cursorRight(); });
    connect(&chord, &EditorTextField::backPressed, this, [this] { m_editor->cursorLeft(); });
    connect(&chord, &EditorTextField::linePressed, this,
            [this](int rows) { moveCursorRows(rows); });
    // Backspace in an empty field has nothing left to delete, so it steps back a cell like the
    // back key.
    connect(&chord, &EditorTextField::backspaceOnEmpty, this, [this] { m_editor->cursorLeft(); });
    connect(&chord, &EditorTextField::deleteCellPressed, this, [this] { m_editor->deleteBeat(); });
    connect(&chord, &EditorTextField::insertCellPressed, this, [this] { m_editor->insertBeat(); });
    EditorTextField& staff = *m_staffTextField;
    connect(&staff, &EditorTextField::textTyped, this,
            [this](const QString& text) { staffTextEdited(text); });
    // Return ends staff text entry. The mode changes first, so that the refresh after it finds the
    // toolbar and panel of chord entry.
    connect(&staff, &EditorTextField::returnPressed, this, [this] {
        setEntryMode(true, false);
        m_editor->updateTextFieldsAndButtons();
    });
    connect(&chord, &EditorTextField::codeTyped, this,
            [this](const QString& code) { m_editor->symbolButtonPressedWithCode(code); });
    // The switch can be typed as well as pressed, so the keyboard's shift button is set to match.
    // m_keyboard is made later, in buildLowerArea; it is read when the signal arrives, not here.
    connect(&chord, &EditorTextField::alternateTyped, this, [this](bool on) {
        m_editor->setAlternateChords(on);
        m_editor->updateTextFieldsAndButtons();
        m_keyboard->shiftButton()->setChecked(on);
    });
    for (EditorTextField* field : {&chord, &staff}) {
        connect(field, &EditorTextField::undoPressed, this, [this] { undoFromKeys(); });
        connect(field, &EditorTextField::redoPressed, this, [this] { redoFromKeys(); });
        // The key skips the disabled button, so the same condition is tested here.
        connect(field, &EditorTextField::savePressed, this, [this] {
            if (m_saveAction->isEnabled()) {
                saveButtonPressed();
            }
        });
    }
}

void SongEditorViewController::buildLowerArea() {
    // One of three panels shows at a time: the keyboard for chords, the picker, or a blank one for
    // staff text. The current panel is itself the record of whether the picker is open; see
    // pickerShown.
    m_lowerArea = new QStackedWidget(this);
    m_lowerArea->setFixedHeight(kKeyboardHeight);

    m_keyboard = new ChartEditorKeyboard(*m_services.defaults, m_services.scheduler->clock());
    m_keyboard->setObjectName(QStringLiteral("chartEditorKeyboard"));
    m_keyboard->setAccessibleName(text("editor.keyboard"));
    m_keyboard->setEditor(m_editor.get());
    // Uses the chord field, so buildToolbars must have run before.
    m_keyboard->setTextView(m_mainTextField);
    connect(m_keyboard, &ChartEditorKeyboard::abcButtonPressed, this,
            [this] { abcButtonPressed(); });
    connect(m_keyboard, &ChartEditorKeyboard::inputClicked, this, [this] { playInputClick(); });
    m_lowerArea->addWidget(m_keyboard);

    m_pickerPanel = new QWidget;
    m_pickerPanel->setAutoFillBackground(true);
    QPalette colors = m_pickerPanel->palette();
    colors.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::backgroundColor()));
    m_pickerPanel->setPalette(colors);
    m_picker = new QListWidget(m_pickerPanel);
    m_picker->setObjectName(QStringLiteral("pickerView"));
    m_picker->setAccessibleName(text("editor.picker"));
    m_picker->setFrameShape(QFrame::NoFrame);
    m_picker->setFont(kit::StyleKit::tablelViewTextFont());
    QPalette pickerColors = m_picker->palette();
    pickerColors.setColor(QPalette::Base, kit::toQColor(StyleKitIOS::backgroundColor()));
    pickerColors.setColor(QPalette::Text, kit::toQColor(StyleKitIOS::foregroundColor()));
    m_picker->setPalette(pickerColors);
    m_staffTextDoneButton = new QPushButton(text("__DONE__"), m_pickerPanel);
    m_staffTextDoneButton->setObjectName(QStringLiteral("staffTextDoneButton"));
    m_staffTextDoneButton->setAccessibleName(text("__DONE__"));
    m_staffTextDoneButton->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(0, 122, 255); color: white; border: none;"
                       " border-radius: 4px; padding: 6px 18px; }"
                       "QPushButton:pressed { background: rgb(59, 61, 62); }"));
    auto* pickerLayout = new QVBoxLayout(m_pickerPanel);
    pickerLayout->setContentsMargins(8, 6, 8, 6);
    pickerLayout->addWidget(m_staffTextDoneButton, 0, Qt::AlignRight);
    pickerLayout->addWidget(m_picker, 1);
    // A click chooses a row. Moving the current row, by code or with the arrow keys, does not.
    connect(m_picker, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickerRowChosen(m_picker->row(item)); });
    connect(m_staffTextDoneButton, &QPushButton::clicked, this,
            [this] { staffTextDoneButtonPressed(); });
    m_lowerArea->addWidget(m_pickerPanel);

    // Staff text comes from the computer's own keyboard.
    m_blankPanel = new QWidget;
    m_blankPanel->setAutoFillBackground(true);
    m_blankPanel->setPalette(colors);
    m_lowerArea->addWidget(m_blankPanel);
}

void SongEditorViewController::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    m_songView->update();
    m_editor->updateTextFieldsAndButtons();
    // focusEntryField does nothing while the editor is hidden, so the focus is set here, once it
    // is shown.
    focusEntryField();
    // Before it was shown the chart's view had no size of its own, so an early cursor
    // placement scrolled it down for no reason: start from the top, then bring the
    // cursor into the view as it now is.
    m_scroller->verticalScrollBar()->setValue(0);
    m_songView->updateCursorPosition();
}

void SongEditorViewController::redraw() {
    m_songView->update();
}

// The chart view draws the header from its own copy of the song; the chart itself comes
// from the grid.
void SongEditorViewController::infoChanged() {
    // The editor exists before the chart view, so a call can come when there is no view to update.
    if (m_songView == nullptr) {
        return;
    }
    const model::Song edited = m_editor->song();
    // Four header values are copied into the view's own song and the rest of that song is left as
    // it is.
    model::Song shown = m_songView->song();
    shown.title = edited.title;
    shown.composer = edited.composer;
    shown.style = edited.style;
    shown.keySignature = edited.keySignature;
    m_songView->setSong(shown);
    m_songView->update();
}

void SongEditorViewController::placeCursor() {
    m_songView->updateCursorPosition();
}

void SongEditorViewController::fieldsChanged() {
    // Showing the fields calls into the editor, which may report changed fields again. The inner
    // call returns at once and the outer one finishes the work.
    if (m_showingFields) {
        return;
    }
    m_showingFields = true;
    const EditorFields& fields = m_editor->fields();
    // setText moves the caret to the end and drops the selection, so it is called only for a
    // different text; typing in the middle of a chord keeps its place.
    if (m_mainTextField->text() != fields.chordText) {
        m_mainTextField->setText(fields.chordText);
    }
    // The call below takes back the flag and nothing more: with the flag set, chordFieldDidChange
    // returns before it reaches the cell.
    if (m_editor->justUpdatingTextField()) {
        // The field now shows the cell; nothing typed is pending, so the next keystroke
        // is the user's and must be read.
        m_editor->chordFieldDidChange(fields.chordText);
        // A cell reached anew (a click, the cursor keys, a key's code) shows its chord
        // selected, so what is typed next replaces it.
        m_mainTextField->selectAll();
    }
    QPalette colors = m_mainTextField->palette();
    colors.setColor(QPalette::Text, fields.chordTextRed
                                        ? QColor(Qt::red)
                                        : kit::toQColor(StyleKitIOS::foregroundColor()));
    m_mainTextField->setPalette(colors);
    m_mainTextField->setToolTip(fields.chordTextNote);
    m_mainTextField->setAccessibleDescription(fields.chordTextNote);
    if (m_staffTextField->text() != fields.staffText) {
        m_staffTextField->setText(fields.staffText);
    }
    m_listButton->setEnabled(fields.qualityListEnabled);
    m_upButton->setEnabled(fields.raiseButtonsEnabled);
    m_downButton->setEnabled(fields.raiseButtonsEnabled);
    m_keyboard->undoButton()->setEnabled(fields.undoEnabled);
    m_saveAction->setEnabled(fields.saveEnabled);
    m_songView->updateCursorPosition();
    // An open picker keeps the focus; otherwise each refresh gives it back to the field of the
    // current mode.
    if (!pickerShown()) {
        focusEntryField();
    }
    m_showingFields = false;
}

void SongEditorViewController::showNotice(const QString& key) {
    platform::ProgressOverlay::of(this).showError(foundation::tr(key));
}

void SongEditorViewController::focusEntryField() {
    if (!isVisible()) {
        return;
    }
    if (m_editor->mainEntryMode()) {
        m_mainTextField->setFocus();
    } else {
        m_staffTextField->setFocus();
    }
}

// Switches the editor, toolbars and lower area together, so they agree on the mode. It also closes
// an open picker, as it picks the panel itself. The second argument matters for staff text alone;
// chord entry takes the focus regardless.
void SongEditorViewController::setEntryMode(bool chordEntry, bool focusStaffText) {
    m_editor->setMainEntryMode(chordEntry);
    m_editorToolbar->setVisible(chordEntry);
    m_textToolbar->setVisible(!chordEntry);
    m_lowerArea->setCurrentWidget(chordEntry ? static_cast<QWidget*>(m_keyboard) : m_blankPanel);
    if (chordEntry) {
        m_mainTextField->setFocus();
    } else if (focusStaffText) {
        m_staffTextField->setFocus();
    }
}

bool SongEditorViewController::pickerShown() const {
    return m_lowerArea->currentWidget() == m_pickerPanel;
}

// Closing goes back to the panel of the current entry mode, so that mode must be set before the
// picker is hidden.
void SongEditorViewController::showPicker(bool shown) {
    if (shown) {
        m_lowerArea->setCurrentWidget(m_pickerPanel);
        m_picker->setFocus();
    } else {
        m_lowerArea->setCurrentWidget(m_editor->mainEntryMode() ? static_cast<QWidget*>(m_keyboard)
                                                                : m_blankPanel);
    }
}

// The rows must stand in the same order as the lists pickerDidSelectRow indexes, the chord
// qualities or the staff text presets, because a choice is passed on as a row number.
void SongEditorViewController::reloadPicker() {
    m_picker->clear();
    if (m_editor->mainEntryMode()) {
        // Read at each reload, so a change of the setting shows the next time the list is filled.
        const bool minorM = m_services.defaults->boolForKey(kUseMForMinorKey);
        m_picker->setIconSize(QSize(kQualityRowWidth, kQualityRowHeight));
        m_picker->setViewMode(QListView::IconMode);
        m_picker->setFlow(QListView::LeftToRight);
        m_picker->setWrapping(true);
        m_picker->setGridSize(QSize(kQualityRowWidth + 8, kQualityRowHeight + 8));
        for (const QString& quality : model::chordQualitiesArray()) {
            auto* item = new QListWidgetItem(
                iconOf(qualityImage(quality, minorM, devicePixelRatioF())), QString());
            // The item has a picture and no text, so the spelling goes into the tooltip and the
            // accessible text.
            item->setToolTip(quality);
            item->setData(Qt::AccessibleTextRole, quality);
            m_picker->addItem(item);
        }
    } else {
        // The same widget serves both lists, so the wrapping and grid of the quality icons are
        // undone here.
        m_picker->setViewMode(QListView::ListMode);
        m_picker->setWrapping(false);
        m_picker->setGridSize({});
        m_picker->addItems(SongEditor::staffTextPresets());
    }
}

void SongEditorViewController::chordSuggestionListButtonPressed() {
    const chart::EditorCell cell = chart::cellAt(m_editor->cellGrid(), m_editor->cursor());
    const QString main = chart::fieldText(cell.main);
    // The same rule as in addQualityToCurrentChord: a space or one of the symbols p, r, x and n is
    // no chord that could take a quality.
    const bool holdsChord =
        m_editor->alternateChords()
            ? cell.altRoot.has_value()
            : !(main == u' ' || main == u'p' || main == u'r' || main == u'x' || main == u'n');
    showPicker(true);
    if (holdsChord) {
        reloadPicker();
        // The row is a starting point and not a choice, so the list's signals are held back while
        // it is set.
        const QSignalBlocker quiet(m_picker);
        m_picker->setCurrentRow(kMinorQualityRow);
    }
}

void SongEditorViewController::staffTextButtonPressed() {
    showPicker(true);
    reloadPicker();
    const QSignalBlocker quiet(m_picker);
    // Starts on the prompt row, which pickerDidSelectRow ignores.
    m_picker->setCurrentRow(0);
}

// The picker stays open after a choice, so another row can be tried straight away.
void SongEditorViewController::pickerRowChosen(int row) {
    m_editor->pickerDidSelectRow(row);
}

void SongEditorViewController::abcButtonPressed() {
    m_staffTextButton->setEnabled(true);
    setEntryMode(false, true);
}

// Leaves the picker and staff text in one go; the fields are refreshed again after
// kStaffTextDoneMs, one second later.
void SongEditorViewController::staffTextDoneButtonPressed() {
    showPicker(false);
    setEntryMode(true, false);
    refreshFieldsLater(kStaffTextDoneMs);
}

void SongEditorViewController::refreshFieldsLater(int ms) {
    m_services.scheduler->afterMs(ms, this, [this] { m_editor->updateTextFieldsAndButtons(); });
}

void SongEditorViewController::chordFieldEdited(const QString& text) {
    // Closed before the text is passed on: fieldsChanged gives the field the focus only when no
    // picker is open.
    if (pickerShown()) {
        showPicker(false);  // a keyboard appearing hides the picker
    }
    m_editor->chordFieldDidChange(text);
}

void SongEditorViewController::staffTextEdited(const QString& text) {
    if (pickerShown()) {
        showPicker(false);
    }
    m_editor->staffTextFieldDidChange(text);
}

void SongEditorViewController::moveCursorRows(int rows) {
    const chart::EditorCellPosition at = m_editor->cursor();
    // Rows count from 1 to kRows. A step up from row 1 gives 0, is held at 1 and ends below,
    // without a refresh that could select the text anew.
    const int row = std::clamp(at.row + rows, 1, chart::EditorGeometry::kRows);
    if (row == at.row) {
        return;
    }
    m_editor->setCursor({at.column, row});
    m_editor->updateTextFieldsAndButtons();
}

void SongEditorViewController::undoFromKeys() {
    if (m_editor->canUndo()) {
        m_editor->undo();
    }
    // Runs even when there was nothing to undo, so the fields are brought back in line with the
    // cell either way.
    m_editor->updateTextFieldsAndButtons();
}

void SongEditorViewController::redoFromKeys() {
    if (m_editor->canRedo()) {
        m_editor->redo();
    }
    m_editor->updateTextFieldsAndButtons();
}

// Undo and redo wherever the keyboard is in the editor's window (the chart, the picker,
// a button): the text fields take the same keys themselves.
void SongEditorViewController::addUndoKeys() {
    // The parent owns the shortcut, and the window context lets it work whichever child has the
    // focus.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [this] { undoFromKeys(); });
    auto* redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, this, [this] { redoFromKeys(); });
}

void SongEditorViewController::playInputClick() {
    if (m_services.inputClicks != nullptr) {
        m_services.inputClicks->playInputClick();
    }
}

void SongEditorViewController::somethingHasChangedAfterLastSave() {
    m_editor->somethingHasChangedAfterLastSave();
}

std::optional<KeptEdit> SongEditorViewController::unsavedEdit() const {
    // After "DONT_SAVE" the save action is still enabled; m_closing is what keeps the discarded
    // edit from being handed out.
    if (!m_saveAction->isEnabled() || m_closing) {
        return std::nullopt;
    }
    // The old title goes along, so a renamed song can still be matched with its stored entry; it
    // is null when the title has not changed.
    return KeptEdit{m_editor->song(), m_editor->titleHasChangedFrom(), m_playlist};
}

// Returns true when the song has been stored in the book and the library written, and
// doneButtonPressed closes the editor on that result alone. The book can refuse before the change,
// during it, or when it is written out; in each case the editor stays open.
bool SongEditorViewController::save() {
    ::library::SongBook& book = *m_services.book;
    // Asked before anything changes: a refused save leaves the song screen and the lists
    // as stored, and the editor with its text and Save on. The window says why.
    if (!book.canStoreChange()) {
        return false;
    }
    // Taken once, so the book, the signal and the later announcement all get the same state.
    const model::Song song = m_editor->song();
    // One change of the library: a save or a list that reads it meanwhile sees the
    // song as it was or as it is now, never half renamed.
    const ::library::SongEditResult saved =
        book.saveEdit({song, m_editor->titleHasChangedFrom(), true});
    if (!saved.stored) {
        platform::showMessage(this, text("EDITOR_SAVE_FAILED"), text("EDITOR_SAVE_REFUSED"));
        return false;
    }
    m_didSaveSomething = true;
    m_lastSaved = song;
    // Stays true once set: a second save in the same editor finds the song already there, yet on
    // closing it still has to be announced as new.
    m_isNewSong = m_isNewSong || saved.added;
    if (m_actionSheet) {
        // The index -1 belongs to no item, so the sheet goes away without a choice.
        m_actionSheet->dismissWithIndex(-1);
    }
    // The book now has the song under its new title. If the old one stayed set, the next save
    // would look for a title that is gone. A null string, not merely an empty one, means no
    // rename.
    if (!m_editor->titleHasChangedFrom().isNull()) {
        m_editor->setTitleHasChangedFrom(QString());
    }
    m_editor->didSave();
    Q_EMIT songSaved(song);
    // Written now rather than in the background, so that a failure keeps the editor open
    // with the text and Save still on.
    const foundation::Status written = book.savePersistenceData();
    // A background save that was refused first has taken the song back already: this
    // save then finds nothing to write, but the song is not stored.
    if (!written.ok() || book.files().lastSaveFailed()) {
        // didSave has already marked the song as saved, before the write was tried; this takes
        // that back.
        m_editor->somethingHasChangedAfterLastSave();
        // The library's refusal is the window's alert, with its reason: one, not two.
        if (!written.ok() && written.error().key != QLatin1String("LIBRARY_READ_ONLY")) {
            const QString key = written.error().key;
            const QString detail = written.error().detail;
            // A message with "%@" gets the detail in its place. One without it gets the detail on
            // a second line, or stands alone when there is none.
            const bool fills = foundation::tr(key).contains(QLatin1String("%@"));
            platform::showMessage(this, text("EDITOR_SAVE_FAILED"),
                                  fills ? foundation::trFormat(key, detail)
                                  : detail.isEmpty()
                                      ? foundation::tr(key)
                                      : foundation::tr(key) + QStringLiteral("\n") + detail);
        }
        return false;
    }
    // Brings the save action into line with the editor, which now has nothing unsaved.
    fieldsChanged();
    return true;
}

void SongEditorViewController::saveButtonPressed() {
    (void)save();
}

// Reached from the Done button and from the sheet, whose Escape and close button end up here, so
// it can be called again while a question is open or the editor is closing.
void SongEditorViewController::doneButtonPressed() {
    if (m_closing) {
        return;
    }
    if (m_actionSheet && m_actionSheet->isShown()) {
        return;  // the open sheet answers first
    }
    // With nothing unsaved there is no question to ask.
    if (!m_saveAction->isEnabled()) {
        closeEditor();
        return;
    }
    auto* sheet = new ActionSheet(text("UNSAVED_CHANGES"), this);
    m_actionSheet = sheet;
    sheet->addItem(text("DONT_SAVE"), ButtonStyle::Destructive, this, [this] { closeEditor(); });
    sheet->addItem(text("__SAVE__"), ButtonStyle::Default, this, [this] {
        // A failed save leaves the editor open with its text, so the changes are not lost with it.
        if (save()) {
            closeEditor();
        }
    });
    sheet->addItem(text("__CANCEL__"), ButtonStyle::Cancel);
    // The sheet is still sending its own signal at this point, so it is deleted later, from the
    // event loop.
    connect(sheet, &ActionSheet::itemChosen, sheet, &QObject::deleteLater);
    sheet->showFromCommand(m_doneAction, this);
}

void SongEditorViewController::helpButtonPressed() {
    // Help replaces an open sheet, even the question about unsaved changes, while Done waits for
    // an open sheet to be answered.
    if (m_actionSheet && m_actionSheet->isShown()) {
        m_actionSheet->dismissWithIndex(-1);
    }
    auto* sheet = new ActionSheet(text("__HELP__"), this);
    m_actionSheet = sheet;
    sheet->addItem(text("__TUTORIALS__"), ButtonStyle::Default, this,
                   [this] { Q_EMIT tutorialsRequested(); });
    sheet->addItem(text("__HELP_AND_SUPPORT__"), ButtonStyle::Default, this,
                   [this] { Q_EMIT helpAndSupportRequested(); });
    sheet->addItem(text("__CANCEL__"), ButtonStyle::Cancel);
    connect(sheet, &ActionSheet::itemChosen, sheet, &QObject::deleteLater);
    sheet->showFromCommand(m_helpAction, this);
}

// Announces the last save, if any, with the song as it was saved: after "DONT_SAVE" the
// discarded changes are not what the library holds.
void SongEditorViewController::editInfoButtonPressed() {
    // One info sheet at a time: the pointer is cleared when the sheet is dismissed, and until then
    // further presses do nothing.
    if (m_infoSheet) {
        return;
    }
    m_mainTextField->setFocus();
    m_editor->saveSongToUndo();  // undo also reverts what the info screen changes
    // The song counts as changed from the moment the info screen opens, whatever is then done in
    // it.
    m_editor->somethingHasChangedAfterLastSave();
    auto* info = new EditInfoTVC(*this, *m_services.book, *m_services.scheduler);
    m_infoSheet = platform::FormSheet::present(info, this);
    // The info screen works on this editor's song, so on return the chart, the fields and the
    // focus are all renewed.
    connect(m_infoSheet, &platform::FormSheet::dismissed, this, [this] {
        m_infoSheet = nullptr;
        redraw();
        m_editor->updateTextFieldsAndButtons();
        focusEntryField();
    });
}

void SongEditorViewController::closeEditor() {
    if (m_closing) {
        return;
    }
    // Set before anything else, because the closer ends the sheet and a second Done or close must
    // then find nothing to do.
    m_closing = true;
    m_editor->removeAllUndoActions();
    // The closer is set by whoever presents the editor, here SongEditorSheet; without one the
    // closed signal still tells that the editor has ended.
    if (m_closer) {
        m_closer();
    }
    if (m_didSaveSomething && m_services.events != nullptr) {
        m_services.events->announceSongEdited(m_lastSaved, m_isNewSong);
    }
    // Tells the receiver whether anything was saved while the editor was open, not whether the
    // last changes were kept.
    Q_EMIT closed(m_didSaveSomething);
}

}  // namespace ui::editor
