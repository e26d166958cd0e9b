#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "editor_world.h"
#include "foundation/notification_center.h"
#include "ui/platform/scheduler.h"
#include "ui/song/song_view.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace ui::editor {
namespace {

using testing::EditorWorld;

class Pasteboard final : public chart::EditorPasteboard {
public:
    std::optional<QByteArray> editorData() const override { return data; }
    void setEditorData(const QByteArray& d) override { data = d; }
    std::optional<QByteArray> data;
};

// The centre of a cell on a view 640 points wide (two points a design unit).
QPoint centre(int column, int row) {
    return QPoint(2 * (19 * column + 2), static_cast<int>(2 * (48.3 * row + 6)));
}

// The editor as the chart view's grid host: the view draws the editor's cells, a touch
// moves the editor's cursor, and the view's edit menu edits through the editor.
TEST(EditorOnTheChartView, SharesItsCellsAndCursorWithTheView) {
    EditorWorld world("C7 F7 ");
    SongEditor& editor = *world.editor;
    foundation::NotificationCenter center;
    ui::platform::Scheduler scheduler(world.clock);
    ui::song::SongView view(world.defaults, center, scheduler);
    Pasteboard pasteboard;
    view.setSong(editor.song());
    view.resize(640, 1240);
    view.show();
    view.enterEditMode(editor, pasteboard);
    editor.useSurface(view.editorSurface());

    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(3, 1));
    EXPECT_EQ(editor.cursor(), (chart::EditorCellPosition{3, 1}));
    EXPECT_EQ(editor.fields().chordText, "F7");

    world.clock.advance(200);
    editor.symbolButtonPressedWithCode("final");
    (void)view.grab();  // a redraw writes the grid into the view's song
    EXPECT_EQ(view.song().chordProgression, "C7 F7Z ");

    editor.cursorRight();
    EXPECT_EQ(view.editorSurface()->cursor(), (chart::EditorCellPosition{4, 1}));

    chart::EditorSurface& surface = *view.editorSurface();
    surface.setSelection(chart::editorCellIndex({1, 1}), chart::editorCellIndex({2, 1}));
    ASSERT_TRUE(surface.cut());
    EXPECT_EQ(world.chart(), "F7Z ");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(world.chart(), "C7 F7Z ");
}

}  // namespace
}  // namespace ui::editor
