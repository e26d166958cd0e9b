#pragma once

#include <QAction>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

#include "ui/more/settings_table.h"
#include "ui/platform/screen.h"

namespace foundation {
class Defaults;
}
namespace ui::events {
class AppEvents;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::more {

// What the settings screens work on, injected so tests bring their own store, clock
// and answers.
struct SettingsContext {
    foundation::Defaults* defaults = nullptr;  // required
    // Where a change of the chart's look is announced; none: nowhere.
    events::AppEvents* events = nullptr;
    // The delayed reloads and fades; the shared one when not set.
    platform::Scheduler* scheduler = nullptr;
    // Opens an address in the application that handles it (a browser, the mail
    // program); the desktop's handlers when not set. False when none took it.
    std::function<bool(const QUrl&)> openUrl;
    // Shows an alert with a title and a message (already translated) and an "OK"
    // button; a platform alert over the screen when not set.
    std::function<void(const QString& title, const QString& message)> alert;

    platform::Scheduler& schedulerOrShared() const;
    bool open(const QUrl& address) const;
};

// A screen of the settings look: a grouped list rebuilt from sections() each time the
// screen is about to appear and on reload().
class SettingsScreen : public platform::Screen {
    Q_OBJECT
public:
    SettingsScreen(SettingsContext context, const QString& title, QWidget* parent = nullptr);

    SettingsTable& table() const { return *m_table; }
    const SettingsContext& context() const { return m_context; }
    foundation::Defaults& defaults() const { return *m_context.defaults; }

    // Reads the settings again and redraws every row.
    void reload();
    // The same 0.3 s later (after a pick, so the check mark moves once the tap shows).
    void reloadSoon();
    // The Done command on the bar's right, which closes the sheet the screen is in.
    QAction* doneAction() const { return m_done; }
    void showDoneButton();
    // A tap on a row, as a click does.
    void tap(int section, int row) { rowTapped(section, row); }

Q_SIGNALS:
    // Done was chosen (after the sheet, if any, was closed).
    void doneChosen();

protected:
    virtual QList<SettingsSection> sections() const = 0;
    virtual void rowTapped(int /*section*/, int /*row*/) {}
    virtual void switchToggled(int /*section*/, int /*row*/, bool /*on*/) {}
    // Posts "VISUAL_SETTINGS_DID_CHANGE_NOTIFICATION" (when there are events).
    void announceVisualSettingsChanged() const;
    // Writes the store to its file; a failure is logged (the value stays in memory).
    void synchronize() const;
    void closePresentation();
    // Pushes `screen` (taken) onto this screen's stack; without a stack it is deleted.
    void pushScreen(platform::Screen* screen);
    // An alert with a title and a message (texts, already translated) and "OK".
    void showAlert(const QString& title, const QString& message) const;

private:
    SettingsContext m_context;
    SettingsTable* m_table = nullptr;  // child
    QAction* m_done = nullptr;         // child
};

// The text of a localisation key.
QString text(const QString& key);

// The look of the screens' own push buttons: the tint on the cell background.
QString tintButtonStyle();
// The look of a page of text (the version history, the legal page): light text on
// `background`, links in the tint.
QString pageStyle(const QColor& background);

}  // namespace ui::more
