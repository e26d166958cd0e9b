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
#include "ui/player/player_host.h"
#include "ui/player/player_services.h"

namespace ui::player::testing {

// The song screen as the bar and the tray see it: it records what they ask and
// answers from plain fields.
class FakePlayerHost final : public PlayerHost {
public:
    ::player::Player* player() override { return playerObject; }
    QString songTitle() const override { return title; }
    QString songKeySignature() const override { return key; }
    void playButtonPressed(const QVariant& request) override { playRequests.push_back(request); }
    void stopPlayback() override { ++stops; }
    std::optional<QVariant> loopDictionary() const override { return loop; }
    void setPlayerTempo(int bpm) override { tempos.push_back(bpm); }
    void setPlayerChoruses(int count) override { choruses.push_back(count); }
    void setPlayerStyle(const QString& style) override { styles.push_back(style); }
    void redrawSongToNewKeySignatureValue(int value) override { redraws.push_back(value); }
    std::optional<int> currentTranspositionNumber() const override { return transposition; }
    bool isInPracticeMode() const override { return practiceMode; }
    void setIsInPracticeMode(bool on) override { practiceMode = on; }
    void playerControlsButtonTouchDown(TrayPage page) override { touchDowns.push_back(page); }
    void playerControlsButtonTouchUp(TrayPage page, bool hide) override {
        touchUps.push_back({page, hide});
    }
    void playerControlsButtonPressed(TrayPage page) override { presses.push_back(page); }
    void showControls() override { controlsVisible = true; }
    void hideControls() override {
        ++hides;
        controlsVisible = false;
    }
    bool controlsAreVisible() const override { return controlsVisible; }
    void closeAllPlayerSettingsControls() override { ++closes; }
    void removeChordDiagrams() override { ++diagramRemovals; }
    void removeSwipeGestureRecognizer() override { ++swipeRemovals; }
    void restoreSwipeGestureRecognizer() override { ++swipeRestores; }
    bool guitarChordsIsOn() const override { return guitar; }
    bool ukuleleChordsIsOn() const override { return ukulele; }
    bool pianoChordsIsOn() const override { return piano; }
    bool chordScaleIsOn() const override { return scales; }
    void setGuitarChordsIsOn(bool on) override { guitar = on; }
    void setUkuleleChordsIsOn(bool on) override { ukulele = on; }
    void setPianoChordsIsOn(bool on) override { piano = on; }
    void setChordScaleIsOn(bool on) override { scales = on; }
    void refreshSongView() override { ++refreshes; }
    void presentModal(QWidget* screen) override { presented.emplace_back(screen); }
    PlayerGlassTray* playerGlassTray() override { return tray; }

    ::player::Player* playerObject = nullptr;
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
    std::vector<std::unique_ptr<QWidget>> presented;
};

// One test's world: its own settings file, notification centre, clock and styles.
struct PlayerWorld {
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
        for (qint64 done = 0; done < ms; done += 10) {
            clock.advance(std::min<qint64>(10, ms - done));
        }
    }
};

}  // namespace ui::player::testing
