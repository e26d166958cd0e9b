#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/more/settings_screen.h"

namespace ui::more {
enum class MoreRow;
}
namespace ui::platform {
class NavigationController;
}

namespace app {

// Opens the screens of the More tab's rows on its stack, and the chord-chart settings
// as a sheet over the window.
class MorePresenter : public QObject {
    Q_OBJECT
public:
    // `stack` is the More tab's navigation stack; `window` the sheets' parent.
    MorePresenter(ui::more::SettingsContext context, ui::platform::NavigationController* stack,
                  QWidget* window, QObject* parent = nullptr);

    // The screen of a row of the More screen.
    void openRow(ui::more::MoreRow row);
    // The chord-chart settings as a sheet (the song screen's chart-settings button).
    void presentChartSettings();

    // Rows whose screen this presenter does not open yet (the window shows a notice).
    std::function<void(ui::more::MoreRow)> unhandledRow;

private:
    ui::more::SettingsContext m_context;
    QPointer<ui::platform::NavigationController> m_stack;
    QPointer<QWidget> m_window;
};

}  // namespace app
