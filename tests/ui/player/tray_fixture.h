#pragma once

#include <QWidget>

#include <gtest/gtest.h>

#include "player_world.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"

namespace ui::player::testing {

// The song screen's corner of the window: the control bar at the bottom of a
// 768 x 640 view, and the tray behind it, both as the host places them.
struct TrayFixture : ::testing::Test {
    PlayerWorld world;
    QWidget screen;
    PlayerControls* bar = nullptr;
    PlayerGlassTray* tray = nullptr;

    TrayFixture() {
        screen.resize(768, 640);
        bar = new PlayerControls(world.host, world.services(), &screen);
        bar->setGeometry(0, 640 - 106, 768, 106);
        tray = new PlayerGlassTray(world.host, *bar, world.services(), &screen);
        world.host.listen(*bar);
        world.host.listen(*tray);
        world.host.tray = tray;
        tray->setDefaultKeySignature(world.host.key);
    }

    // Opens a page as a tap on its button does, and lets the slide and fade end.
    void open(TrayPage page) {
        tray->configureAs(page, false);
        if (!tray->trayIsVisible()) {
            tray->setVisibleFromView(true, bar, true);
        }
        world.advance(400);
    }
    bool shows(QWidget* component) const { return component->isVisibleTo(tray); }
};

}  // namespace ui::player::testing
