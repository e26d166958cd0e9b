/*
 * Runs the song screen's menu buttons: a press goes through prepareForMenu, and the matching
 * helper opens its menu only when that returns true. The helpers hold no sheet or dialog slot
 * here; this object keeps one of each, as weak pointers that turn null once the widget is
 * destroyed. The player's export calls pass straight to the exports helper.
 */
#include "ui/song/song_menus.h"

#include <QAction>
#include <QWidget>

#include "ui/platform/action_sheet.h"
#include "ui/platform/share_dialog.h"
#include "ui/song/song_edit_menu.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_playlist_menu.h"
#include "ui/song/song_share_menu.h"

namespace ui::song {

// The helpers receive this object while it is still being built; the host and services are
// declared before them, so both are already set.
SongMenus::SongMenus(SongMenuHost& host, SongMenuServices services, QObject* parent)
    : QObject(parent),
      m_host(host),
      m_services(std::move(services)),
      m_edit(std::make_unique<SongEditMenu>(*this)),
      m_share(std::make_unique<SongShareMenu>(*this)),
      m_playlist(std::make_unique<SongPlaylistMenu>(*this)),
      m_exports(std::make_unique<SongExports>(*this)) {}

SongMenus::~SongMenus() {
    // The dialog is made over the host's widget, not as a child of this object, so it is deleted
    // here.
    if (m_shareDialog) {
        delete m_shareDialog.data();
    }
}

void SongMenus::editButtonPressed() {
    if (prepareForMenu(MenuButton::Edit)) {
        m_edit->open();
    }
}

void SongMenus::shareButtonPressed() {
    if (prepareForMenu(MenuButton::Share)) {
        m_share->open();
    }
}

bool SongMenus::prepareForMenu(MenuButton button) {
    // Tested first, so a refused press closes nothing and emits nothing.
    if (m_host.chordDiagramsDetailsAreShowing()) {
        return false;
    }
    if (button == MenuButton::Edit || button == MenuButton::Share) {
        Q_EMIT stripBarsForgotten();
    }
    if (m_sheet) {
        m_sheet->dismissWithIndex(-1);
    }
    if (m_shareDialog) {
        m_shareDialog->close();
    }
    Q_EMIT trayCloseRequested();
    Q_EMIT stripsDismissed();
    return true;
}

void SongMenus::showSheet(platform::ActionSheet* sheet, const QAction* command) {
    // Showing the current sheet again keeps it. Another one is deleted later from the event loop,
    // so a handler of the old sheet that opens the next can still return.
    if (m_sheet && m_sheet != sheet) {
        m_sheet->dismissWithIndex(-1);
        m_sheet->deleteLater();
    }
    if (sheet->parent() != this) {
        sheet->setParent(this);
    }
    m_sheet = sheet;
    sheet->showFromCommand(command, m_host.menuParent());
}

void SongMenus::presentShareDialog(const QString& path) {
    if (m_shareDialog) {
        m_shareDialog->close();
    }
    const QString title = m_host.shownSong().titleWithArticleInTheFront();
    auto* dialog = new platform::ShareDialog(path, title.isEmpty() ? path : title,
                                             m_services.shareEnvironment, m_host.menuParent());
    // Closing also deletes the dialog, which empties m_shareDialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_shareDialog = dialog;
    dialog->presentFromCommand(m_host.shareCommand());
}

void SongMenus::presentExportScreen() {
    m_exports->presentExportScreen();
}

void SongMenus::updateExportScreen(const ::player::ExportScreenState& state) {
    m_exports->updateExportScreen(state);
}

void SongMenus::dismissExportScreen() {
    m_exports->dismissExportScreen();
}

void SongMenus::shareAudioFileAtPath(const QString& path) {
    m_exports->shareAudioFileAtPath(path);
}

void SongMenus::showExportFailure(const foundation::Error& error) {
    m_exports->showFailure(error);
}

}  // namespace ui::song
