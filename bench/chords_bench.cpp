// What a live strip does for each bar while a song plays, ending in one full redraw of
// the song screen's view: the bar notification, the removal of the last bar's diagrams,
// the lookups and the new diagrams (four chord changes). The engine posts a bar about
// 100 ms before it sounds, so this must take well under that.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "model/measure.h"
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/guitar_chords_view_controller.h"
#include "ui/chords/piano_chords_view_controller.h"
#include "ui/events/app_events.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"

namespace {

// A tablet song screen 768 x 1024 playing, every strip asked for by its own flag.
class BenchHost final : public ui::chords::StripHost {
public:
    // The size must agree with the one screen() reports, as the frame is drawn at the widget's
    // size.
    BenchHost() { widget.resize(768, 1024); }
    QWidget* view() override { return &widget; }
    ui::chords::StripScreen screen() const override {
        return {768, 1024, false, false, false, true};
    }
    bool trayIsVisible() const override { return false; }
    // The three flags are plain public fields so that showBars can switch on a single one through
    // a pointer to member.
    bool chordScaleIsOn() const override { return scales; }
    bool guitarChordsIsOn() const override { return guitar; }
    bool pianoChordsIsOn() const override { return piano; }
    int currentSongViewFont() const override { return 0; }
    bool playerIsExportingAudio() const override { return false; }
    bool playerIsPlaying() const override { return true; }
    QString songTitle() const override { return QStringLiteral("Bench"); }
    QString transposedKeySignatureName() const override { return QStringLiteral("C"); }
    int introEndMeasureNumber() const override { return 0; }
    int outroStartMeasureNumber() const override { return 0; }
    int stopMeasureNumber() const override { return 0; }
    // Matches the two bars that showBars posts; change both together.
    qsizetype chorusBarCount() const override { return 2; }
    std::optional<int> storedChoice(const QString&, const QString&, const QString&) const override {
        return std::nullopt;
    }

    QWidget widget;
    bool guitar = false, piano = false, scales = false;
};

model::Chord chord(const char* root, const char* quality) {
    model::Chord c;
    c.root = QString::fromLatin1(root);
    c.quality = QString::fromLatin1(quality);
    return c;
}

// Builds one strip on a fresh host, hands it two bars, then posts them in turn and draws the host
// after each post. The flag has to be the one that belongs to the Strip type.
template <class Strip>
void showBars(benchmark::State& state, bool BenchHost::*flag) {
    // Set before the strip is built. The defaults are shared by the whole process, so the value
    // stays for the benchmarks that follow.
    foundation::Defaults::standardDefaults().setBool(
        QStringLiteral("ZVB_DID_SHOW_CHORD_SCALES_WARNING"), true);
    foundation::NotificationCenter center;
    ui::events::AppEvents events(center);
    // The loop never touches the clock or the scheduler, so the time measured is that of the post
    // and the drawing themselves.
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler(clock);
    ui::platform::Animator animator(scheduler);
    // The host is declared before the strip that refers to it, so it is destroyed after it. The
    // flag is set in between, so it is already on when the strip's constructor runs.
    BenchHost host;
    host.*flag = true;
    Strip strip(host, events, animator);
    model::Measure a;
    a.chords = {chord("C", "^7"), chord("A", "7b9"), chord("D", "-7"), chord("G", "7")};
    model::Measure b;
    // No chord here repeats one of the first bar, so each change of bar brings four different
    // chords.
    b.chords = {chord("E", "h7"), chord("A", "7alt"), chord("D", "-9"), chord("G", "13")};
    const QList<model::Measure> bars = {a, b};
    // The song's bars are sent once, outside the timing; the notification in the loop carries only
    // a bar number.
    center.post(QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION"), nullptr,
                {{QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION"), QVariant::fromValue(bars)}});
    // One image serves all the passes, so its allocation is not timed.
    QImage frame(host.widget.size(), QImage::Format_ARGB32_Premultiplied);
    int bar = 0;
    for (auto _ : state) {
        center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"), nullptr,
                    {{QStringLiteral("ZVB_BAR_NUMBER"), bar}});
        // Goes 0, 1, 0, 1, so that no pass repeats the bar before it.
        bar = 1 - bar;
        // Draws the widget and its children straight into the image, without a window on a screen.
        host.widget.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_GuitarStripBar(benchmark::State& state) {
    showBars<ui::chords::GuitarChordsViewController>(state, &BenchHost::guitar);
}
void BM_PianoStripBar(benchmark::State& state) {
    showBars<ui::chords::PianoChordsViewController>(state, &BenchHost::piano);
}
void BM_ChordScaleStripBar(benchmark::State& state) {
    showBars<ui::chords::ChordScaleViewController>(state, &BenchHost::scales);
}

BENCHMARK(BM_GuitarStripBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PianoStripBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChordScaleStripBar)->Unit(benchmark::kMillisecond);

}  // namespace

// A main of its own, because a QApplication must exist before the first QWidget is made. The
// platform is chosen before that, as Qt reads the variable while the application is constructed,
// and offscreen needs no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
