#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "app/launch_screens.h"
#include "ui/more/backup_screen.h"
#include "ui/more/more_table.h"
#include "ui/more/settings_screen.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"

namespace library {
class SongBook;
}
namespace ui::platform {
class FormSheet;
class NavigationController;
}  // namespace ui::platform

namespace app {

// Opens the screens of the More tab's rows on its stack, the chord-chart settings and
// the tutorials as sheets over the window, and the welcome or what's-new screen.
class MorePresenter : public QObject {
    Q_OBJECT
public:
    // `stack` is the More tab's navigation stack; `window` the sheets' parent.
    MorePresenter(ui::more::SettingsContext context, library::SongBook& book,
                  ui::platform::NavigationController* stack, QWidget* window,
                  QObject* parent = nullptr);

    // The screen, page, sheet or link of a row of the More screen.
    void openRow(ui::more::MoreRow row);
    // The chord-chart settings as a sheet (the song screen's chart-settings button).
    ui::platform::FormSheet* presentChartSettings();
    // The tutorials list in its modal form, as a sheet (the help buttons).
    ui::platform::FormSheet* presentTutorials();
    // The welcome or the what's-new screen as a sheet; nothing for None.
    ui::platform::FormSheet* presentLaunchScreen(LaunchScreen screen);

    // How the backup page asks for its files (tests answer without dialogs).
    void setBackupServices(ui::more::BackupServices services) {
        m_backupServices = std::move(services);
    }
    void setLinks(const ui::more::MoreLinks& links) { m_links = links; }
    // How addresses are opened (tests record them instead of starting a browser).
    void setOpenUrl(std::function<bool(const QUrl&)> open) { m_context.openUrl = std::move(open); }
    // The tips sheet and the contact alert last shown (tests choose in them).
    ui::platform::ActionSheet* tipsSheet() const { return m_tips; }
    ui::platform::Alert* contactAlert() const { return m_contact; }

Q_SIGNALS:
    // A backup or a restore succeeded: the success mark shows.
    void succeeded();
    // A restore changed the library: the lists read it again.
    void libraryChanged();
    // Then the lists show what it brought in.
    void libraryRestored();

private:
    void push(ui::platform::Screen* screen);
    QWidget* sheetParent() const;
    void openLinks(ui::more::MoreRow row);
    void showTips();
    void showContact();

    ui::more::SettingsContext m_context;
    library::SongBook& m_book;
    ui::more::BackupServices m_backupServices;
    ui::more::MoreLinks m_links;
    QPointer<ui::platform::NavigationController> m_stack;
    QPointer<QWidget> m_window;
    QPointer<ui::platform::ActionSheet> m_tips;
    QPointer<ui::platform::Alert> m_contact;
};

}  // namespace app
