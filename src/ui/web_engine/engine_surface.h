#pragma once

#include <memory>

#include "ui/web_engine/web_surface.h"

namespace ui::web_engine {

// A surface on Qt WebEngine: what the run-time module makes, and what the tests link
// directly. The first one registers the song-link schemes ("zorvib", "zorvibook") with
// the engine and makes the process's one profile: its cookies and cache persist in the
// setup's folder, requests of the song-link schemes never leave it (they are answered
// with a refusal), and every page gets the bridge script in a script world of its own.
std::unique_ptr<Surface> makeEngineSurface(QWidget* parent, const SurfaceSetup& setup,
                                           SurfaceHandlers handlers);

}  // namespace ui::web_engine
