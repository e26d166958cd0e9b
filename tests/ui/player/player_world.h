/*
 * Provides the surroundings in which the player's bar, tray and dialogs can be tested without a
 * real song screen, settings file or timer. PlayerWorld builds the services on a temporary folder
 * and a manual clock, and holds a fake host. The host's listen() calls connect a widget's signals
 * to fields, so a test acts on the widget, moves time with advance() and then reads the fields.
 * The same fields also feed the host's answers, so a choice reported by the tray can change what
 * the bar is told next.
 */
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "engine/style_registry.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "styles/style_catalog.h"
#include "ui/events/app_events.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/player_services.h"

namespace ui::player::testing {

// The song screen as the bar and the tray see it: it answers their questions from plain
// fields and, once it listens to them, records what their signals ask for.
class FakePlayerHost final : public PlayerHost {
public:
    ::player::Player* player() override { return playerObject; }
    QString songTitle() const override { return title; }
    // The flags are tested in a fixed order, so if several are set the first wins: with guitar and
    // piano both true the answer is Guitar.
    ChordStrip chordStrip() const override {
        if (guitar) {
            return ChordStrip::Guitar;
        }
        if (piano) {
            return ChordStrip::Piano;
        }
        if (ukulele) {
            return ChordStrip::Ukulele;
        }
        return scales ? ChordStrip::ChordScales : ChordStrip::None;
    }
    PlayerGlassTray* playerGlassTray() override { return tray; }

    // Call this once per bar, since a second call would record each signal twice. The bar is the
    // context object, so the connections end with it, but the lambdas hold this host, which
    // therefore has to outlive the bar.
    void listen(PlayerControls& bar) {
        // The player shows what a press did; this host's band never plays.
        QObject::connect(&bar, &PlayerControls::playPressed, &bar, [this, &bar] {
            // Appends an empty QVariant, so the size of the list is the number of play presses.
            playRequests.emplace_back();
            bar.setStopped();
        });
        QObject::connect(&bar, &PlayerControls::stopPressed, &bar, [this] { ++stops; });
        QObject::connect(&bar, &PlayerControls::settingTouchedDown, &bar,
                         [this](TrayPage page) { touchDowns.push_back(page); });
        QObject::connect(&bar, &PlayerControls::settingTouchedUp, &bar,
                         [this](TrayPage page, bool hide) {
                             // The second value is the hide request: true when the released button
                             // asks for the controls to be hidden.
                             touchUps.push_back({page, hide});
                         });
        QObject::connect(&bar, &PlayerControls::settingTapped, &bar,
                         [this](TrayPage page) { presses.push_back(page); });
        QObject::connect(&bar, &PlayerControls::hideControlsRequested, &bar,
                         [this] { hideControls(); });
    }
    // Follows the same rules as for the bar: one call per tray, and the host outlives it. A chosen
    // key lands in redraws, while a plain request to redraw the chart only raises refreshes.
    void listen(PlayerGlassTray& shown) {
        using Tray = PlayerGlassTray;
        QObject::connect(&shown, &Tray::tempoChosen, &shown,
                         [this](int bpm) { tempos.push_back(bpm); });
        QObject::connect(&shown, &Tray::chorusesChosen, &shown,
                         [this](int count) { choruses.push_back(count); });
        QObject::connect(&shown, &Tray::styleChosen, &shown,
                         [this](const QString& style) { styles.push_back(style); });
        QObject::connect(&shown, &Tray::keyChosen, &shown,
                         [this](int key) { redraws.push_back(key); });
        QObject::connect(&shown, &Tray::chartRedrawRequested, &shown, [this] { ++refreshes; });
        QObject::connect(&shown, &Tray::practiceModeChanged, &shown,
                         [this](bool on) { practiceMode = on; });
        // The four flags are rewritten together, so at most one is set afterwards and chordStrip()
        // returns the chosen strip. Choosing None clears them all.
        QObject::connect(&shown, &Tray::chordStripChosen, &shown, [this](ChordStrip strip) {
            guitar = strip == ChordStrip::Guitar;
            ukulele = strip == ChordStrip::Ukulele;
            piano = strip == ChordStrip::Piano;
            scales = strip == ChordStrip::ChordScales;
        });
        QObject::connect(&shown, &Tray::stripsDismissed, &shown, [this] { ++diagramRemovals; });
        QObject::connect(&shown, &Tray::pagingGivenBack, &shown, [this] { ++swipeRestores; });
        QObject::connect(&shown, &Tray::hideControlsRequested, &shown, [this] { hideControls(); });
    }
    // Requests from the bar and from the tray both end here, so hides is their sum.
    void hideControls() {
        ++hides;
        controlsVisible = false;
    }

    ::player::Player* playerObject = nullptr;
    // Not owned, and null until a test sets it.
    PlayerGlassTray* tray = nullptr;
    QString title = QStringLiteral("Blue Bossa");
    QString key = QStringLiteral("C-");
    std::optional<QVariant> loop;
    std::optional<int> transposition;
    bool practiceMode = false;
    bool controlsVisible = true;
    bool guitar = false, ukulele = false, piano = false, scales = false;
    std::vector<QVariant> playRequests;
    std::vector<int> tempos, choruses, redraws;
    std::vector<QString> styles;
    std::vector<TrayPage> touchDowns, presses;
    std::vector<std::pair<TrayPage, bool>> touchUps;
    int stops = 0, hides = 0, closes = 0, diagramRemovals = 0, swipeRemovals = 0, swipeRestores = 0,
        refreshes = 0;
    // Owns the widgets placed in it, which are destroyed with the host.
    std::vector<std::unique_ptr<QWidget>> presented;
};

// One test's world: its own settings file, notification centre, clock and styles.
struct PlayerWorld {
    // Members are built in the order written, and later ones use earlier ones: defaults needs the
    // folder's path, events the center, scheduler the clock, and animator the scheduler. Keep that
    // order when adding or moving one. Teardown runs backwards, so the folder is removed last.
    QTemporaryDir home;
    foundation::Defaults defaults{home.filePath(QStringLiteral("defaults.plist"))};
    foundation::NotificationCenter center;
    events::AppEvents events{center};
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    platform::Animator animator{scheduler};
    FakePlayerHost host;

    PlayerServices services() {
        return PlayerServices{defaults, events, scheduler, animator, styles::builtinStyles(),
                              nullptr};
    }
    // Moves the clock on in frame steps, so chained delays all run.
    void advance(qint64 ms) {
        // The last step is shortened so the total is exact: advance(25) moves 10, 10 and 5. Zero
        // or a negative value moves nothing.
        for (qint64 done = 0; done < ms; done += 10) {
            clock.advance(std::min<qint64>(10, ms - done));
        }
    }
};

}  // namespace ui::player::testing
