#include "chart/editor_surface.h"

#include "foundation/keyed_archive.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

using namespace EditorGeometry;

EditorCell chord(const QString& main) {
    return {.main = main};
}

// The main field's key in the copy-and-paste form other copies of the program read.
const QString kMainKey = QStringLiteral("EDITOR_CELL_KEY_MAIN");

// The editor: a grid it rebuilds from its own write-back, in reading order, each blank of
// a space field an empty cell, absent cells leaving no gap, rows 1 to 13 kept.
class Editor : public EditorGridHost {
public:
    EditorCellGrid grid;
    int undos = 0;
    QStringList notices;

    EditorCellGrid& cellGrid() override { return grid; }
    void saveSongToUndo() override { ++undos; }
    void showNotice(const QString& key) override { notices.append(key); }
    void writeBackAndRebuild() override {
        QList<EditorCell> cells;
        for (int r = 1; r <= kWrittenRows; ++r) {
            for (int c = 1; c <= kCellsPerRow; ++c) {
                if (!grid.contains({c, r})) {
                    continue;
                }
                EditorCell cell = grid.at({c, r});
                const QString space = fieldText(cell.spaceY);
                for (const QChar ch : space) {
                    if (ch == u' ') {
                        cells.append(EditorCell{});
                    }
                }
                cell.spaceY.reset();
                cells.append(cell);
            }
        }
        grid.clear();
        for (int i = 0; i < kLastWrittenCell - kCellsPerRow; ++i) {
            grid[editorCellOfIndex(i + 1 + kCellsPerRow)] =
                i < cells.size() ? cells[i] : EditorCell{};
        }
    }
    QString main(int column, int row) const { return fieldText(cellAt(grid, {column, row}).main); }
    // The main texts of row 1, absent or empty cells as ".".
    QString row1() const {
        QString out;
        for (int c = 1; c <= kCellsPerRow; ++c) {
            const QString m = main(c, 1);
            out += m.isEmpty() ? QStringLiteral(".") : m;
        }
        return out;
    }
};

class Pasteboard : public EditorPasteboard {
public:
    std::optional<QByteArray> data;
    std::optional<QByteArray> editorData() const override { return data; }
    void setEditorData(const QByteArray& d) override { data = d; }
};

class EditorSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int c = 1; c <= 8; ++c) {
            editor.grid[{c, 1}] = chord(QString(QChar(u'A' + c - 1)));
        }
        editor.writeBackAndRebuild();  // "ABCDEFGH........"
    }
    int at(int column, int row) { return editorCellIndex({column, row}); }

    Editor editor;
    Pasteboard pasteboard;
    EditorSurface surface{editor, pasteboard};
};

TEST(EditorCells, IndexesAndCursorKeys) {
    EXPECT_EQ(editorCellIndex({16, 2}), 48);
    EXPECT_EQ(editorCellOfIndex(48), (EditorCellPosition{16, 2}));
    EXPECT_EQ(editorCellOfIndex(17), (EditorCellPosition{1, 1}));
    EXPECT_EQ(editorCellOfIndex(16), (EditorCellPosition{16, 1}));  // row 1 stays 1

    Editor editor;
    Pasteboard pasteboard;
    EditorSurface surface(editor, pasteboard);
    surface.cursorLeft();
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{1, 1}));
    surface.setCursor({16, 11});
    surface.cursorRight();
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{1, 12}));
    surface.setCursor({16, 12});
    surface.cursorRight();
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{16, 12}));
    surface.setCursor({1, 3});
    surface.cursorLeft();
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{16, 2}));
}

TEST(EditorCells, PointToCellClampsEveryValue) {
    struct Case {
        const char* name;
        double x;
        double y;
        EditorCellPosition cell;
    };
    const Case cases[] = {
        {"first cell", 2 * 12, 2 * 40, {1, 1}},
        {"left of the first column", -50, 2 * 40, {1, 1}},
        {"right of the last column", 2 * 400, 2 * 40, {16, 1}},
        {"far right", 1e6, 2 * 40, {16, 1}},
        {"above the first row", 2 * 12, -500, {1, 1}},
        {"row 13", 2 * 12, 2 * (48.3 * 13), {1, 12}},
        {"far below", 2 * 12, 1e6, {1, 12}},
    };
    Editor editor;
    Pasteboard pasteboard;
    EditorSurface surface(editor, pasteboard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(editorCellOfIndex(surface.cellAtPosition(c.x, c.y, 2)), c.cell);
    }
    // A vertical space before row 2 moves row 2 and everything below it 20 units down.
    class Spaced : public Editor {
        QList<int> spaceYArray() const override { return {17}; }
    } spaced;
    EditorSurface lower(spaced, pasteboard);
    lower.setCursor({1, 2});
    EXPECT_DOUBLE_EQ(lower.cursorFrame(2).y, 2 * (20 + 48.3 * 2 - 14));
    EXPECT_EQ(editorCellOfIndex(lower.cellAtPosition(2 * 12, 2 * (48.3 * 2 - 10), 2)),
              (EditorCellPosition{1, 1}));
}

