/*
 * Runs the backup page, where the first section's row starts a backup and the second's a restore.
 * Both paths ask for a file, through the given service or else a file dialog, and pass it with the
 * one list of settings built in the constructor to the code that writes or reads the page. An
 * empty path ends either quietly, a failure ends in an alert, and the signals go out after the
 * work has succeeded.
 */
#include "ui/more/backup_screen.h"

#include <QDir>
#include <QFileDialog>

#include "foundation/log.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "ui/more/library_backup.h"

namespace ui::more {

BackupScreen::BackupScreen(SettingsContext context, ::library::SongBook& book,
                           BackupServices services, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("__BACKUP__")), parent),
      m_book(book),
      m_services(std::move(services)) {
    // The style choices' keys come from the environment, so the list is put together once here.
    // Backup and restore share it: a key left out would be neither written nor read back.
    const StyleChoiceKeys styles = styleChoiceKeys(
        m_services.environment ? *m_services.environment : standardSettingsEnvironment());
    m_settings = backedUpSettings(styles.instruments, styles.embellishments);
    // Loaded here because a virtual call made while the base class is constructed would not reach
    // this class's sections().
    reload();
}

QList<SettingsSection> BackupScreen::sections() const {
    SettingsRow backup;
    backup.text = text(QStringLiteral("BACK_UP_NOW"));
    backup.centred = true;
    SettingsRow restore;
    restore.text = text(QStringLiteral("RESTORE_FROM_BACKUP"));
    restore.centred = true;
    return {{QString(), {backup}, text(QStringLiteral("BACKUP_EXPLANATION")), 0},
            {QString(), {restore}, text(QStringLiteral("RESTORE_EXPLANATION")), 0}};
}

// The section numbers follow the order of the list in sections(); reordering one without the other
// would swap the two actions.
void BackupScreen::rowTapped(int section, int) {
    if (section == 0) {
        backUp();
    } else if (section == 1) {
        restore();
    }
}

void BackupScreen::backUp() {
    // Checked before a file is asked for. Changed settings alone make no backup: there must be a
    // song of the user's.
    if (m_book.userSongTitles().isEmpty()) {
        showAlert(text(QStringLiteral("NOTHING_TO_BACKUP")), QString());
        return;
    }
    // The name is used twice, as the proposed file name and as the name handed to writeBackup,
    // which stays the same when the user picks another file name.
    const QString name = backupName(m_services.today ? m_services.today() : QDate::currentDate());
    const QString suggested = name + QStringLiteral(".html");
    const QString path =
        m_services.chooseBackupFile
            ? m_services.chooseBackupFile(suggested)
            : QFileDialog::getSaveFileName(
                  this, text(QStringLiteral("__BACKUP__")),
                  QDir(foundation::Paths::documentsFolder()).filePath(suggested),
                  QStringLiteral("%1 (*.html)").arg(text(QStringLiteral("BACKUP_FILES"))));
    if (path.isEmpty()) {
        return;
    }
    const foundation::Status written = writeBackup(m_book, defaults(), m_settings, path, name);
    if (!written.ok()) {
        showFailure(written.error());
        return;
    }
    Q_EMIT succeeded();
}

void BackupScreen::restore() {
    // Asked before a file is chosen: nothing of a refused restore is shown.
    if (!m_book.canStoreChange()) {
        return;
    }
    const QString path =
        m_services.chooseRestoreFile
            ? m_services.chooseRestoreFile()
            : QFileDialog::getOpenFileName(
                  this, text(QStringLiteral("RESTORE_FROM_BACKUP")),
                  foundation::Paths::documentsFolder(),
                  QStringLiteral("%1 (*.html *.htm)").arg(text(QStringLiteral("BACKUP_FILES"))));
    if (path.isEmpty()) {
        return;
    }
    const foundation::Result<Restored> restored =
        restoreBackup(m_book, defaults(), m_settings, path);
    if (!restored.ok()) {
        showFailure(restored.error());
        return;
    }
    if (restored->settings) {
        announceVisualSettingsChanged();  // the chart takes the restored look
    }
    // Sent even when some records were refused, as those are reported last; the lists hear of the
    // change before the success mark.
    Q_EMIT libraryRestored();
    Q_EMIT succeeded();
    // As the window's other imports do: no record is left out without a word.
    if (!restored->refused.isEmpty()) {
        showAlert(text(QStringLiteral("IMPORT_ALERT_TITLE")),
                  ::library::input::refusedRecordsText(restored->refused));
    }
}

// The error's key doubles as the key of the alert's translated title, while the log gets it
// untranslated.
void BackupScreen::showFailure(const foundation::Error& error) {
    foundation::log("%@: %@", error.key, error.detail);
    showAlert(text(error.key), error.detail);
}

}  // namespace ui::more
