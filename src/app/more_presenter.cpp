#include "app/more_presenter.h"

#include "ui/more/chart_display_screens.h"
#include "ui/more/general_settings_screens.h"
#include "ui/more/more_table.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"

namespace app {

using ui::more::MoreRow;

MorePresenter::MorePresenter(ui::more::SettingsContext context,
                             ui::platform::NavigationController* stack, QWidget* window,
                             QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_stack(stack), m_window(window) {}

void MorePresenter::openRow(MoreRow row) {
    if (!m_stack) {
        return;
    }
    ui::platform::Screen* screen = nullptr;
    switch (row) {
        case MoreRow::BackgroundAudio:
            screen = new ui::more::OneSwitchScreen(m_context,
                                                   ui::more::OneSwitchSetting::BackgroundAudio);
            break;
        case MoreRow::LowCpuMode:
            screen =
                new ui::more::OneSwitchScreen(m_context, ui::more::OneSwitchSetting::LowCpuMode);
            break;
        case MoreRow::FullScreen:
            screen =
                new ui::more::OneSwitchScreen(m_context, ui::more::OneSwitchSetting::FullScreen);
            break;
        case MoreRow::PedalSettings:
            screen = new ui::more::PedalSettingsScreen(m_context);
            break;
        default:
            if (unhandledRow) {
                unhandledRow(row);
            }
            return;
    }
    m_stack->push(screen);
}

void MorePresenter::presentChartSettings() {
    if (!m_window) {
        return;
    }
    ui::platform::FormSheet::present(new ui::more::VisualSettingsScreen(m_context), m_window);
}

}  // namespace app
