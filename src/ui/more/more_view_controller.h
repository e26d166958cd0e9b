#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "foundation/clock.h"
#include "ui/more/more_table.h"
#include "ui/more/settings_routines.h"

class QListView;
class QStandardItemModel;
class QVBoxLayout;

namespace ui::events {
class AppEvents;
}

namespace ui::more {

// A question the screen asks before it changes the library or the settings: a title,
// one action button and a cancel button ("__CANCEL__"), all localisation keys.
struct MoreConfirmation {
    QString titleKey;
    QString actionKey;
    bool destructive = false;  // the action button is drawn as the destructive one
};

// What the More screen works on and the screens it hands rows to.
struct MoreServices {
    foundation::Defaults* defaults = nullptr;  // required
    ::library::SongBook* book = nullptr;       // none: no song count, restore or erase
    SettingsEnvironment environment;
    // Where a reset of the settings is announced (the look changed); none: nowhere.
    events::AppEvents* events = nullptr;
    // The clock of the delayed announcement; the system clock when not set.
    foundation::Clock* clock = nullptr;
    // Opens an address in the application that handles it; false when none does. The
    // desktop's handlers when not set.
    std::function<bool(const QUrl&)> openUrl;
    // Answers whether the user confirmed; when not set, a menu at the tapped row asks.
    std::function<bool(const MoreConfirmation&)> confirm;
    MoreFacts facts;  // the help count and the song count are kept up to date here
};

// The root screen of the fourth tab: help, general settings, the library utilities,
// version information, links and the pages about the maker and the author, as a
// grouped list in the settings look.
class MoreViewController : public QWidget {
    Q_OBJECT
public:
    explicit MoreViewController(MoreServices services, QWidget* parent = nullptr);

    const QList<MoreSection>& sections() const { return m_sections; }
    // The list of one section (for the screen's tests).
    QListView* sectionView(int section) const;

    // Reads the settings and the library again and redraws every row.
    void reload();
    // The number of unread replies of the support desk, shown on the help row.
    void setHelpBadgeCount(int count);
    // A tap on a row: what the row opens or does.
    void tapRow(int section, int row);
    // Replaces how the screen asks before it changes the library or the settings.
    void setConfirmation(std::function<bool(const MoreConfirmation&)> confirm) {
        m_services.confirm = std::move(confirm);
    }
    // Set once a reset of all settings was confirmed; never cleared.
    bool didResetSettings() const { return m_didResetSettings; }

Q_SIGNALS:
    // A row whose screen, page or sheet lives elsewhere was tapped.
    void openRequested(ui::more::MoreRow row);
    // A confirmed operation succeeded: the success mark shows.
    void succeeded();
    // All content was erased: what the user keeps elsewhere (the stored forum login)
    // goes too, and the lists read the empty library.
    void contentErased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void fillSection(int section);
    // Asks `question` at the row of `section`, then runs `then` once it is confirmed.
    void confirmThen(const MoreConfirmation& question, int section, int row,
                     void (MoreViewController::*then)());
    void openLink(MoreRow row);
    void restoreExercises();
    void resetAllSettingsConfirmed();
    void eraseContent();
    void reportSuccess(const foundation::Status& status, const char* what);

    MoreServices m_services;
    QList<MoreSection> m_sections;
    QList<QListView*> m_views;            // children, owned through Qt's parents
    QList<QStandardItemModel*> m_models;  // children of their views
    bool m_didResetSettings = false;
    foundation::ScheduledCall m_delayedAnnouncement;
};

}  // namespace ui::more
