#include "app/window_shortcuts.h"

#include <QLineEdit>
#include <QShortcut>

#include "app/main_window.h"
#include "ui/library/title_list_view.h"
#include "ui/platform/tab_bar_controller.h"

namespace app {

QString withShortcut(const QString& text, const QKeySequence& key) {
    return QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

void installWindowShortcuts(MainWindow& window) {
    // Quit works from every window of the program, a sheet or the editor included.
    auto* quit = new QShortcut(kQuitKey, &window);
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &window, &MainWindow::quitRequested);

    auto* find = new QShortcut(kFindKey, &window);
    QObject::connect(find, &QShortcut::activated, &window, [&window] {
        // It goes to the Songs tab as a click on the tab would: not while the tabs are
        // off (a list in edit mode).
        if (!window.tabBarController()->tabBar().isEnabled()) {
            return;
        }
        window.tabBarController()->select(ui::platform::MainTab::Songs);
        QLineEdit& field = window.titleList()->searchField();
        field.setFocus(Qt::ShortcutFocusReason);
        field.selectAll();
    });
    QLineEdit& field = window.titleList()->searchField();
    field.setToolTip(withShortcut(field.placeholderText(), kFindKey));
}

}  // namespace app
