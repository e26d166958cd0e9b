#pragma once

#include <QKeySequence>
#include <QString>

namespace app {

class MainWindow;

// The desktop's keys for the window's own commands: Ctrl+Q asks to quit (the window's
// quitRequested(), which saves as a close does), Ctrl+F opens the Songs tab with the
// focus in its search field. Each key is also named in its control's tooltip and
// accessible description (the tooltip stands for it). Call once the tabs stand.
void installWindowShortcuts(MainWindow& window);

// The keys, the same on every desktop (the platform's standard keys leave Quit unbound
// on some).
inline const QKeySequence kQuitKey{Qt::CTRL | Qt::Key_Q};
inline const QKeySequence kFindKey{Qt::CTRL | Qt::Key_F};
inline const QKeySequence kHelpKey{Qt::Key_F1};

// `text` followed by the key in the desktop's own spelling: "Search (Ctrl+F)".
QString withShortcut(const QString& text, const QKeySequence& key);

}  // namespace app
