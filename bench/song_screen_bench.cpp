// The song screen's moments a musician feels, each ending in one full redraw of the
// screen: a song opened from a list, the start of a page turn (the neighbour's page
// built and the first frame of the slide), one frame of the slide, and a play press to
// the band's first sound (the generation runs on the main thread while the activity
// text shows). The charts are 32-bar standards with repeats; a frame at 60 Hz is 16.7 ms.
// Then one step of a tempo drag on the tray while the band plays (the player stores the
// song's tempo and tells the control bar whether the sound is stale), the player's share
// of it, and the style object the stale check once made for each step.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "audio/audio_kit.h"
#include "engine/defaults_settings_store.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "player/player.h"
#include "styles/style_catalog.h"
#include "ui/events/app_events.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/animator.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"
#include "ui/player/player_glass_tray.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view_controller.h"

// Heap allocations, counted for the figures of a drag step.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// The songs in a fixed order, as a list hands them to the screen.
class ListSource final : public ui::library::SongsDataSource {
public:
    QList<model::Song> songs;

    bool supports(ui::library::ListOperation operation) const override {
        using Op = ui::library::ListOperation;
        return operation == Op::NextSong || operation == Op::PreviousSong;
    }
    int numberOfRows(int) const override { return static_cast<int>(songs.size()); }
    std::optional<ui::library::ListRow> rowAt(ui::library::TablePosition) const override {
        return std::nullopt;
    }
    model::Song nextSong(const model::Song& song) override { return step(song, 1); }
    model::Song previousSong(const model::Song& song) override { return step(song, -1); }

private:
    model::Song step(const model::Song& song, int by) const {
        for (qsizetype i = 0; i < songs.size(); ++i) {
            if (songs[i].title == song.title) {
                return songs[(i + by + songs.size()) % songs.size()];  // round and round
            }
        }
        return song;
    }
};

