/*
 * Walks the editor through its keyboard pages, quality list and info sheet, grabbing each as an
 * image and counting colours to show that something was drawn. The steps form one chain: each
 * screen is reached from the state the previous step left, so they cannot be reordered freely.
 * Saving pictures is optional and does not affect the checks.
 */
#include <gtest/gtest.h>

#include "editor_screen_world.h"
#include "editor_test_support.h"
#include "ui/editor/custom_style_vc.h"
#include "ui/editor/edit_info_tvc.h"
#include "ui/editor/key_signature_editor_vc.h"
#include "ui/editor/style_selector_tvc.h"
#include "ui/platform/navigation_controller.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>

namespace ui::editor {
namespace {

using testing::EditorScreenWorld;

// The screen as drawn; kept as a picture when ZORVI_SCREENSHOT_DIR names a folder.
QImage shot(QWidget& widget, const QString& name) {
    QCoreApplication::processEvents();
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(
            QStringLiteral("%1@%2x.png").arg(name).arg(image.devicePixelRatio())));
    }
    return image;
}

// A drawn screen, not a blank: many colours.
int colours(const QImage& image) {
    QSet<QRgb> seen;
    // Every third pixel in both directions is enough to tell a drawing from a blank: a 700 by 1000
    // image takes 234 * 334 = 78,156 lookups instead of 700,000.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            seen.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(seen.size());
}

TEST(EditorScreenshots, TheEditorWithBothKeyboardPagesAndTheInfoScreens) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    platform::NavigationController stack(&screen);
    // Without the release both the world and the stack would delete the screen. The world's
    // pointer is null from here, so its chart() cannot be used; the local reference stays good
    // while the stack lives.
    world.screen.release();  // the stack owns it now
    stack.resize(700, 1000);
    stack.show();
    world.settle();
    EXPECT_GT(colours(shot(stack, "editor-chords")), 20);
    QTest::mouseClick(screen.keyboard().spaceButton(), Qt::LeftButton);
    EXPECT_GT(colours(shot(stack, "editor-symbols")), 20);
    QTest::mouseClick(screen.keyboard().spaceButton(), Qt::LeftButton);
    screen.chordSuggestionListButtonPressed();
    EXPECT_GT(colours(shot(stack, "editor-qualities")), 20);
    screen.staffTextDoneButtonPressed();

    screen.editInfoButtonPressed();
    world.settle();
    platform::FormSheet& sheet = *screen.infoSheet();
    auto& info = *qobject_cast<EditInfoTVC*>(sheet.navigationController().rootScreen());
    EXPECT_GT(colours(shot(sheet, "info")), 8);
    info.openKey();
    EXPECT_GT(colours(shot(sheet, "key")), 8);
    // Back to the info screen, so the styles open above it and not above the key screen.
    sheet.navigationController().pop();
    info.openStyles();
    EXPECT_GT(colours(shot(sheet, "styles")), 8);
    qobject_cast<StyleSelectorTVC*>(sheet.navigationController().topScreen())->openCustom();
    EXPECT_GT(colours(shot(sheet, "custom-style")), 8);
    // Called on the root screen while the style screens are still above it.
    info.cancelAction();
    world.settle();
}

}  // namespace
}  // namespace ui::editor
