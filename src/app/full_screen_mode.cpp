/*
 * Follows the song screen's fullScreenChanged signal: apply saves the state of the window and the
 * split on the way in and puts it back on the way out. Escape only asks the song screen to leave
 * full screen, so that screen stays the one that decides.
 */
#include "app/full_screen_mode.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ui/platform/split_view_controller.h"
#include "ui/song/song_view_controller.h"

namespace app {

FullScreenMode::FullScreenMode(QWidget& window, ui::platform::SplitViewController& split,
                               ui::song::SongViewController& song)
    : QObject(&window), m_window(window), m_split(&split), m_song(&song) {
    connect(&song, &ui::song::SongViewController::fullScreenChanged, this, &FullScreenMode::apply);
    // Key presses come here after the focused control and its parents let them pass.
    window.installEventFilter(this);
}

void FullScreenMode::apply(bool on) {
    // A repeated "on" must stop here, or it would save the full-screen state over the one to
    // return to.
    if (on == m_on || !m_split) {
        return;
    }
    m_on = on;
    if (on) {
        m_geometryBefore = m_window.saveGeometry();
        m_splitBefore = m_split->saveState();
        m_listsWereHidden = m_split->listsHidden();
        m_stateBefore = m_window.windowState();
        m_split->setListsHidden(true);
        m_window.setWindowState(m_stateBefore | Qt::WindowFullScreen);
    } else {
        m_split->setListsHidden(m_listsWereHidden);
        // Only the full-screen bit is masked out, so a window that was maximized before comes back
        // maximized.
        m_window.setWindowState(m_stateBefore & ~Qt::WindowFullScreen);
    }
}

bool FullScreenMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || !m_on || !m_song) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_song->setFullScreen(false);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app
