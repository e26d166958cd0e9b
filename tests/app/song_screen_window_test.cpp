// The song screen in the real window, from start-up: the control bar's labels, a song
// opened from the title list and played to its end with the highlight walking its bars,
// and the screenshots of the screen with a chart, during the count-in and while playing.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

#include "audio/audio_kit.h"
#include "audio/audio_test_support.h"
#include "audio/pcm.h"
#include "foundation/clock.h"
#include "library/save_scheduler.h"
#include "player/player.h"
#include "started_window.h"
#include "ui/events/app_events.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/library/title_list_view.h"
#include "ui/player/player_controls.h"
#include "ui/song/chart_highlight.h"
#include "ui/song/count_in_view.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view.h"

namespace app {
namespace {

using song_screen_test::highlightedBar;

// The window's clock and sound: a hand-driven clock, and an audio layer that opens no
// device and mixes only when the test renders. Both outlive every window.
foundation::ManualClock& songScreenClock() {
    static foundation::ManualClock clock;
    return clock;
}

audio::AudioKit& songScreenKit() {
    static audio::AudioKit kit{audio_test::headlessKit()};
    return kit;
}

class SongScreenWindow : public test::StartedWindow {
protected:
    void SetUp() override {
        window.setClock(clock);
        audio = [this] { return &kit; };
        startWindow(QSize(1100, 800));
    }

    ui::song::SongViewController& screen() const { return *window.songScreen(); }
    ::player::Player& player() const { return *screen().playback().player(); }

    void openFromTheList(const QString& title) {
        ASSERT_NO_FATAL_FAILURE(test::clickRow(window.titleList()->table(), title));
        ASSERT_EQ(screen().song().title, title);
    }

    // Sound for `ms`: the mixer renders 10 ms blocks, as the output device pulls them,
    // into `sound`, and the clock runs alongside.
    void playFor(int ms) {
        for (int done = 0; done < ms; done += 10) {
            if (auto* system = kit.outputSystemObject()) {
                std::vector<float> block(2 * kBlockFrames);
                system->render(block.data(), kBlockFrames);
                sound.insert(sound.end(), block.begin(), block.end());
            }
            clock.advance(10);
        }
    }

