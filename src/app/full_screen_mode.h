#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QWidget;

namespace ui::platform {
class SplitViewController;
}
namespace ui::song {
class SongViewController;
}

namespace app {

// What the song screen's full screen does to the window: while it is on, the chart
// takes the whole window, the lists hidden and the window full screen where the desktop
// allows (without a window manager it keeps its size). Leaving it gives back the lists
// and the window as they were. Escape that nothing in the window took leaves it.
class FullScreenMode : public QObject {
    Q_OBJECT

public:
    // A child of `window`.
    FullScreenMode(QWidget& window, ui::platform::SplitViewController& split,
                   ui::song::SongViewController& song);

    bool isOn() const { return m_on; }
    // The window's geometry and the split's state as they were before full screen,
    // while it is on (what a quit keeps); empty when it is off.
    QByteArray geometryBefore() const { return m_on ? m_geometryBefore : QByteArray(); }
    QByteArray splitStateBefore() const { return m_on ? m_splitBefore : QByteArray(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(bool on);

    QWidget& m_window;
    QPointer<ui::platform::SplitViewController> m_split;
    QPointer<ui::song::SongViewController> m_song;
    bool m_on = false;
    bool m_listsWereHidden = false;
    Qt::WindowStates m_stateBefore;
    QByteArray m_geometryBefore;
    QByteArray m_splitBefore;
};

}  // namespace app
