/*
 * Flies a set of round buttons out of a centre point along a quarter circle and back into it.
 * Opening and closing run the same position formula, one with the animation's progress and the
 * other with one minus it. Both share a single run handle, so starting a flight stops the one
 * before. Each frame moves the buttons and then rebuilds the widget mask from their geometry,
 * which keeps the rest of the layer open to clicks.
 */
#include "ui/player/radial_menu.h"

#include <cmath>
#include <numbers>

#include <QGuiApplication>
#include <QRegion>

#include "ui/platform/animator.h"
#include "ui/player/glass_buttons.h"

namespace ui::player {

RadialMenu::RadialMenu(QList<QImage> images, platform::Animator& animator, QWidget* parent)
    : QWidget(parent), m_animator(animator) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The layer covers the view it opens in: only its items take the pointer (the
    // mask, kept on them as they fly), the rest of the view stays clickable.
    updateMask();
    if (parent != nullptr) {
        setGeometry(parent->rect());
    }
    for (int i = 0; i < images.size(); ++i) {
        auto* button = RoundGlassButton::glassButtonWithImage(images[i], this);
        // Each button is 56 pixels square, 40 for the item and 16 more.
        button->resize(kItemSize + 16, kItemSize + 16);
        button->hide();
        // The list counts from 0 but the signal counts from 1, as item() does.
        connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT itemSelected(i + 1); });
        m_items.append(button);
    }
}

RoundGlassButton* RadialMenu::item(int index) const {
    return index >= 1 && index <= itemCount() ? m_items[index - 1] : nullptr;
}

// The index here counts from 0, unlike item(). With three items the step is 45 degrees, so at full
// progress the middle one lies 110 x cos 45, rounded to 78, to the right and 78 below the centre,
// as y grows downwards. A lone item gets step 0, which avoids a division by zero.
QPoint RadialMenu::itemCentre(int index, double progress) const {
    const double step = itemCount() > 1 ? kArcDegrees / (itemCount() - 1) : 0;
    const double angle = (index * step) * std::numbers::pi / 180.0;
    const double r = kRadius * progress;
    return m_centre + QPoint(static_cast<int>(std::lround(r * std::cos(angle))),
                             static_cast<int>(std::lround(r * std::sin(angle))));
}

void RadialMenu::openFrom(QPoint centre) {
    m_centre = centre;
    // Opening again while open keeps the first capture, since by then an item may hold the
    // keyboard.
    if (!m_open) {
        m_return = platform::KeyboardReturn::capture(parentWidget());
    }
    m_open = true;
    m_animator.stop(m_run);
    for (RoundGlassButton* button : m_items) {
        button->move(centre - QPoint(button->width() / 2, button->height() / 2));
        button->show();
        button->raise();
    }
    m_run = m_animator.animate(kFlyMs, this, [this](double progress) {
        for (int i = 0; i < itemCount(); ++i) {
            RoundGlassButton* button = m_items[i];
            button->move(itemCentre(i, progress) -
                         QPoint(button->width() / 2, button->height() / 2));
        }
        updateMask();
    });
    updateMask();
}

void RadialMenu::close() {
    if (m_open) {
        m_return.giveBack(nullptr, this,
                          QGuiApplication::applicationState() == Qt::ApplicationActive);
    }
    // The menu counts as closed at once, though its items stay shown until the flight back ends.
    m_open = false;
    m_animator.stop(m_run);
    m_run = m_animator.animate(
        kFlyMs, this,
        [this](double progress) {
            for (int i = 0; i < itemCount(); ++i) {
                RoundGlassButton* button = m_items[i];
                button->move(itemCentre(i, 1 - progress) -
                             QPoint(button->width() / 2, button->height() / 2));
            }
            updateMask();
        },
        [this] {
            for (RoundGlassButton* button : m_items) {
                button->hide();
            }
            updateMask();
        });
}

void RadialMenu::setCentre(QPoint centre) {
    const QPoint by = centre - m_centre;
    m_centre = centre;
    // A flight under way places its items from the centre at its next frame.
    for (RoundGlassButton* button : m_items) {
        button->move(button->pos() + by);
    }
    // The mask follows the buttons only when rebuilt, so each move needs this call.
    updateMask();
}

void RadialMenu::updateMask() {
    QRegion items;
    for (const RoundGlassButton* button : m_items) {
        // isHidden() tells a button's own state, so a shown button counts even while the layer
        // itself is not on screen.
        if (!button->isHidden()) {
            items += button->geometry();
        }
    }
    // With no item out the layer takes no pointer event at all (an empty mask would
    // be no mask: the whole layer).
    setAttribute(Qt::WA_TransparentForMouseEvents, items.isEmpty());
    if (items.isEmpty()) {
        clearMask();
    } else {
        setMask(items);
    }
}

}  // namespace ui::player
