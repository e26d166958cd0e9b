/*
 * Decides beforehand whether creating a web view would abort the program, from the effective user
 * and two environment variables.
 */
#include "ui/forums/web_engine_sandbox.h"

#include <QList>
#include <QtGlobal>

#include <unistd.h>

namespace ui::forums {

bool webEngineRefusesToStart(unsigned effectiveUser, const QByteArray& disableSandboxVariable,
                             const QByteArray& chromiumFlags) {
    if (effectiveUser != 0) {
        return false;
    }
    // An unset variable arrives empty and, like "0", leaves the sandbox on.
    const QByteArray disable = disableSandboxVariable.trimmed();
    if (!disable.isEmpty() && disable != "0") {
        return false;
    }
    // Flags are compared as whole words, so "--no-sandbox" inside a longer flag does not count.
    for (const QByteArray& flag : chromiumFlags.simplified().split(' ')) {
        if (flag == "--no-sandbox") {
            return false;
        }
    }
    return true;
}

bool webEngineRefusesToStartHere() {
    return webEngineRefusesToStart(static_cast<unsigned>(geteuid()),
                                   qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                   qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

}  // namespace ui::forums
