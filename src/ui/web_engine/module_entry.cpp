// The run-time module's one exported function (every other symbol stays inside it).
#include "ui/web_engine/engine_surface.h"

extern "C" __attribute__((visibility("default"))) ui::web_engine::Surface* zorvi_make_web_surface(
    QWidget* parent, const ui::web_engine::SurfaceSetup& setup,
    ui::web_engine::SurfaceHandlers handlers) {
    return ui::web_engine::makeEngineSurface(parent, setup, std::move(handlers)).release();
}

// The program finds the function by this name and calls it through this type.
static_assert(sizeof(ui::web_engine::kModuleEntryName) == sizeof("zorvi_make_web_surface"));
[[maybe_unused]] static constexpr ui::web_engine::ModuleEntry kEntryType = &zorvi_make_web_surface;
