#pragma once

#include <QDate>

#include <functional>
#include <optional>

#include "foundation/result.h"
#include "ui/more/backup_settings.h"
#include "ui/more/settings_routines.h"
#include "ui/more/settings_screen.h"

namespace library {
class SongBook;
}

namespace ui::more {

// How the backup page asks where to write and what to read, and what day it is.
struct BackupServices {
    // The file to write, proposed under `suggestedName`; empty: the user cancelled. A
    // save dialog when not set.
    std::function<QString(const QString& suggestedName)> chooseBackupFile;
    // The backup to restore; empty: cancelled. An open dialog when not set.
    std::function<QString()> chooseRestoreFile;
    std::function<QDate()> today;  // the system's date when not set
    // Where the style choices a backup carries are found; the program's own when not set.
    std::optional<SettingsEnvironment> environment;
};

// The backup page: the whole library and the settings written as one song-link page
// where the user chooses, and a restore from such a page, both through the library's
// interchange code.
class BackupScreen : public SettingsScreen {
    Q_OBJECT
public:
    BackupScreen(SettingsContext context, ::library::SongBook& book, BackupServices services,
                 QWidget* parent = nullptr);

    void backUp();
    void restore();

Q_SIGNALS:
    // A backup was written or restored: the success mark shows.
    void succeeded();
    // A restore brought songs in: the lists read the library again.
    void libraryRestored();

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;

private:
    void showFailure(const foundation::Error& error);

    ::library::SongBook& m_book;
    BackupServices m_services;
    QList<BackedUpSetting> m_settings;
};

}  // namespace ui::more
