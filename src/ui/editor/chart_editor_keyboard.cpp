/*
 * Builds a key pad of four rows, lays its buttons out by hand and turns presses into field text or
 * editor calls. Character keys pass the mouse through to the pad, which finds the key by position,
 * clicks on press and acts on release, while function keys handle their own mouse events. The same
 * character buttons serve both pages: the page is loaded into them again after each layout,
 * because key pictures are drawn for the key's size. Next, cursor left and delete repeat while
 * held, driven by the clock and a generation counter for each of them. Editor and field may each
 * be absent, and the handlers check for that.
 */
#include "ui/editor/chart_editor_keyboard.h"

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "ui/editor/keyboard_key_images.h"
#include "ui/editor/song_editor.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <vector>

namespace ui::editor {
namespace {

// A held key acts at 0 ms, at 500 ms and then every 100 ms: one held for a full second acts seven
// times, the last at 1000 ms.
constexpr int kFirstRepeatMs = 500;
constexpr int kNextRepeatMs = 100;
constexpr int kKeyGap = 6;
// The units of each row in layoutKeys must add up to this, or the row ends short of the right
// margin or runs past it.
constexpr double kRowUnits = 11.0;
constexpr int kPadContentInset = 30;

const char* const kKeyStyle =
    "QPushButton { background: rgb(64, 67, 70); color: white; border: none;"
    " border-radius: 5px; }"
    "QPushButton:pressed, QPushButton:checked { background: rgb(120, 124, 128); }"
    "QPushButton:disabled { color: rgb(110, 110, 110); }";
const char* const kFunctionKeyStyle =
    "QPushButton { background: rgb(40, 42, 44); color: white; border: none;"
    " border-radius: 5px; }"
    "QPushButton:pressed, QPushButton:checked { background: rgb(120, 124, 128); }"
    "QPushButton:disabled { color: rgb(90, 90, 90); }";

QString lowerText(const char* key) {
    return foundation::Localization::shared().text(QLatin1String(key)).toLower();
}

QFont systemFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

// A square screen, or no screen at all, counts as portrait.
bool primaryScreenIsLandscape() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->size().width() > screen->size().height();
}

// One key of a row and its width in row units; a row is 11 units wide.
struct Slot {
    QPushButton* key;
    double units;
};

}  // namespace

