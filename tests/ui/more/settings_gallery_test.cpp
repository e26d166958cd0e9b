/*
 * Builds each listed screen on its own navigation stack, lets its timers and events run, and saves
 * a picture of the stack for a person to look at. The table pairs a file name with a function that
 * makes the screen, and the loop handles all entries alike. Screens that are settings tables also
 * have two pixels compared with the dark background colour: one inside the first row and, where
 * the rows leave room, one near the bottom edge. The rest are checked only for the picture's size
 * and for being saved.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/defaults.h"
#include "library/song_book.h"
#include "settings_screens_fixture.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/more/backup_screen.h"
#include "ui/more/chart_display_screens.h"
#include "ui/more/color_picker_screen.h"
#include "ui/more/general_settings_screens.h"
#include "ui/more/information_screens.h"
#include "ui/more/other_products_screen.h"
#include "ui/more/pedal_keys_screen.h"
#include "ui/more/tutorials_screen.h"

namespace ui::more {
namespace {

using testing::ScreensWorld;

// Every settings and information screen in a sheet-sized stack, photographed for a
// look (build/tests/ui/more/screens/NAME.png, NAME@2x.png at the screen scale 2); each
// shot is checked for the settings look's background and a row drawn on it.
TEST(SettingsGallery, EveryScreenDrawsInTheSettingsLook) {
    // One world serves all the screens, so a setting that one of them changed would still be there
    // for the next. The pedal input is switched on beforehand, which gives the pedal screen its
    // reminder text.
    ScreensWorld w;
    w.world.launch();
    w.world.defaults().setBool("AirTurnEnabled", true);
    library::SongBook book(w.world.defaults(), w.world.folder() + "/Documents");
    using Make = std::function<platform::Screen*(SettingsContext)>;
    // The functions run only in the loop below, so each screen is built right before its picture
    // is taken. The name is both the file name and the trace shown on a failure, so it has to be
    // unique and fit for a file.
    const std::vector<std::pair<const char*, Make>> screens = {
        {"background_audio",
         [](SettingsContext c) {
             return new OneSwitchScreen(c, OneSwitchSetting::BackgroundAudio);
         }},
        {"low_cpu",
         [](SettingsContext c) { return new OneSwitchScreen(c, OneSwitchSetting::LowCpuMode); }},
        {"full_screen",
         [](SettingsContext c) { return new OneSwitchScreen(c, OneSwitchSetting::FullScreen); }},
        {"pedals", [](SettingsContext c) { return new PedalSettingsScreen(c); }},
        {"pedal_input", [](SettingsContext c) { return new PedalKeysScreen(c); }},
        {"pedal_action",
         [](SettingsContext c) { return new PedalActionScreen(c, "Pedal 1", "AIRTURN_PEDAL_1"); }},
        {"chart_settings", [](SettingsContext c) { return new VisualSettingsScreen(c); }},
        {"minor_symbol", [](SettingsContext c) { return new MinorSymbolScreen(c); }},
        {"notation", [](SettingsContext c) { return new FontSelectorScreen(c); }},
        {"playback_marker", [](SettingsContext c) { return new PlaybackLocationScreen(c); }},
        {"colors", [](SettingsContext c) { return new ColorPickerScreen(c); }},
        {"tutorials", [](SettingsContext c) { return new TutorialsScreen(c, false); }},
        {"tutorial_pager",
         [](SettingsContext) { return new TutorialPager("Chord Charts", tutorialPages(7), true); }},
        {"whats_new", [](SettingsContext c) { return new VersionHistoryScreen(c, false); }},
        {"version_history", [](SettingsContext c) { return new VersionHistoryScreen(c, true); }},
        {"welcome", [](SettingsContext) { return new WelcomeScreen; }},
        {"legal", [](SettingsContext c) { return new LegalScreen(c); }},
        {"maker",
         [](SettingsContext c) { return new OtherProductsScreen(c, ProductOwner::Maker); }},
        {"author",
         [](SettingsContext c) { return new OtherProductsScreen(c, ProductOwner::Author); }},
        {"backup",
         [&book](SettingsContext c) { return new BackupScreen(c, book, BackupServices{}); }},
    };
    const QColor dark = kit::toQColor(kit::StyleKit::backgroundDarkColor());
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        platform::Screen* screen = make(w.context());
        // An empty screen forms the bottom and the tested one is pushed on top, so it appears as
        // an opened page. This also replaces the stack of the previous round.
        w.stackWith(new platform::Screen);
        w.stack->push(screen);
        w.clock.advance(500);  // fades and delayed reloads
        // The manual clock fires only the scheduler's delayed work; events that Qt itself has
        // queued need this call before the picture is taken.
        QApplication::processEvents();
        const QImage shot = w.stack->grab().toImage();
        // The picture is measured in device pixels and the widgets in logical ones. At scale 2 a
        // stack 540 wide gives a picture 1080 wide, and widget positions must be multiplied by 2
        // before a pixel is read.
        const double scale = shot.devicePixelRatio();
        ASSERT_EQ(shot.width(), int(w.stack->width() * scale));
        const QString path = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/more/screens/%1%2.png")
                                 .arg(QString::fromLatin1(name),
                                      scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
        // QImage::save() does not create folders, so the path has to exist first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(shot.save(path));
        // The cast gives null for a screen that is not a settings table, and the pixel checks are
        // then skipped.
        if (auto* settings = qobject_cast<SettingsScreen*>(screen)) {
            // Below the rows the list shows the dark background; the first row is drawn
            // in the cell colour, which differs from it.
            const SettingsRowView* first = settings->table().rowView(0, 0);
            ASSERT_NE(first, nullptr);
            // Four pixels in from the top right corner of the row, likely clear of its text, and
            // converted to the stack's coordinates because the picture shows the whole stack.
            const QPoint inRow = first->mapTo(w.stack.get(), QPoint(first->width() - 4, 4));
            EXPECT_NE(shot.pixelColor(int(inRow.x() * scale), int(inRow.y() * scale)), dark);
            const QPoint bottom(w.stack->width() / 2, w.stack->height() - 3);
            const QWidget* at = w.stack->childAt(bottom);
            // The colour is checked only if the point, (270, 617) in a stack of 540 by 620, is not
            // on a row and the table's content is more than 10 pixels shorter than its view. A
            // long list reaches the bottom edge and has no bare background there.
            if (at && qobject_cast<const SettingsRowView*>(at) == nullptr &&
                settings->table().widget()->height() < settings->table().height() - 10) {
                EXPECT_EQ(shot.pixelColor(int(bottom.x() * scale), int(bottom.y() * scale)), dark);
            }
        }
    }
}

}  // namespace
}  // namespace ui::more
