// The settings tray's two interactive costs, each ending in one full redraw of the
// tray over its screen: a page switch (the build and layout of the new page once the
// old one has faded, on a hand-driven clock) and one step of a slider drag (the value,
// the big label and the slider's own drawing). A frame at 60 Hz is 16.7 ms.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "styles/style_catalog.h"
#include "ui/events/app_events.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"

namespace {

using ui::player::TrayPage;

// A song screen that answers and ignores everything.
class QuietHost final : public ui::player::PlayerHost {
public:
    ::player::Player* player() override { return nullptr; }
    QString songTitle() const override { return QStringLiteral("Blue Bossa"); }
    ui::player::ChordStrip chordStrip() const override { return ui::player::ChordStrip::None; }
    ui::player::PlayerGlassTray* playerGlassTray() override { return tray; }
    ui::player::PlayerGlassTray* tray = nullptr;
};

struct TrayWorld {
    QTemporaryDir home;
    foundation::Defaults defaults{home.filePath(QStringLiteral("defaults.plist"))};
    foundation::NotificationCenter center;
    ui::events::AppEvents events{center};
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    ui::platform::Animator animator{scheduler};
    QuietHost host;
    QWidget screen;
    ui::player::PlayerServices services{
        defaults, events, scheduler, animator, styles::builtinStyles(), nullptr};
    ui::player::PlayerControls bar{host, services, &screen};
    ui::player::PlayerGlassTray tray{host, bar, services, &screen};
    QImage frame{768, 640, QImage::Format_ARGB32_Premultiplied};

    TrayWorld() {
        screen.resize(768, 640);
        bar.setGeometry(0, 534, 768, 106);
        host.tray = &tray;
        tray.setDefaultKeySignature(QStringLiteral("C-"));
        tray.setStyle(QStringLiteral("Jazz-Medium Swing"));
        screen.show();
        tray.configureAs(TrayPage::Tempo, false);
        tray.setVisibleFromView(true, &bar, false);
        advance(400);
    }
    void advance(qint64 ms) {
        for (qint64 done = 0; done < ms; done += 10) {
            clock.advance(10);
        }
    }
    // One full redraw of the screen with the tray, as the next frame paints it.
    void redraw() {
        QPainter painter(&frame);
        screen.render(&painter);
    }
};

constexpr qint64 kRetry = ui::player::PlayerGlassTray::kRetryMs;

void BM_TrayPageSwitch(benchmark::State& state) {
    TrayWorld world;
    const TrayPage pages[] = {
        TrayPage::Repeats,       TrayPage::Transposition,   TrayPage::Mixer, TrayPage::Practice,
        TrayPage::ChordDiagrams, TrayPage::CountInAndClick, TrayPage::Style, TrayPage::Tempo};
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TrayPage page = pages[next++ % std::size(pages)];
        world.tray.configureAs(page, false);  // starts the fade-out
        world.advance(160);                   // the old page has faded
        state.ResumeTiming();
        world.clock.advance(kRetry);  // the retry builds and lays out the page
        world.redraw();
        state.PauseTiming();
        world.advance(300);
        state.ResumeTiming();
    }
}
void BM_SliderDragStep(benchmark::State& state) {
    TrayWorld world;
    ui::player::GlassSlider* slider = world.tray.glassSlider();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 25),
                      slider->mapToGlobal(QPointF(40, 25)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
    double x = 40;
    for (auto _ : state) {
        x = x >= 300 ? 40 : x + 3;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 25), slider->mapToGlobal(QPointF(x, 25)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        world.redraw();
    }
}

}  // namespace

BENCHMARK(BM_TrayPageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderDragStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