ChartEditorKeyboard::ChartEditorKeyboard(const foundation::Defaults& defaults,
                                         foundation::Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_useMforMinor(defaults.boolForKey(kUseMForMinorKey)) {
    // The size is set before the keys exist. Qt holds back the resize event of a widget that is
    // not yet shown, so layoutKeys does not run here on null key pointers.
    resize(primaryScreenIsLandscape() ? QSize(480, 162) : QSize(320, 216));
    QPalette background = palette();
    background.setColor(QPalette::Window,
                        kit::toQColor(kit::StyleKitIOS::customKeyboardIPadColor()));
    setPalette(background);
    setAutoFillBackground(true);
    buildKeys();
    wireFunctionKeys();
    // The keys still have their default size here; updateConstraintsToLandscape lays them out and
    // loads the page again, which draws the pictures at the right size.
    loadCharactersWithArray(chordPage());
    updateConstraintsToLandscape(primaryScreenIsLandscape());
}

ChartEditorKeyboard::~ChartEditorKeyboard() = default;

void ChartEditorKeyboard::inputClick() {
    Q_EMIT inputClicked();
}

void ChartEditorKeyboard::buildKeys() {
    for (int i = 0; i < kKeyboardKeyCount; ++i) {
        auto* key = new QPushButton(this);
        key->setStyleSheet(QLatin1String(kKeyStyle));
        key->setFocusPolicy(Qt::NoFocus);
        // The keyboard follows the touch itself, so a slide from key to key works.
        key->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_characterKeys[i] = key;
    }
    // Unlike the character keys, these receive the mouse themselves, so their own signals drive
    // them. No key takes the focus, which leaves it with the field being edited.
    const auto functionKey = [this](const QString& title) {
        auto* key = new QPushButton(title, this);
        key->setStyleSheet(QLatin1String(kFunctionKeyStyle));
        key->setFocusPolicy(Qt::NoFocus);
        return key;
    };
    m_shiftButton = functionKey(QStringLiteral("\u21E7"));
    m_shiftButton->setCheckable(true);
    m_shiftButton->setFont(kit::StyleKit::customKeyboardFont());
    m_undoButton = functionKey({});
    m_returnButton = functionKey(foundation::Localization::shared().text(QStringLiteral("NEXT")));
    m_spaceButton = functionKey(lowerText("__SYMBOLS__"));
    m_abcButton = functionKey(QStringLiteral("abc"));
    m_backButton = functionKey({});
    m_deleteButton = functionKey(QStringLiteral("\u232B"));
    m_deleteButton->setFont(kit::StyleKit::customKeyboardFont());
    for (QPushButton* key : {m_returnButton, m_spaceButton, m_abcButton}) {
        key->setFont(kit::StyleKit::tablelViewTextFont());
    }
    // The keys drawn as a picture or a sign say what they are; undo names its desktop
    // key in its tooltip (the accessible description).
    const foundation::Localization& strings = foundation::Localization::shared();
    m_shiftButton->setAccessibleName(strings.text(QStringLiteral("editor.shift")));
    m_undoButton->setAccessibleName(strings.text(QStringLiteral("editor.undo")));
    m_undoButton->setToolTip(QStringLiteral("%1 (%2)").arg(
        m_undoButton->accessibleName(),
        QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    m_backButton->setAccessibleName(strings.text(QStringLiteral("editor.cursor_left")));
    m_deleteButton->setAccessibleName(strings.text(QStringLiteral("editor.delete")));
}

// The next and abc keys keep their content inset while their title fits within it; a
// narrow key gives up inset rather than cut its title.
void ChartEditorKeyboard::insetTitles() {
    // Depends on fitNextTitle having run, since it measures with the key's current font. A 66
    // pixel key with a 40 pixel title has 26 to spare, giving an inset of 26 / 2 - 4 = 9; a title
    // wider than its key gives 0.
    for (QPushButton* key : {m_returnButton, m_abcButton}) {
        const int room = key->width() - QFontMetrics(key->font()).horizontalAdvance(key->text());
        const int inset = std::clamp(room / 2 - 4, 0, kPadContentInset);
        // Setting a style sheet replaces the earlier one, so the colours have to be given again
        // along with the padding.
        key->setStyleSheet(
            QLatin1String(kFunctionKeyStyle) +
            QStringLiteral("QPushButton { padding-left: %1px; padding-right: %1px; }").arg(inset));
    }
}

void ChartEditorKeyboard::wireFunctionKeys() {
    // Repeating keys need both edges of the press. Qt also reports a release when the pointer is
    // dragged off a held button and a new press when it comes back, so sliding off stops the
    // repeat and returning starts it afresh with the long delay.
    connect(m_returnButton, &QPushButton::pressed, this, [this] { startRepeat(Repeat::Next); });
    connect(m_returnButton, &QPushButton::released, this, [this] { stopRepeat(Repeat::Next); });
    connect(m_backButton, &QPushButton::pressed, this, [this] { startRepeat(Repeat::Back); });
    connect(m_backButton, &QPushButton::released, this, [this] { stopRepeat(Repeat::Back); });
    connect(m_deleteButton, &QPushButton::pressed, this, [this] { startRepeat(Repeat::Delete); });
    connect(m_deleteButton, &QPushButton::released, this, [this] { stopRepeat(Repeat::Delete); });
    // The shift key's look follows the editor's flag, not the button's own toggling.
    connect(m_shiftButton, &QPushButton::clicked, this, [this] { shiftPressed(); });
    connect(m_undoButton, &QPushButton::clicked, this, [this] { undoPressed(); });
    connect(m_spaceButton, &QPushButton::clicked, this, [this] { spacePressed(); });
    connect(m_abcButton, &QPushButton::clicked, this, &ChartEditorKeyboard::abcButtonPressed);
}

void ChartEditorKeyboard::setTextView(QLineEdit* field) {
    m_textView = field;
}

void ChartEditorKeyboard::updateConstraintsToLandscape(bool /*landscape*/) {
    const bool landscape = primaryScreenIsLandscape();
    m_top = landscape ? 8 : 5;
    m_divider = landscape ? 8 : 5;
    m_side = landscape ? 5 : 4;
    m_bottom = landscape ? 8 : 6;
    // The margins feed only the layout, so new ones take effect through this call.
    layoutKeys();
}

// Entry i of the page belongs to key i. Each key is reset first, because it may still carry the
// other page's picture, title or hidden state. An empty code leaves a gap in the row: the key is
// hidden and disabled, and keyAt passes over it.
void ChartEditorKeyboard::loadCharactersWithArray(const KeyboardPage& page) {
    for (int i = 0; i < kKeyboardKeyCount; ++i) {
        QPushButton* key = m_characterKeys[i];
        const QString& code = page[i];
        key->setVisible(true);
        key->setEnabled(true);
        key->setProperty("tag", i);
        key->setIcon({});
        key->setText({});
        key->setAccessibleName(keyAccessibleName(code));
        if (code.isEmpty()) {
            key->setVisible(false);
            key->setEnabled(false);
        } else if (keyImageName(code)) {
            showImage(key, code);
        } else {
            const QString title = keyTitle(code, m_useMforMinor);
            key->setText(title);
            // One-character titles use the keyboard font; longer ones use the system font at 22
            // pixels.
            key->setFont(title.size() == 1 ? kit::StyleKit::customKeyboardFont() : systemFont(22));
        }
    }
}

void ChartEditorKeyboard::showImage(QPushButton* key, const QString& code) {
    // Time signatures sit a little right and high; other images keep 1 point all round.
    const QMargins insets = code.startsWith(u'T') ? QMargins(2, 0, 0, 4) : QMargins(1, 1, 1, 1);
    // The margins enter only as a reduction in size: a 22 by 47 key gets a 20 by 43 picture for a
    // time signature and 20 by 45 for the others.
    const QSize size = key->size().shrunkBy(insets);
    // A key too small for a picture keeps the empty icon it was just given.
    if (size.isEmpty()) {
        return;
    }
    const QImage image = keyboardKeyImage(*keyImageName(code), size, devicePixelRatioF());
    key->setIcon(QIcon(QPixmap::fromImage(image)));
    key->setIconSize(size);
}

void ChartEditorKeyboard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutKeys();
}

void ChartEditorKeyboard::layoutKeys() {
    const auto& k = m_characterKeys;
    // Character keys 0-10 and 11-21 fill the first two rows, 22-30 sit between shift and delete,
    // and 31 and 32 open the last row, whose widths 1 + 1 + 1.5 + 3 + 1 + 1 + 2.5 make 11.
    std::vector<std::vector<Slot>> rows(4);
    for (int i = 0; i <= 10; ++i) {
        rows[0].push_back({k[i], 1});
        rows[1].push_back({k[i + 11], 1});
    }
    rows[2].push_back({m_shiftButton, 1});
    for (int i = 22; i <= 30; ++i) {
        rows[2].push_back({k[i], 1});
    }
    rows[2].push_back({m_deleteButton, 1});
    rows[3] = {{k[31], 1},        {k[32], 1},        {m_abcButton, 1.5},   {m_spaceButton, 3},
               {m_undoButton, 1}, {m_backButton, 1}, {m_returnButton, 2.5}};

    // One gap is added because the last key's trailing gap falls outside the row. At width 320
    // with side margins of 4, a step is (320 - 8 + 6) / 11 = 28.9, so a one-unit key is 28 - 6 =
    // 22 wide and the last one spans 293 to 315.
    const double step = (width() - 2.0 * m_side + kKeyGap) / kRowUnits;
    // Three dividers separate four rows: at height 216 in portrait, (216 - 5 - 6 - 15) / 4 = 47.5.
    const double rowHeight = (height() - m_top - m_bottom - 3.0 * m_divider) / 4.0;
    for (int r = 0; r < 4; ++r) {
        const int y = static_cast<int>(m_top + r * (rowHeight + m_divider));
        double units = 0;
        for (const Slot& slot : rows[r]) {
            // Positions come from the running sum of units rather than from the previous key's
            // rounded width, so rounding errors do not add up along the row.
            const int x = static_cast<int>(m_side + units * step);
            const int w = static_cast<int>(slot.units * step) - kKeyGap;
            slot.key->setGeometry(x, y, std::max(w, 1), std::max(static_cast<int>(rowHeight), 1));
            units += slot.units;
        }
    }
    // Undo and cursor left are both one unit wide, so one size serves both pictures.
    const QSize iconSize = m_undoButton->size().shrunkBy({6, 6, 6, 6});
    if (!iconSize.isEmpty()) {
        m_undoButton->setIcon(
            QPixmap::fromImage(keyboardKeyImage("undo", iconSize, devicePixelRatioF())));
        m_undoButton->setIconSize(iconSize);
        m_backButton->setIcon(
            QPixmap::fromImage(keyboardKeyImage("cursor_left", iconSize, devicePixelRatioF())));
        m_backButton->setIconSize(iconSize);
    }
    // These three steps need the new key sizes, and the font must be settled before the inset is
    // measured from it.
    fitNextTitle();
    insetTitles();
    loadCharactersWithArray(page());
}

// The next key's title shrinks until it fits between the key's content insets.
void ChartEditorKeyboard::fitNextTitle() {
    QFont font = kit::StyleKit::tablelViewTextFont();
    // A 102 pixel key leaves 102 - 60 - 4 = 38 for the title. The font starts from the full size
    // on each call, so the title can grow again when the keyboard widens; shrinking stops at 8
    // pixels even if the title is still too wide.
    const int room = m_returnButton->width() - 2 * kPadContentInset - 4;
    while (font.pixelSize() > 8 &&
           QFontMetrics(font).horizontalAdvance(m_returnButton->text()) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    m_returnButton->setFont(font);
}

// Returns -1 in the gaps, over blank entries and over function keys. The test is isHidden, not
// isVisible, so it depends on the key's own state and not on whether the keyboard is on screen.
int ChartEditorKeyboard::keyAt(QPoint point) const {
    for (int i = 0; i < kKeyboardKeyCount; ++i) {
        const QPushButton* key = m_characterKeys[i];
        if (!key->isHidden() && key->geometry().contains(point)) {
            return i;
        }
    }
    return -1;
}

// Shows at most one key as pressed; -1 clears them all. setDown changes only the look and emits no
// clicked signal, so nothing is typed from here.
void ChartEditorKeyboard::highlightOnly(int index) {
    for (int i = 0; i < kKeyboardKeyCount; ++i) {
        m_characterKeys[i]->setDown(i == index);
    }
    if (index >= 0) {
        m_characterKeys[index]->raise();
    }
}

// Pressing only highlights and clicks; the key acts in mouseReleaseEvent.
void ChartEditorKeyboard::mousePressEvent(QMouseEvent* event) {
    const int index = keyAt(event->position().toPoint());
    const bool live = index >= 0 && m_characterKeys[index]->isEnabled();
    highlightOnly(live ? index : -1);
    if (live) {
        inputClick();
    }
}

void ChartEditorKeyboard::mouseMoveEvent(QMouseEvent* event) {
    const int index = keyAt(event->position().toPoint());
    highlightOnly(index >= 0 && m_characterKeys[index]->isEnabled() ? index : -1);
}

// The key under the release point counts, not the one first pressed: press one key, slide to its
// neighbour and let go, and the neighbour acts. Letting go in a gap or over a function key types
// nothing.
void ChartEditorKeyboard::mouseReleaseEvent(QMouseEvent* event) {
    const int index = keyAt(event->position().toPoint());
    highlightOnly(-1);
    if (index >= 0) {
        m_characterKeys[index]->raise();
        characterPressed(index);
    }
}

void ChartEditorKeyboard::characterPressed(int index) {
    // The index is looked up in the page showing now. A result either carries a code, which goes
    // to the editor and bypasses the field, or text for the field.
    const std::optional<KeyPress> press = keyPress(page(), index, m_useMforMinor);
    if (!press) {
        return;
    }
    if (press->sendsCode) {
        if (m_editor != nullptr) {
            m_editor->symbolButtonPressedWithCode(press->text);
        }
        return;
    }
    insertText(press->text);
}

void ChartEditorKeyboard::insertText(const QString& text) {
    if (m_textView == nullptr) {
        return;
    }
    // Inserts at the field's cursor and replaces any selection, as QLineEdit does.
    m_textView->insert(text);
    textDidChange();
}

// The editor reads the field's whole text after each change.
void ChartEditorKeyboard::textDidChange() {
    if (m_editor != nullptr && m_textView != nullptr) {
        m_editor->chordFieldDidChange(m_textView->text());
    }
}

void ChartEditorKeyboard::deleteStep() {
    inputClick();
    // Delete works on the field until it is empty; from then on each step moves the editor's
    // cursor left instead, also within one long hold.
    if (m_textView != nullptr && !m_textView->text().isEmpty()) {
        m_textView->backspace();
        textDidChange();
    } else if (m_editor != nullptr) {
        m_editor->cursorLeft();
    }
}

// The checkable button has already toggled itself when this runs. Without an editor that toggle is
// reversed; with one, the button is set from the editor's flag after the refresh.
void ChartEditorKeyboard::shiftPressed() {
    inputClick();
    if (m_editor == nullptr) {
        m_shiftButton->setChecked(!m_shiftButton->isChecked());  // undo the button's toggle
        return;
    }
    m_editor->setAlternateChords(!m_editor->alternateChords());
    m_editor->updateTextFieldsAndButtons();
    m_shiftButton->setChecked(m_editor->alternateChords());
}

void ChartEditorKeyboard::undoPressed() {
    inputClick();
    if (m_editor == nullptr) {
        return;
    }
    if (m_editor->canUndo()) {
        m_editor->undo();  // also marks the song as changed since the last save
    }
    // The refresh runs even when there was nothing to undo.
    m_editor->updateTextFieldsAndButtons();
}

void ChartEditorKeyboard::spacePressed() {
    inputClick();
    // The mode flips first because page() depends on it. The key's label names the page it leads
    // to, so the chord page shows the symbols label.
    m_chordMode = !m_chordMode;
    m_spaceButton->setText(lowerText(m_chordMode ? "__SYMBOLS__" : "__CHORDS__"));
    loadCharactersWithArray(page());
    textDidChange();
}

void ChartEditorKeyboard::startRepeat(Repeat repeat) {
    // The new number outdates any tick left from an earlier hold of the same key. It is taken
    // before the first run, so a release that happens during that run also stops the tick
    // scheduled below.
    const int generation = ++m_repeatGeneration[static_cast<int>(repeat)];
    runRepeat(repeat);
    m_repeatCalls[static_cast<size_t>(repeat)] = m_clock.schedule(
        kFirstRepeatMs, [this, repeat, generation] { repeatTick(repeat, generation); });
}

// The pending call stays scheduled, but repeatTick finds a different number and returns without
// acting or scheduling another.
void ChartEditorKeyboard::stopRepeat(Repeat repeat) {
    ++m_repeatGeneration[static_cast<int>(repeat)];
}

void ChartEditorKeyboard::repeatTick(Repeat repeat, int generation) {
    if (generation != m_repeatGeneration[static_cast<int>(repeat)]) {
        return;
    }
    runRepeat(repeat);
    m_repeatCalls[static_cast<size_t>(repeat)] = m_clock.schedule(
        kNextRepeatMs, [this, repeat, generation] { repeatTick(repeat, generation); });
}

// Runs one step of a held key, for the first press and for each repeat alike; delete makes its
// click inside deleteStep.
void ChartEditorKeyboard::runRepeat(Repeat repeat) {
    switch (repeat) {
        case Repeat::Next:
            inputClick();
            if (m_editor != nullptr) {
                m_editor->cursorRight();
            }
            break;
        case Repeat::Back:  // the cursor-left key repeats silently
            if (m_editor != nullptr) {
                m_editor->cursorLeft();
            }
            break;
        case Repeat::Delete:
            deleteStep();
            break;
    }
}

}  // namespace ui::editor
