#pragma once

#include "fake_strip_host.h"
#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "ui/chords/strip_host.h"
#include "ui/events/app_events.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace ui::chords::testing {

// One live strip of type `Strip` over a FakeHost, told of the song and its bars as the
// player tells it, through a notification centre of its own; its fades run on a manual
// clock.
template <class Strip>
class StripFixture : public ::testing::Test {
protected:
    // The whole song's bars, as announced before it plays.
    void announce(const QList<model::Measure>& bars) {
        center.post(QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION"), nullptr,
                    {{QStringLiteral("SONG_BARS_ARRAY_NOTIFICATION"), QVariant::fromValue(bars)}});
    }
    // The bar about to sound (any value, for the strip's checks of a bad one).
    void playBar(const QVariant& number) {
        center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"), nullptr,
                    {{QStringLiteral("ZVB_BAR_NUMBER"), number}});
    }
    // A bar held on the chart while the player is off.
    void holdBar(int number) {
        center.post(
            QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"), nullptr,
            {{QStringLiteral("ZVB_BAR_NUMBER"), number},
             {QStringLiteral("ZVB_PLAYER_IS_NOT_ACTIVE"), QStringLiteral("Player is off")}});
    }

    foundation::NotificationCenter center;
    FakeHost host;
    ui::events::AppEvents events{center};
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    platform::Animator animator{scheduler};
    Strip strip{host, events, animator};
    const bool listening = (host.listen(strip), true);
};

// A strip layout's expected frames: on `screen`, `count` diagrams stand at `frames`.
struct LayoutCase {
    const char* name;
    StripScreen screen;
    int count;
    QList<QRect> frames;
};

// Checks every case's frames as the layout's `size(screen, count)` and
// `frame(screen, size, index, count)` give them; `what` names one diagram in a failure.
template <class Size, class Frame>
void expectFrames(const QList<LayoutCase>& cases, Size size, Frame frame, const char* what) {
    for (const LayoutCase& c : cases) {
        const double side = size(c.screen, c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(frame(c.screen, side, i, c.count), c.frames[i])
                << c.name << " " << what << " " << i;
    }
}

// Renders `widget` at 1x and 2x over black, to be looked at:
// tests/ui/chords/<name>@1x.png and @2x.png in the build folder.
inline void saveShots(QWidget& widget, const QString& name) {
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/chords");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const double scale : {1.0, 2.0}) {
        QImage shot(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(scale);
        shot.fill(Qt::black);
        widget.render(&shot);
        ASSERT_TRUE(shot.save(dir + QStringLiteral("/%1@%2x.png").arg(name).arg(int(scale))));
    }
}

}  // namespace ui::chords::testing
