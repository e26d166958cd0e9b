// The three strips driven by a real generation: the generator's bar list for the
// strips (two choruses of the unfolded chart and the closing bar), then one bar
// notification for every bar, as the engine posts them while it plays.
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/guitar_chords_view_controller.h"
#include "ui/chords/piano_chords_view_controller.h"

#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "fake_strip_host.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "styles/style_catalog.h"
#include "ui/platform/animator.h"
#include "ui/platform/scheduler.h"

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using testing::FakeHost;

class PlayedChartStrips : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults().setBool(QStringLiteral("ZVB_DID_SHOW_CHORD_SCALES_WARNING"), true);
        host.guitarOn = host.pianoOn = host.on = true;
    }
    void TearDown() override {
        for (const char* key : {"ZVB_DID_SHOW_CHORD_SCALES_WARNING", "TRANSPOSITION_PREFERENCE"})
            Defaults().removeObject(QString::fromUtf8(key));
    }
    static foundation::Defaults& Defaults() { return foundation::Defaults::standardDefaults(); }

    // Generates the strips' bar list of `chart` (posted into this test's centre).
    void generate(const QString& chart) {
        model::Song song;
        song.title = QStringLiteral("Blue Bossa");
        song.keySignature = QStringLiteral("C");
        song.chordProgression = chart;
        generator.setSong(song);
        generator.setStyle(QStringLiteral("Jazz-Medium Swing"));
        generator.setTempo(120);
        generator.setChoruses(3);
        ASSERT_TRUE(generator.generateSongMeasuresArrayForChordDiagrams());
    }
    // Plays every bar of the list; per bar, what each strip shows.
    struct Shown {
        QStringList guitar, piano, scales;
    };
    Shown playAll() {
        Shown shown;
        const qsizetype bars = guitar.wholeSongBarsArray().size();
        for (qsizetype b = 0; b < bars; ++b) {
            center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"), nullptr,
                        {{QStringLiteral("ZVB_BAR_NUMBER"), int(b)}});
            QStringList g, p, s;
            for (const GuitarChordView* view : guitar.chordViewsArray())
                g.append(view->chordName());
            for (const PianoChordView* view : piano.chordViewsArray())
                p.append(view->chordName());
            for (const ChordScaleView* view : scales.chordViewsArray())
                s.append(view->chord().description() + ':' + view->scaleName());
            shown.guitar.append(g.join(' '));
            shown.piano.append(p.join(' '));
            shown.scales.append(s.join(' '));
        }
        center.post(QStringLiteral("NEW_MEASURE_NOTIFICATION_FOR_CHORD"));
        return shown;
    }

    foundation::NotificationCenter center;
    FakeHost host;
    events::AppEvents events{center};
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    platform::Animator animator{scheduler};
    engine::MemorySettingsStore settings;
    engine::MidiGenerator generator{styles::builtinStyles(), settings, nullptr, &center};
    GuitarChordsViewController guitar{host, events, animator};
    PianoChordsViewController piano{host, events, animator};
    ChordScaleViewController scales{host, events, animator};
    const bool listening = (host.listen(guitar), host.listen(piano), host.listen(scales), true);
};

// A chart with a repeat: the strips show each bar's chord changes in the order played,
// the repeat unfolded, twice over, then the closing bar.
TEST_F(PlayedChartStrips, FollowTheBarsOfARepeatedChart) {
    generate(QStringLiteral("{*AT44C^7 |A-7 |D-7 G7 |D-7 G7 }[C^7 |F^7 Z"));
    const QStringList chorus = {"C\u22067", "A-7",    "D-7 G7", "D-7 G7",   "C\u22067",
                                "A-7",      "D-7 G7", "D-7 G7", "C\u22067", "F\u22067"};
    const Shown shown = playAll();
    ASSERT_GE(shown.guitar.size(), 2 * chorus.size());
    EXPECT_EQ(shown.guitar.mid(0, chorus.size()), chorus);
    EXPECT_EQ(shown.guitar.mid(chorus.size(), chorus.size()), chorus) << "the second chorus";
    EXPECT_EQ(shown.piano.mid(0, 2 * chorus.size()), shown.guitar.mid(0, 2 * chorus.size()));
    EXPECT_TRUE(shown.scales[0].startsWith("C^7:"));
    EXPECT_TRUE(shown.scales[2].startsWith("D-7:"));
    EXPECT_EQ(shown.scales[2].count(' '), 1) << "two cards";
    // Stopped: every strip is empty.
    EXPECT_TRUE(guitar.chordViewsArray().isEmpty());
    EXPECT_TRUE(piano.chordViewsArray().isEmpty());
    EXPECT_TRUE(scales.chordViewsArray().isEmpty());
}

// A B-flat instrument reads the chord scales a whole tone up; the diagrams keep the key
// the chart is shown in.
TEST_F(PlayedChartStrips, ABFlatInstrumentMovesTheChordScales) {
    Defaults().setString(QStringLiteral("TRANSPOSITION_PREFERENCE"), QStringLiteral("Bb"));
    generate(QStringLiteral("{*AT44C7 |F7 |G-7 C7 }"));
    const Shown shown = playAll();
    ASSERT_GE(shown.scales.size(), 3);
    EXPECT_TRUE(shown.scales[0].startsWith("D7:")) << shown.scales[0].toStdString();
    EXPECT_TRUE(shown.scales[1].startsWith("G7:")) << shown.scales[1].toStdString();
    EXPECT_TRUE(shown.scales[2].startsWith("A-7:")) << shown.scales[2].toStdString();
    EXPECT_TRUE(shown.scales[2].contains(" D7:"));
    EXPECT_EQ(shown.guitar.mid(0, 3), QStringList({"C7", "F7", "G-7 C7"}));
}

}  // namespace
}  // namespace ui::chords
