#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>

#include "ui/platform/keyboard_return.h"

namespace ui::platform {
class Animator;
}

namespace ui::player {

class RoundGlassButton;

// Items that fly out of a button along an arc and back into it (the key page's
// instrument transposition choices). The menu is a transparent layer over the view it
// opens in that takes the pointer only on its items, round glass buttons counted
// from 1.
class RadialMenu : public QWidget {
    Q_OBJECT

public:
    static constexpr double kArcDegrees = 90;
    static constexpr double kRadius = 110;
    static constexpr int kItemSize = 40;
    static constexpr qint64 kFlyMs = 300;

    RadialMenu(QList<QImage> images, platform::Animator& animator, QWidget* parent);

    int itemCount() const { return static_cast<int>(m_items.size()); }
    // Item 1 .. count; null outside.
    RoundGlassButton* item(int index) const;
    bool isOpen() const { return m_open; }
    // Flies the items out of `centre` (the tray's coordinates) along the arc from the
    // right downwards.
    void openFrom(QPoint centre);
    // Flies them back into the centre they came from.
    void close();
    // The button moved (the tray took another scale): the items go with it at once.
    void setCentre(QPoint centre);

Q_SIGNALS:
    void itemSelected(int index);

private:
    QPoint itemCentre(int index, double progress) const;
    // Lets the pointer reach the items shown and nothing else of the layer.
    void updateMask();

    platform::Animator& m_animator;
    QList<RoundGlassButton*> m_items;
    QPoint m_centre;
    bool m_open = false;
    quint64 m_run = 0;
    // What had the keyboard as the items flew out: an item clicked has it, and Qt
    // would pass it on to the next control of the window as the item hides.
    platform::KeyboardReturn m_return;
};

}  // namespace ui::player
