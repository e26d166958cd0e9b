/*
 * Shows a one-field form that names a new playlist or renames an existing one. The Return key and
 * the Done action both lead to saveAction(), which cleans the text, checks it against the existing
 * names and then either changes the library or hands the name to a receiver. Cancelling goes
 * through the form sheet when there is one. The finished signal reports the end of the form in
 * either case, and playlistsEdited goes out before it when the library was changed.
 */
#include "ui/library/playlist_name_screen.h"

#include <QAction>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_item.h"
#include "ui/platform/progress_overlay.h"

namespace ui::library {
namespace {

using kit::StyleKit;

constexpr int kFieldHeight = 44;
constexpr int kFieldMargin = 10;

// The first `units` UTF-16 units, widened to the end of the character they cut into.
QString cutWithoutSplitting(const QString& text, qsizetype units) {
    if (text.size() <= units) {
        return text;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(int(units));
    if (graphemes.isAtBoundary()) {
        return text.left(units);
    }
    const qsizetype end = graphemes.toNextBoundary();
    return end < 0 ? text : text.left(end);
}

}  // namespace

QString cleanedPlaylistName(const QString& typed) {
    const QString trimmed = model::stringByTrimmingSpaces(typed);
    // Emoji go before the length is measured, so they use up none of the allowed units. The result
    // may be empty, which saveAction() treats as nothing to save.
    const QString withoutEmoji = model::stringByRemovingEmoji(trimmed);
    return cutWithoutSplitting(withoutEmoji, kPlaylistNameMaxUnits);
}

PlaylistNameScreen::PlaylistNameScreen(Mode mode, ::library::SongBook& book,
                                       const foundation::Localization& strings,
                                       QString playlistToRename, Creation creation, QWidget* parent)
    : platform::Screen(parent),
      m_mode(mode),
      m_creation(creation),
      m_book(book),
      m_strings(strings),
      m_playlistToRename(std::move(playlistToRename)) {
    setTitle(strings.text(mode == Mode::NewPlaylist ? QStringLiteral("__NEW_PLAYLIST__")
                                                    : QStringLiteral("RENAME_PLAYLIST")));
    // Without this a child widget does not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(StyleKit::tableViewCellBackgroundColor()));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFieldMargin, kFieldMargin, kFieldMargin, kFieldMargin);
    auto field = std::make_unique<QLineEdit>();
    field->setFixedHeight(kFieldHeight);
    field->setClearButtonEnabled(true);
    field->setPlaceholderText(strings.text(QStringLiteral("PLAYLIST")));
    field->setAccessibleName(strings.text(QStringLiteral("PLAYLIST")));
    field->setTextMargins(kFieldMargin, 0, 0, 0);
    field->setFont(StyleKit::tablelViewTextFont());
    QPalette fieldColors = field->palette();
    fieldColors.setColor(QPalette::Text, kit::toQColor(StyleKit::foregroundColor()));
    fieldColors.setColor(QPalette::Base, kit::toQColor(StyleKit::textFieldBackgroundColor()));
    fieldColors.setColor(QPalette::PlaceholderText, kit::toQColor(StyleKit::foregroundDarkColor()));
    field->setPalette(fieldColors);
    if (mode == Mode::Rename) {
        field->setText(m_playlistToRename);
    }
    connect(field.get(), &QLineEdit::returnPressed, this, &PlaylistNameScreen::saveAction);
    // The layout is already installed on this screen, so addWidget() makes the screen the field's
    // parent and owner; m_field is a plain pointer that must not be deleted.
    m_field = field.release();
    layout->addWidget(m_field);
    layout->addStretch(1);

    auto* done = new QAction(strings.text(QStringLiteral("__DONE__")), this);
    done->setObjectName(QStringLiteral("done"));
    connect(done, &QAction::triggered, this, &PlaylistNameScreen::saveAction);
    auto* cancel = new QAction(strings.text(QStringLiteral("__CANCEL__")), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QAction::triggered, this, &PlaylistNameScreen::cancelAction);
    navigationItem().setRightItem(done);
    navigationItem().setLeftItem(cancel);
    // Focus given to the screen lands in the text field.
    setFocusProxy(m_field);
}

PlaylistNameScreen::~PlaylistNameScreen() = default;

PlaylistNameScreen* PlaylistNameScreen::presentNewPlaylist(QWidget* over, ::library::SongBook& book,
                                                           const foundation::Localization& strings,
                                                           Creation creation) {
    auto* screen = new PlaylistNameScreen(Mode::NewPlaylist, book, strings, {}, creation);
    auto* sheet = platform::FormSheet::present(screen, over);
    // Passes on a cancel that comes from the sheet itself, so a listener needs only the screen's
    // finished signal.
    connect(sheet, &platform::FormSheet::cancelled, screen, &PlaylistNameScreen::finished);
    screen->m_field->setFocus();
    return screen;
}

PlaylistNameScreen* PlaylistNameScreen::presentRename(QWidget* over, ::library::SongBook& book,
                                                      const foundation::Localization& strings,
                                                      const QString& playlistToRename) {
    // No creation mode is passed, because saveAction() disregards it when renaming.
    auto* screen = new PlaylistNameScreen(Mode::Rename, book, strings, playlistToRename);
    auto* sheet = platform::FormSheet::present(screen, over);
    connect(sheet, &platform::FormSheet::cancelled, screen, &PlaylistNameScreen::finished);
    screen->m_field->setFocus();
    return screen;
}

void PlaylistNameScreen::saveAction() {
    const QString name = cleanedPlaylistName(m_field->text());
    // The cleaned text is put back so that the user sees the name actually being checked, which
    // matters when the form stays open on a name already in use.
    m_field->setText(name);
    // This test has to come before the duplicate check: when renaming, the old name is itself in
    // playlistNames(), so confirming it unchanged would be reported as in use.
    if (name.isEmpty() || (m_mode == Mode::Rename && name == m_playlistToRename)) {
        close();
        return;
    }
    // The form stays open here, unlike on the other paths, so another name can be typed.
    if (m_book.playlistNames().contains(name)) {
        platform::ProgressOverlay::of(this).showError(
            m_strings.text(QStringLiteral("NAME_ALREADY_IN_USE")));
        return;
    }
    if (m_creation == Creation::Delegated && m_mode != Mode::Rename) {
        Q_EMIT nameReturned(name);  // its receiver asks whether the change can be stored
    } else if (!m_book.canStoreChange()) {
        // Refused and said: the lists keep the stored names.
    } else if (m_mode == Mode::Rename) {
        m_book.renamePlaylist(m_playlistToRename, name);
        Q_EMIT playlistsEdited();
    } else {
        m_book.createPlaylist(name);
        Q_EMIT playlistsEdited();
    }
    // Reached after a refused change as well, so the form closes whether or not the library took
    // the name. nameReturned or playlistsEdited has been emitted by now and thus precedes
    // finished.
    close();
}

void PlaylistNameScreen::cancelAction() {
    if (auto* sheet = platform::FormSheet::of(this)) {
        sheet->finishCancelled();
        return;
    }
    // Serves a screen shown without a sheet. With one, the present functions have tied the sheet's
    // cancelled signal to finished, so a second emit here is avoided by the return above.
    Q_EMIT finished();
}

void PlaylistNameScreen::close() {
    m_field->clearFocus();
    // Receivers hear of the end while the sheet is still up; it is told to finish only afterwards.
    // Without a sheet, the signal is all that happens, and taking the screen down is left to the
    // receiver.
    Q_EMIT finished();
    if (auto* sheet = platform::FormSheet::of(this)) {
        sheet->finishDone();
    }
}

}  // namespace ui::library