// A 32-bar AABA chart with first and second endings.
QString standardChart(int transpose) {
    static const char* roots[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    const QString r = QString::fromLatin1(roots[transpose % 12]);
    const QString a = QStringLiteral("%1^7 |A-7 |D-7 |G7 |%1^7 |A-7 |D-7 G7 |").arg(r);
    return QStringLiteral("{*AT44") + a + QStringLiteral("N1%1^7 |G7 }|N2%1^7 |%1^7 ][*B").arg(r) +
           QStringLiteral("E-7 |A7 |D-7 |G7 |E-7 |A7 |D-7 |G7 ][*A") + a +
           QStringLiteral("%1^7 |%1^7 Z").arg(r);
}

struct ScreenWorld {
    QTemporaryDir home;
    foundation::Defaults defaults{home.filePath(QStringLiteral("defaults.plist"))};
    std::unique_ptr<library::SongBook> book;
    foundation::NotificationCenter center;
    ui::events::AppEvents events{center};
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    ui::platform::Animator animator{scheduler};
    audio::AudioKit kit{[] {
        audio::AudioKitOptions options;
        options.useDevice = false;
        return options;
    }()};
    ListSource list;
    ui::song::SongViewController* screen = nullptr;
    std::unique_ptr<ui::platform::NavigationController> stack;
    QImage frame{1024, 768, QImage::Format_ARGB32_Premultiplied};

    ScreenWorld() {
        book = std::make_unique<library::SongBook>(defaults, home.path());
        for (int i = 0; i < 12; ++i) {
            const QString title = QStringLiteral("Standard %1").arg(i + 1, 2, 10, QChar(u'0'));
            book->addUserSong(title, QStringLiteral("Me"), QStringLiteral("Medium Swing"),
                              QStringLiteral("4/4"), QStringLiteral("C"), standardChart(i));
        }
        book->sortEverything();
        for (int i = 0; i < 12; ++i) {
            list.songs.append(
                *book->song(QStringLiteral("Standard %1").arg(i + 1, 2, 10, QChar(u'0'))));
        }
        defaults.setInteger("COUNT_IN_BARS", 0);
        screen = new ui::song::SongViewController(ui::song::SongScreenServices{
            *book, defaults, events, clock, scheduler, animator, [this] { return &kit; }});
        stack = std::make_unique<ui::platform::NavigationController>(screen);
        stack->resize(1024, 768);
        stack->show();
        QCoreApplication::processEvents();
        screen->showSongFromList(list.songs[0], &list, {});
        advance(500);
    }
    void advance(qint64 ms) {
        for (qint64 done = 0; done < ms; done += 10) {
            clock.advance(10);
        }
    }
    // One full redraw of the screen, as the next frame paints it.
    void redraw() {
        QPainter painter(&frame);
        stack->render(&painter);
    }
};

void BM_OpenSongFromTheList(benchmark::State& state) {
    ScreenWorld world;
    int next = 1;
    for (auto _ : state) {
        world.screen->showSongFromList(world.list.songs[next++ % 12], &world.list, {});
        world.redraw();
    }
}

void BM_PageTurnStart(benchmark::State& state) {
    ScreenWorld world;
    for (auto _ : state) {
        world.screen->paging().swipe(1);  // the neighbour's page built, the slide begun
        world.clock.advance(10);
        world.redraw();
        state.PauseTiming();
        world.advance(ui::song::SongPaging::kSlideMs + 50);
        state.ResumeTiming();
    }
}

void BM_PageSlideFrame(benchmark::State& state) {
    ScreenWorld world;
    qint64 into = 0;
    for (auto _ : state) {
        if (!world.screen->paging().isSliding()) {
            state.PauseTiming();
            world.screen->paging().swipe(1);
            into = 0;
            state.ResumeTiming();
        }
        world.clock.advance(16);  // one frame of the slide
        into += 16;
        world.redraw();
        if (into > ui::song::SongPaging::kSlideMs) {
            state.PauseTiming();
            world.advance(100);
            state.ResumeTiming();
        }
    }
}

// The press, the 0.1 s for the activity text, the generation on the main thread and the
// first sounding frame.
void BM_PlayPressToFirstSound(benchmark::State& state) {
    ScreenWorld world;
    ::player::Player* player = nullptr;
    for (auto _ : state) {
        world.screen->playback().playButtonPressed();
        world.clock.advance(100);  // the generation
        world.clock.advance(500);  // the start delay
        world.redraw();
        state.PauseTiming();
        player = world.screen->playback().player();
        if (player == nullptr || !player->isPlaying()) {
            state.SkipWithError("the band did not start");
            break;
        }
        world.screen->stopPlayback();
        world.advance(200);
        state.ResumeTiming();
    }
}

// The band started from the control bar and sounding; null (and the run skipped) when
// it did not start.
::player::Player* startTheBand(ScreenWorld& world, benchmark::State& state) {
    world.screen->playback().playButtonPressed();
    world.advance(700);
    ::player::Player* player = world.screen->playback().player();
    if (player == nullptr || !player->playback().isPlaying()) {
        state.SkipWithError("the band did not start");
        return nullptr;
    }
    return player;
}

void countAllocations(benchmark::State& state, long long before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// Tempos a drag passes through, one bpm a step, up and back down.
int dragTempo(int step) {
    const int offset = step % 80;
    return 120 + (offset < 40 ? offset : 80 - offset);
}

// The tray's slider moved one step: the tray, the control bar's label, the player.
void BM_TempoDragStepWhilePlaying(benchmark::State& state) {
    ScreenWorld world;
    ::player::Player* player = startTheBand(world, state);
    if (player == nullptr) {
        return;
    }
    ui::player::PlayerGlassTray* tray = world.screen->playback().playerGlassTray();
    int step = 1;
    const long long before = allocations.load();
    for (auto _ : state) {
        tray->setTempo(dragTempo(step++));
    }
    countAllocations(state, before);
    if (player->tempo() != dragTempo(step - 1)) {
        state.SkipWithError("the drag did not reach the player");
    }
}

void BM_PlayerSetTempoWhilePlaying(benchmark::State& state) {
    ScreenWorld world;
    ::player::Player* player = startTheBand(world, state);
    if (player == nullptr) {
        return;
    }
    int step = 1;
    const long long before = allocations.load();
    for (auto _ : state) {
        player->setTempo(dragTempo(step++));
    }
    countAllocations(state, before);
    if (!player->playback().isPlaying() || !player->soundIsStale()) {
        state.SkipWithError("the steps were not compared with the sound");
    }
}

// A style made from the registry and its three parts asked for their instruments.
void BM_SoundStyleObject(benchmark::State& state) {
    ScreenWorld world;
    engine::DefaultsSettingsStore store(world.defaults);
    const QString className = model::styleAsClassName(QStringLiteral("Jazz-Medium Swing"));
    const long long before = allocations.load();
    for (auto _ : state) {
        const auto style = styles::builtinStyles().create(className, store);
        int sum = style->harmony()->currentInstrument() + style->bass()->currentInstrument() +
                  style->drums()->currentInstrument();
        benchmark::DoNotOptimize(sum);
    }
    countAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_OpenSongFromTheList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurnStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSlideFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayPressToFirstSound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TempoDragStepWhilePlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerSetTempoWhilePlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundStyleObject)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
