/*
 * Commits one typed style name through saveAction, which both Done and Return trigger. The name is
 * cleaned, offered to the book, and then written through m_editedSong, a reference to the caller's
 * song, so the caller's copy changes without a signal. The song and the book are held by reference
 * and must outlive this screen.
 */
#include "ui/editor/custom_style_vc.h"

#include "foundation/localization.h"
#include "library/song_book.h"
#include "ui/editor/info_text_rules.h"
#include "ui/editor/style_selector_tvc.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/navigation_controller.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ui::editor {
namespace {

using kit::StyleKitIOS;

using kit::text;

}  // namespace

CustomStyleVC::CustomStyleVC(model::Song& editedSong, std::optional<QString> playlist,
                             ::library::SongBook& book, QWidget* parent)
    : Screen(parent), m_editedSong(editedSong), m_playlist(std::move(playlist)), m_book(book) {
    setObjectName(QStringLiteral("customStyle"));
    setTitle(text("__STYLE__"));
    setAccessibleName(text("__STYLE__"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, kit::toQColor(StyleKitIOS::tableViewCellBackgroundColor()));
    setPalette(colors);
    m_done = new QAction(text("__DONE__"), this);
    connect(m_done, &QAction::triggered, this, [this] { saveAction(); });
    navigationItem().setRightItem(m_done);

    m_inputField = new QLineEdit(this);
    m_inputField->setAccessibleName(text("__STYLE__"));
    m_inputField->setPlaceholderText(text("__STYLE__"));
    m_inputField->setFont(kit::StyleKit::tablelViewTextFont());
    m_inputField->setMinimumHeight(44);
    m_inputField->setTextMargins(10, 0, 0, 0);
    QPalette fieldColors = m_inputField->palette();
    fieldColors.setColor(QPalette::Base, kit::toQColor(StyleKitIOS::textFieldBackgroundColor()));
    fieldColors.setColor(QPalette::Text, kit::toQColor(StyleKitIOS::foregroundColor()));
    fieldColors.setColor(QPalette::PlaceholderText,
                         kit::toQColor(StyleKitIOS::foregroundDarkColor()));
    m_inputField->setPalette(fieldColors);
    QAction* clear =
        m_inputField->addAction(QIcon(QPixmap::fromImage(kit::IconImages::imageOfClearIcon())),
                                QLineEdit::TrailingPosition);
    clear->setText(text("editor.clear"));
    // Clearing just empties the field. The song keeps its style even if Done follows, because
    // saveAction skips an empty name.
    connect(clear, &QAction::triggered, m_inputField, &QLineEdit::clear);
    connect(m_inputField, &QLineEdit::returnPressed, this, [this] { saveAction(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->addWidget(m_inputField);
    layout->addStretch(1);
    // The field is the context object, so the connection ends if the field is destroyed.
    connect(this, &Screen::didAppear, m_inputField, [this] { m_inputField->setFocus(); });
}

void CustomStyleVC::saveAction() {
    const QString style = cleanedCustomStyle(m_inputField->text());
    // The cleaned name goes back into the field, so a refused name stays visible as it was tried.
    m_inputField->setText(style);
    // An empty name leaves the song and the style list as they were but still runs the steps
    // below, so Done then simply closes the screen.
    if (!style.isEmpty()) {
        // Shown chosen only once the store took it into the style list (a library that
        // can only be read refuses it, and its alert says why).
        if (!m_book.addSongStyle(style) && !m_book.songStyles().contains(style)) {
            // A false from addSongStyle is not enough to stop here: a name the list already holds
            // goes on and is chosen.
            return;
        }
        m_editedSong.style = style;
    }
    forgetPlayerStyle(m_book, m_editedSong.title, m_playlist);
    if (navigationController() != nullptr) {
        navigationController()->pop();
    }
}

}  // namespace ui::editor