TEST_F(EditorSurfaceTest, CopyPutsTheCellsOnThePasteboardInReadingOrder) {
    surface.setSelection(at(3, 1), at(5, 1));
    surface.copy();
    ASSERT_TRUE(pasteboard.data);
    const auto cells = unarchiveEditorCells(*pasteboard.data);
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->size(), 3);
    EXPECT_EQ(fieldText(cells->at(0).main), "C");
    EXPECT_EQ(fieldText(cells->at(2).main), "E");
    // In the form other copies of the program read: the field keys, texts as values.
    const auto root = foundation::KeyedArchive::decode(*pasteboard.data);
    ASSERT_TRUE(root.ok());
    EXPECT_EQ(root->toList().at(0).toMap(), (QVariantMap{{kMainKey, QStringLiteral("C")}}));
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{6, 1}));
    EXPECT_FALSE(surface.hasSelection());
    EXPECT_EQ(editor.undos, 0);

    // A selection ending at column 16 of row 12 leaves the cursor at column 1 of row 13.
    surface.setSelection(at(15, 12), at(16, 12));
    surface.copy();
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{1, 13}));
}

TEST_F(EditorSurfaceTest, CutClosesTheGapDeleteLeavesBlanks) {
    surface.setSelection(at(3, 1), at(4, 1));
    ASSERT_TRUE(surface.cut());
    EXPECT_EQ(editor.row1(), "ABEFGH..........");
    EXPECT_EQ(cellAt(editor.grid, {2, 1}).comma, QStringLiteral(","));
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{3, 1}));
    EXPECT_EQ(editor.undos, 1);
    ASSERT_TRUE(pasteboard.data);

    surface.setSelection(at(2, 1), at(3, 1));
    ASSERT_TRUE(surface.deleteCells());
    EXPECT_EQ(editor.row1(), "A  FGH..........");
}

TEST_F(EditorSurfaceTest, InsertSpaceAndPaste) {
    // Three cells selected: three empty cells in front of them.
    surface.setSelection(at(2, 1), at(4, 1));
    ASSERT_TRUE(surface.insertSpace());
    EXPECT_EQ(editor.row1(), "A...BCDEFGH.....");

    // Paste over a selection replaces it with the pasted cells.
    pasteboard.data = archiveEditorCells({chord("X"), chord("Y")});
    surface.setSelection(at(5, 1), at(7, 1));  // B C D
    ASSERT_TRUE(surface.paste());
    EXPECT_EQ(editor.row1(), "A...XYEFGH......");

    // At column 15 of row 12 two cells are written and the cursor stays on the last.
    pasteboard.data = archiveEditorCells({chord("P"), chord("Q"), chord("R")});
    surface.setSelection(at(15, 12), at(15, 12));
    ASSERT_TRUE(surface.paste());
    EXPECT_EQ(editor.main(15, 12), "P");
    EXPECT_EQ(editor.main(16, 12), "Q");
    EXPECT_EQ(surface.cursor(), (EditorCellPosition{16, 12}));
}

TEST_F(EditorSurfaceTest, PasteboardDataThatIsNotCellsPastesNothing) {
    const QVariantList notCells = {QStringLiteral("text")};
    const QVariantList numberField = {QVariantMap{{kMainKey, 5}}};
    const QByteArray cases[] = {
        QByteArray("not an archive"),
        *foundation::KeyedArchive::encode(QVariantMap{{kMainKey, QStringLiteral("C")}}),
        *foundation::KeyedArchive::encode(notCells),
        *foundation::KeyedArchive::encode(numberField),
    };
    for (const QByteArray& data : cases) {
        const EditorCellGrid before = editor.grid;
        pasteboard.data = data;
        surface.setSelection(at(2, 1), at(3, 1));
        EXPECT_FALSE(surface.paste());
        EXPECT_EQ(editor.grid, before);
        EXPECT_EQ(editor.undos, 0);
    }
}

TEST_F(EditorSurfaceTest, EditsThatWouldPushCellsPastTheLastRowAreRefused) {
    editor.grid[{16, 13}] = chord("Z");  // the last cell written back
    const EditorCellGrid before = editor.grid;
    surface.setSelection(at(2, 1), at(3, 1));
    EXPECT_FALSE(surface.insertSpace());
    pasteboard.data = archiveEditorCells({chord("X"), chord("Y"), chord("W")});
    EXPECT_FALSE(surface.paste());  // three in, two out
    EXPECT_EQ(editor.grid, before);
    EXPECT_EQ(editor.notices, QStringList({kEditorNoRoomNotice, kEditorNoRoomNotice}));
    // Two in for two out fits.
    pasteboard.data = archiveEditorCells({chord("X"), chord("Y")});
    EXPECT_TRUE(surface.paste());
    EXPECT_EQ(editor.main(16, 13), "Z");
}

// A long imported chart fills lines past the write-back's; they do not count against the
// room of the lines the editor writes.
TEST_F(EditorSurfaceTest, CellsPastTheWrittenRowsDoNotTakeRoom) {
    editor.grid[{1, 14}] = chord("L");
    editor.grid[{9, 20}] = chord("M");
    surface.setSelection(at(2, 1), at(3, 1));
    EXPECT_TRUE(surface.insertSpace());
    pasteboard.data = archiveEditorCells({chord("X"), chord("Y"), chord("W")});
    surface.setSelection(at(2, 1), at(2, 1));
    EXPECT_TRUE(surface.paste());
    EXPECT_TRUE(editor.notices.isEmpty());
}

}  // namespace
}  // namespace chart
