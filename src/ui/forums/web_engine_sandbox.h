#pragma once

#include <QByteArray>

namespace ui::forums {

// The web engine aborts the whole program when it starts for the system administrator
// with its sandbox on. The forum shows untrusted pages, so the program never turns the
// sandbox off by itself: only the user can, through the engine's own variables.
//
// True when a web view would abort the program: `effectiveUser` 0 and neither
// `disableSandboxVariable` (QTWEBENGINE_DISABLE_SANDBOX) set to a value other than "0"
// nor "--no-sandbox" among `chromiumFlags` (QTWEBENGINE_CHROMIUM_FLAGS).
bool webEngineRefusesToStart(unsigned effectiveUser, const QByteArray& disableSandboxVariable,
                             const QByteArray& chromiumFlags);
// The same, for this process.
bool webEngineRefusesToStartHere();

}  // namespace ui::forums
