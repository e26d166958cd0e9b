/*
 * Builds one table row from a caption label and a line edit, and passes the field's user edits and
 * return key on as signals that carry the row number. A validator on the field strips refused
 * characters before an edit is reported, so listeners receive cleaned text. Both children belong
 * to the cell and are placed by layOut, which runs at the end of construction and again on every
 * resize.
 */
#include "ui/editor/labeled_text_field_cell.h"

#include "foundation/localization.h"
#include "ui/editor/info_text_rules.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace ui::editor {
namespace {

// The caption covers x 4 to 84, which leaves 10 pixels before the field at 94.
constexpr int kCaptionX = 4;
constexpr int kCaptionWidth = 80;
constexpr int kFieldX = 94;
constexpr int kFieldRightMargin = 8;

// Typing one of the refused characters changes nothing; a paste keeps the rest of its
// text.
class RefusedCharacters final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const qsizetype before = input.size();
        const QString cleaned = withoutRefusedInfoCharacters(input);
        if (cleaned.size() != before) {
            // The part before the cursor is cleaned by itself to find the new position: with the
            // cursor at 7 and two refused characters before it, it moves to 5.
            const QString head = withoutRefusedInfoCharacters(input.left(pos));
            input = cleaned;
            pos = static_cast<int>(head.size());
        }
        // Invalid would make the line edit throw away the whole paste, and anything but Acceptable
        // would also hold back returnPressed.
        return Acceptable;
    }
};

}  // namespace

LabeledTextFieldCell::LabeledTextFieldCell(int row, QWidget* parent) : QWidget(parent), m_row(row) {
    // Without this Qt would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window,
                    kit::toQColor(kit::StyleKitIOS::tableViewCellBackgroundColor()));
    setPalette(colors);
    setMinimumHeight(44);

    m_leftLabel = new QLabel(this);
    QFont caption = font();
    caption.setBold(true);
    caption.setPixelSize(12);
    m_leftLabel->setFont(caption);
    m_leftLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kit::setTextColor(*m_leftLabel, gfx::Color::rgba(0.285, 0.376, 0.541, 1));

    m_rightTextField = new QLineEdit(this);
    QFont field = font();
    field.setPixelSize(16);
    m_rightTextField->setFont(field);
    m_rightTextField->setFrame(false);
    // setValidator does not take ownership; the field is made the parent so that the validator is
    // deleted with it.
    m_rightTextField->setValidator(new RefusedCharacters(m_rightTextField));
    m_rightTextField->setInputMethodHints(Qt::ImhNoPredictiveText);
    QPalette fieldColors = m_rightTextField->palette();
    fieldColors.setColor(QPalette::Base,
                         kit::toQColor(kit::StyleKitIOS::tableViewCellBackgroundColor()));
    fieldColors.setColor(QPalette::Text, kit::toQColor(kit::StyleKitIOS::foregroundColor()));
    m_rightTextField->setPalette(fieldColors);
    QAction* clearButton =
        m_rightTextField->addAction(QIcon(QPixmap::fromImage(kit::IconImages::imageOfClearIcon())),
                                    QLineEdit::TrailingPosition);
    clearButton->setText(foundation::tr(QStringLiteral("editor.clear")));
    connect(clearButton, &QAction::triggered, this, [this] { clear(); });
    // textEdited fires for the user's edits but not for setText, so filling the field from code is
    // not reported as an edit.
    connect(m_rightTextField, &QLineEdit::textEdited, this,
            [this](const QString& text) { Q_EMIT textEdited(m_row, text); });
    connect(m_rightTextField, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT returnPressed(m_row); });
    layOut();
}

void LabeledTextFieldCell::setEditable(bool editable) {
    m_editable = editable;
    m_rightTextField->setReadOnly(!editable);
    m_rightTextField->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    // Mouse events now pass through the field and its clear button to the cell behind. Read-only
    // alone would still let the field take focus and the button empty it.
    m_rightTextField->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
}

void LabeledTextFieldCell::clear() {
    // QLineEdit::clear emits textChanged but not textEdited, the signal the constructor forwards.
    m_rightTextField->clear();
}

void LabeledTextFieldCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void LabeledTextFieldCell::layOut() {
    const QRect frame = rect();
    // The caption's text at this moment picks the layout. In a cell 320 wide the field gets x 94
    // and width 218 beside a caption, or x 10 and width 300 without one. Both leave the bottom
    // pixel row to the cell's background.
    if (!m_leftLabel->text().isEmpty()) {
        m_leftLabel->show();
        m_leftLabel->setGeometry(frame.x() + kCaptionX, frame.y(), kCaptionWidth,
                                 frame.height() - 1);
        m_rightTextField->setGeometry(frame.x() + kFieldX, frame.y(),
                                      frame.width() - kFieldX - kFieldRightMargin,
                                      frame.height() - 1);
    } else {
        m_leftLabel->hide();
        m_rightTextField->setGeometry(frame.x() + 10, frame.y(), frame.width() - 20,
                                      frame.height() - 1);
    }
}

}  // namespace ui::editor