    // `sound` as a 16-bit WAV file beside the screenshots, to be listened to and measured.
    void saveSound(const QString& name) const {
        QDir().mkpath(QStringLiteral("/tmp/shots-song"));
        QFile file(QStringLiteral("/tmp/shots-song/%1.wav").arg(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        std::vector<int16_t> pcm(sound.size());
        audio::toPcm16(sound.data(), pcm.data(), long(sound.size()));
        const auto le32 = [](quint32 v) {
            const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                                   char(v >> 24)};
            return QByteArray(bytes, 4);
        };
        const quint32 bytes = quint32(pcm.size() * 2);
        const auto rate = quint32(kDeviceRate);
        QByteArray header = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
        header += QByteArray("\x01\x00\x02\x00", 4) + le32(rate) + le32(rate * 4);
        header += QByteArray("\x04\x00\x10\x00", 4) + "data" + le32(bytes);
        file.write(header);
        file.write(reinterpret_cast<const char*>(pcm.data()), qint64(bytes));
    }

    // The RMS of each second of `sound` from `fromSeconds` for `seconds`.
    std::vector<double> loudnessPerSecond(double fromSeconds, int seconds) const {
        std::vector<double> out;
        const auto rate = size_t(kDeviceRate);
        for (int s = 0; s < seconds; ++s) {
            const size_t begin = 2 * (size_t(fromSeconds * kDeviceRate) + size_t(s) * rate);
            const size_t end = std::min(sound.size(), begin + 2 * rate);
            double sum = 0;
            for (size_t i = begin; i < end; ++i) {
                sum += double(sound[i]) * sound[i];
            }
            out.push_back(end > begin ? std::sqrt(sum / double(end - begin)) : 0.0);
        }
        return out;
    }

    void save(QWidget& widget, const QString& name) {
        const QString folder = QStringLiteral("/tmp/shots-song");
        QDir().mkpath(folder);
        const qreal ratio = widget.devicePixelRatioF();
        const QString path = QStringLiteral("%1/%2@%3x.png").arg(folder, name).arg(ratio);
        EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
    }

    // The count-in panel's lit dots are filled to their edge in the window as a user sees
    // it, at every screen scale, and the others only ringed.
    void expectLitDots(const ui::song::CountInView& panel) {
        const QImage whole = window.grab().toImage();
        const qreal ratio = whole.devicePixelRatio();
        const QPointF at = panel.mapTo(&window, QPoint(0, 0));
        const auto pixel = [&](QPointF p) {
            return whole.pixelColor(((at + p) * ratio).toPoint());
        };
        const QColor background = pixel(QPointF(12, panel.height() / 2.0));
        const QList<ui::song::CountInDot> dots =
            ui::song::countInDots(panel.width(), panel.height(), panel.text(), panel.beats());
        ASSERT_FALSE(dots.isEmpty());
        for (qsizetype d = 0; d < dots.size(); ++d) {
            const QPointF centre = dots[d].frame.center();
            for (const QPointF inside : {centre, centre + QPointF(0, 9), centre - QPointF(0, 9)}) {
                EXPECT_EQ(pixel(inside) != background, dots[d].on)
                    << panel.text().toStdString() << ", dot " << d << " at " << inside.x() << ","
                    << inside.y();
            }
        }
    }

    static constexpr double kDeviceRate = 24000;  // the headless layer's device rate
    static constexpr int kBlockFrames = 240;      // 10 ms of it
    // The window (a member of the base, so destroyed after these) reads both as it goes.
    foundation::ManualClock& clock = songScreenClock();
    audio::AudioKit& kit = songScreenKit();
    std::vector<float> sound;  // interleaved stereo, as the device would have played it
};

// Right after start-up the first song's style, tempo and repeats stand on the bar.
TEST_F(SongScreenWindow, TheControlBarShowsTheFirstSongsSettingsAtStartUp) {
    ASSERT_FALSE(screen().song().title.isEmpty());
    ui::player::PlayerControls& bar = *screen().playerControls();
    using ui::player::TrayPage;
    for (const TrayPage page : {TrayPage::Style, TrayPage::Tempo, TrayPage::Repeats}) {
        SCOPED_TRACE(int(page));
        ASSERT_NE(bar.button(page), nullptr);
        EXPECT_FALSE(bar.button(page)->text().isEmpty());
        EXPECT_FALSE(bar.button(page)->text() == QStringLiteral("x"));
    }
    EXPECT_EQ(bar.button(TrayPage::Tempo)->text(), QString::number(player().tempo()));
    EXPECT_EQ(bar.button(TrayPage::Repeats)->text(),
              QStringLiteral("%1x").arg(player().choruses()));
    EXPECT_EQ(bar.button(TrayPage::Style)->text(),
              QString(player().settings().style).replace(u'-', QStringLiteral(" - ")));
}

// A song opened from the title list and played from the control bar's play button to
// its end, count-in and all: the highlight walks every bar the band plays, in order, the
// first bar of every chorus included, in both repeats; the count-in panel
// shows before the first bar; the bar's highlight goes at the end. Screenshots of the
// chart, the count-in and the highlight on the way.
TEST_F(SongScreenWindow, ASongPlaysToItsEndWithTheHighlightOnEveryBar) {
    const QString title = book->mainLibrary().value(2);
    openFromTheList(title);
    ui::events::AppEvents& events = *window.findChild<ui::events::AppEvents*>();
    QSignalSpy marks(&events, &ui::events::AppEvents::chartMarked);
    QSignalSpy generatedBars(&events, &ui::events::AppEvents::songBarsGenerated);
    QCoreApplication::processEvents();
    save(window, QStringLiteral("song-screen"));

    screen().playback().setPlayerChoruses(2);  // as the tray's repeats page sets it
    ui::player::PlayerControls& bar = *screen().playerControls();
    QTest::mouseClick(bar.playButton(), Qt::LeftButton);
    ASSERT_TRUE(player().isGenerating());
    clock.advance(100);  // the generation
    ASSERT_TRUE(player().isPlaying());
    ASSERT_EQ(generatedBars.size(), 1);
    QList<int> expected;
    for (const auto& mark : player().playback().timer().plan().barMarks) {
        const QString text = mark.text();
        expected.append(highlightedBar(text.startsWith(u'+') ? text.mid(1) : text));
    }
    ASSERT_FALSE(expected.isEmpty());

    ui::song::CountInView& panel = *screen().currentSongPageViewController()->countInView();
    bool countInShot = false;
    bool playingShot = false;
    bool countInBeforeFirstBar = false;
    QList<int> walked;
    qsizetype seen = 0;
    for (int ms = 0; ms < 15 * 60'000 && player().isPlaying(); ms += 10) {
        playFor(10);
        if (panel.isVisible() && walked.isEmpty()) {
            countInBeforeFirstBar = true;
            // The third beat of the count-in (one bar of four at this tempo).
            if (!countInShot && panel.text() == QStringLiteral("3")) {
                QCoreApplication::processEvents();
                save(window, QStringLiteral("count-in"));
                expectLitDots(panel);
                countInShot = true;
            }
        }
        for (; seen < marks.size(); ++seen) {
            if (marks.at(seen).at(1).toBool()) {
                walked.append(highlightedBar(screen().songView()->song().chordProgression));
            }
        }
        if (!playingShot && walked.size() == 3) {
            QCoreApplication::processEvents();
            save(window, QStringLiteral("playing"));
            playingShot = true;
        }
    }
    EXPECT_FALSE(player().isPlaying());
    EXPECT_TRUE(countInBeforeFirstBar);
    EXPECT_TRUE(countInShot && playingShot);
    EXPECT_EQ(walked, expected);
    // Every bar of the chart once a chorus, then the closing bar on the last one.
    const int chartBars = *std::max_element(expected.begin(), expected.end()) + 1;
    ASSERT_EQ(walked.size(), 2 * chartBars + 1);
    for (int b = 0; b < 2 * chartBars; ++b) {
        EXPECT_EQ(walked[b], b % chartBars) << "mark " << b;
    }
    EXPECT_EQ(walked.last(), chartBars - 1);
    EXPECT_EQ(highlightedBar(screen().songView()->song().chordProgression), -1);

    // What the device got: the band from the count-in to the last bar, every second of
    // it audible, and nothing clipped.
    const auto& plan = player().playback().timer().plan();
    const double lastBarSeconds = plan.barMarks.back().beat * 60.0 / plan.tempo;
    ASSERT_GT(double(sound.size()) / 2 / kDeviceRate, lastBarSeconds);
    const std::vector<double> seconds = loudnessPerSecond(0.0, int(lastBarSeconds));
    for (size_t s = 0; s < seconds.size(); ++s) {
        EXPECT_GT(seconds[s], 0.003) << "second " << s << " is silent";
    }
    const auto peak = std::max_element(sound.begin(), sound.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_LT(std::abs(*peak), 1.0f);
    saveSound(QStringLiteral("played"));
}

// The chart is drawn on the page colour the settings give (the program's own default).
TEST_F(SongScreenWindow, TheChartIsDrawnOnTheSettingsPageColour) {
    ui::song::SongView& view = *screen().songView();
    const QImage shown = view.grab().toImage();
    const gfx::Color& page = ui::kit::StyleKitIOS::defaultSongBackgroundColor();
    const QColor expected = QColor::fromRgbF(float(page.red), float(page.green), float(page.blue));
    const QColor corner = shown.pixelColor(shown.width() - 3, shown.height() - 3);
    EXPECT_NEAR(corner.red(), expected.red(), 3);
    EXPECT_NEAR(corner.green(), expected.green(), 3);
    EXPECT_NEAR(corner.blue(), expected.blue(), 3);
}

}  // namespace
}  // namespace app
