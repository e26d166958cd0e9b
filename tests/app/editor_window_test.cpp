/*
 * Drives the song editor inside a started main window with synthetic key presses and clicks, then
 * checks the result in the library, in the command line's output and on the widgets. An editor
 * comes from the window's presenter, by newSong, by editSong or by way of the title list's menu.
 * Closing goes through doneButtonPressed, with saveButtonPressed before it where the chart is to
 * be stored, and is over once the presenter's editor() is null. The waits for opening and closing
 * run through test::spinUntil, and what the book holds after an edit is checked only after the
 * close.
 */
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor_presenter.h"
#include "app/main_window.h"
#include "app/startup_load.h"
#include "app/startup_steps.h"
#include "app_test_support.h"
#include "foundation/defaults.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"
#include "model/catalogues.h"
#include "started_window.h"
#include "styles/style_catalog.h"
#include "ui/editor/song_editor_sheet.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/library/new_song_templates.h"
#include "ui/library/title_list_view.h"
#include "ui/more/more_view_controller.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

namespace app {
namespace {

// The window started on a home of its own, as the program starts.
class EditorWindow : public test::StartedWindow {
protected:
    // The height matters to TheEditorOpensOnTheTopOfTheChart, which needs a chart taller than its
    // view; in a much taller window its scroll check would prove nothing.
    void SetUp() override { startWindow(QSize(1100, 900)); }

    // What `zorvi show` prints of a stored song.
    QJsonObject shown(const QString& title) const {
        // A separate process on the same home sees only what has reached the disk, not the book in
        // this process, so call it after the editor has closed. If the program fails or prints no
        // JSON object, the result is an empty object and the caller's comparison with a chart
        // fails.
        QProcess zorvi;
        zorvi.start(QStringLiteral(ZORVI_CLI), {"--home", home.path(), "show", title});
        // EXPECT, because ASSERT returns without a value and can't be used in a function that
        // returns one.
        EXPECT_TRUE(zorvi.waitForFinished(30000));
        return QJsonDocument::fromJson(zorvi.readAllStandardOutput()).object();
    }
};

// Each template starts a new song in the editor over the window; what is typed is what
// the library and the command line give back, and the window shows the saved song.
TEST_F(EditorWindow, ANewSongFromEachTemplateIsSavedAsTyped) {
    const QList<ui::library::SongTemplate> templates = ui::library::newSongTemplates();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_EQ(templates.size(), 5);
    int number = 0;
    for (const ui::library::SongTemplate& songTemplate : templates) {
        SCOPED_TRACE(songTemplate.titleKey.toStdString());
        // Each pass saves its song into the same library, so the next free title moves on: "New
        // Song 1" in the first pass, "New Song 5" in the last.
        ++number;
        ui::editor::SongEditorViewController* editor =
            window.editorPresenter()->newSong(songTemplate.chart);
        ASSERT_NE(editor, nullptr);
        const QString title = QStringLiteral("New Song %1").arg(number);
        EXPECT_EQ(editor->song().title, title);
        ASSERT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
        EXPECT_NE(ui::editor::SongEditorSheet::of(editor), nullptr);
        QLineEdit& field = editor->mainTextField();
        QTest::keyClicks(&field, "C-7");
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClicks(&field, "F7b9");
        // The chart is read back while the editor is still open and becomes the expected value for
        // both the library and the command line. The check for "C-7" keeps two equally empty
        // charts from passing as a match.
        const QString typed = editor->song().chordProgression;
        EXPECT_TRUE(typed.contains("C-7")) << typed.toStdString();
        editor->saveButtonPressed();
        editor->doneButtonPressed();
        ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));

        ASSERT_TRUE(book->containsSong(title));
        EXPECT_EQ(book->song(title)->chordProgression, typed);
        EXPECT_EQ(shown(title).value("chordProgression").toString(), typed);
        EXPECT_EQ(window.songScreen()->songView()->song().title, title);
    }
}

