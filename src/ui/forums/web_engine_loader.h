#pragma once

#include <QString>

#include "ui/web_engine/web_surface.h"

namespace ui::forums {

// The forum's web parts as the program finds them.
struct WebEngineModule {
    ui::web_engine::SurfaceMaker make;  // empty when they could not be loaded
    QString problem;                    // then why, for the user
};

// File name of the run-time module that holds the web engine.
inline constexpr char kWebEngineModuleFile[] = "libzorvi_forum_web.so";

// Loads the web parts once per process (they stay loaded): from the program's own folder
// (a build) or the program's library folder beside it (an install). Only those two
// places are looked in, never a search path or the current folder.
WebEngineModule loadWebEngineModule();

// The folder the forum's cookies and cache persist in: under the settings folder.
QString standardForumStorageFolder();

}  // namespace ui::forums
