/*
 * Gathers what the settings routines need from elsewhere: the default chart colour as setting
 * text, the built-in styles, their catalogue and the call that turns pedal input off.
 */
#include "chart/chart_colors.h"
#include "library/device_services.h"
#include "model/catalogues.h"
#include "styles/style_catalog.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/more/settings_routines.h"

namespace ui::more {

SettingsEnvironment standardSettingsEnvironment() {
    return SettingsEnvironment{
        chart::ChartColorSetting::format(kit::StyleKitIOS::defaultSongBackgroundColor()),
        &styles::builtinStyles(),
        model::stylesCatalogue(),
        [] { library::disableAirturn(); },
    };
}

}  // namespace ui::more