// An exercise edited in one bar keeps every other bar as it was stored.
TEST_F(EditorWindow, EditingAnExerciseKeepsTheUneditedBarsByteForByte) {
    const QString title = "Afro Twelve-Eight Vamp";
    const std::optional<model::Song> exercise = book->song(title);
    ASSERT_TRUE(exercise.has_value());
    const QString stored = exercise->chordProgression;
    // The cell count and the replacement below both rest on this opening: two bars of F-7, then
    // the first Gh7 at the start of the third.
    ASSERT_TRUE(stored.startsWith("*A{T12F-7   |F-7   |Gh7   |")) << stored.toStdString();

    ui::editor::SongEditorViewController* editor =
        window.editorPresenter()->editSong(*exercise, false, std::nullopt);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
    QLineEdit& field = editor->mainTextField();
    // A chord and its three spaces fill the four cells of a bar, so bar one is cells 1 to 4, bar
    // two 5 to 8, and eight steps right from cell 1 reach cell 9, the Gh7.
    for (int cell = 1; cell < 9; ++cell) {
        QTest::keyClick(&field, Qt::Key_Right);
    }
    // The field shows the half-diminished sign where the stored chart has "h".
    EXPECT_EQ(field.text(), "Gø7");
    // With the whole text selected, typing replaces the chord instead of adding to it.
    field.selectAll();
    QTest::keyClicks(&field, "G-7");
    editor->saveButtonPressed();
    editor->doneButtonPressed();
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));

    QString expected = stored;
    // Only the first Gh7, at index 20, is replaced; later ones must stay as stored.
    expected.replace(expected.indexOf("Gh7"), 3, "G-7");
    // A saved chart ends in a space, so this is the one difference allowed outside the edited bar.
    if (!expected.endsWith(u' ')) {
        expected.append(u' ');
    }
    EXPECT_EQ(book->song(title)->chordProgression, expected);
    EXPECT_EQ(shown(title).value("chordProgression").toString(), expected);
}

// The editor opens on the chart's top, its cursor on the first cell: the title and the
// first row's rehearsal mark in view. It opened scrolled down by part of a row, the
// header hidden and the mark cut in half.
TEST_F(EditorWindow, TheEditorOpensOnTheTopOfTheChart) {
    const std::optional<model::Song> exercise = book->song("Afro Twelve-Eight Vamp");
    ASSERT_TRUE(exercise.has_value());
    ui::editor::SongEditorViewController* editor =
        window.editorPresenter()->editSong(*exercise, false, std::nullopt);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
    // Layout and scrolling may still be queued when the editor becomes visible; these rounds let
    // them run before the position is read.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    auto* scroller = editor->findChild<QScrollArea*>(QStringLiteral("songViewScroller"));
    ASSERT_NE(scroller, nullptr);
    // Without a scroll range the value would be 0 wherever the editor had meant to open.
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0) << "the chart is taller than its view";
    EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);
    editor->doneButtonPressed();
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));
}

// Dismissing the help sheet with an index is what picks its entry. The tutorials then appear as a
// top-level widget, told from other form sheets by having the editor's own sheet as parent, and
// are closed before that parent.
TEST_F(EditorWindow, TheHelpSheetsTutorialsOpenOverTheEditor) {
    ui::editor::SongEditorViewController* editor =
        window.editorPresenter()->newSong(ui::library::newSongTemplates().first().chart);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return editor->isVisible(); }));
    editor->helpButtonPressed();
    ASSERT_NE(editor->actionSheet(), nullptr);
    editor->actionSheet()->dismissWithIndex(0);  // "__TUTORIALS__"
    ui::platform::FormSheet* tutorials = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* sheet = qobject_cast<ui::platform::FormSheet*>(top);
            if (sheet != nullptr && sheet->isVisible() &&
                sheet->parentWidget() == ui::editor::SongEditorSheet::of(editor)) {
                tutorials = sheet;
            }
        }
        return tutorials != nullptr;
    }));
    tutorials->finishCancelled();
    editor->doneButtonPressed();
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));
}

// The signal stands in for the click on the button. The menu is then found among the visible
// top-level widgets, and its entry by the text "Blank".
TEST_F(EditorWindow, TheTitleListsNewSongButtonOffersTheTemplates) {
    Q_EMIT window.titleList()->newSongRequested();
    QAction* blank = nullptr;
    ASSERT_TRUE(test::spinUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(top); menu && menu->isVisible()) {
                for (QAction* action : menu->actions()) {
                    if (action->text() == "Blank") {
                        blank = action;
                    }
                }
            }
        }
        return blank != nullptr;
    }));
    blank->trigger();
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() != nullptr; }));
    window.editorPresenter()->editor()->doneButtonPressed();  // nothing typed: closes
    ASSERT_TRUE(test::spinUntil([&] { return window.editorPresenter()->editor() == nullptr; }));
    // This is the title a first new song gets, so finding it would mean that closing had stored an
    // untouched song.
    EXPECT_FALSE(book->containsSong("New Song 1"));
}

}  // namespace
}  // namespace app
