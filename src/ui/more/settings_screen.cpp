/*
 * Gives the settings screens their common frame: a table filling the screen shows what the
 * subclass's sections() returns, and taps and switch changes go back to the subclass through
 * rowTapped() and switchToggled(). A changed setting reaches the rows through a reload, which
 * rebuilds them before each appearance, on request or after a short delay. Store, events,
 * scheduler, address opener and alert come in with the context, and only the store must be set.
 * The free functions supply the shared text lookup and style sheets.
 */
#include "ui/more/settings_screen.h"

#include <QDesktopServices>
#include <QVBoxLayout>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "ui/events/app_events.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"

namespace ui::more {

namespace {
constexpr double kReloadDelaySeconds = 0.3;
}

QString text(const QString& key) {
    return foundation::tr(key);
}

QString tintButtonStyle() {
    using kit::StyleKit;
    // The four colours go in with one arg() call; %1, the tint, fills two places, the label and
    // the border of a focused button.
    return QStringLiteral(
               "QPushButton { color: %1; background: %2; border: none; border-radius: 4px;"
               " padding: 6px 14px; }"
               " QPushButton:pressed { background: %3; }"
               " QPushButton:disabled { color: %4; }"
               " QPushButton:focus { border: 1px solid %1; }")
        .arg(kit::toQColor(StyleKit::mainTintColor()).name(),
             kit::toQColor(StyleKit::tableViewCellBackgroundColor()).name(),
             kit::toQColor(StyleKit::tableViewCellSelectedBackgroundColor()).name(),
             kit::toQColor(StyleKit::foregroundDarkColor()).name());
}

QString pageStyle(const QColor& background) {
    return QStringLiteral("QTextBrowser { background: %1; color: %2; border: none; }")
        .arg(background.name(), kit::toQColor(kit::StyleKit::foregroundColor()).name());
}

platform::Scheduler& SettingsContext::schedulerOrShared() const {
    return scheduler ? *scheduler : platform::Scheduler::shared();
}

bool SettingsContext::open(const QUrl& address) const {
    return openUrl ? openUrl(address) : QDesktopServices::openUrl(address);
}

SettingsScreen::SettingsScreen(SettingsContext context, const QString& title, QWidget* parent)
    : platform::Screen(parent), m_context(std::move(context)) {
    // defaults() and synchronize() dereference this pointer unchecked, and the assertion is active
    // in debug builds only.
    Q_ASSERT(m_context.defaults);
    setTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new SettingsTable(this);
    m_table->setAccessibleName(title);
    layout->addWidget(m_table);
    connect(m_table, &SettingsTable::rowTapped, this,
            [this](int section, int row) { rowTapped(section, row); });
    connect(m_table, &SettingsTable::switchToggled, this,
            [this](int section, int row, bool on) { switchToggled(section, row, on); });
    // The rows are first built here rather than in the constructor, where the pure virtual
    // sections() of the subclass cannot be called yet.
    connect(this, &platform::Screen::willAppear, this, &SettingsScreen::reload);
    m_done = new QAction(text(QStringLiteral("platform.done")), this);
    connect(m_done, &QAction::triggered, this, &SettingsScreen::closePresentation);
}

void SettingsScreen::reload() {
    m_table->setSections(sections());
}

void SettingsScreen::reloadSoon() {
    m_context.schedulerOrShared().after(kReloadDelaySeconds, this, [this] { reload(); });
}

void SettingsScreen::showDoneButton() {
    navigationItem().setRightItem(m_done);
}

// Without a sheet around the screen only the signal goes out, so an owner that shows the screen
// another way has to close it on doneChosen().
void SettingsScreen::closePresentation() {
    if (platform::FormSheet* sheet = platform::FormSheet::of(this)) {
        sheet->finishDone();
    }
    Q_EMIT doneChosen();
}

void SettingsScreen::pushScreen(platform::Screen* screen) {
    if (platform::NavigationController* stack = navigationController()) {
        stack->push(screen);
    } else {
        // The caller has handed the screen over and keeps no duty to free it, so it must not use
        // the pointer after this call.
        delete screen;
    }
}

void SettingsScreen::announceVisualSettingsChanged() const {
    if (m_context.events) {
        m_context.events->announceVisualSettingsChanged();
    }
}

void SettingsScreen::synchronize() const {
    if (const foundation::Status saved = m_context.defaults->synchronize(); !saved.ok()) {
        foundation::log("settings not saved: %@", saved.error().detail);
    }
}

void SettingsScreen::showAlert(const QString& title, const QString& message) const {
    if (m_context.alert) {
        // An injected alert replaces the platform one entirely; no widget is created.
        m_context.alert(title, message);
        return;
    }
    auto* alert = new platform::Alert(title, message, const_cast<SettingsScreen*>(this));
    alert->addButton(text(QStringLiteral("platform.ok")), platform::ButtonStyle::Cancel);
    // No pointer to the alert is kept, so it frees itself on closing instead of piling up as a
    // child of the screen.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->present();
}

}  // namespace ui::more
