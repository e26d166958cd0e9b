#include "app/main_window.h"

#include "app/song_rows.h"
#include "app/startup_screen.h"
#include "foundation/defaults.h"
#include "library/song_book.h"
#include "ui/song/song_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace app {
namespace {

QStringList titlesOf(const QList<model::Song>& songs) {
    QStringList titles;
    for (const model::Song& song : songs) {
        titles.append(song.title);
    }
    return titles;
}

QStringList rowTitles(const QTreeWidget& list) {
    QStringList titles;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        titles.append(list.topLevelItem(row)->text(0));
    }
    return titles;
}

// Dark pixels: the chart's glyphs drawn on its light page.
int inkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            ink += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return ink;
}

TEST(SongRows, FollowTheTitleIndexAndLeaveOutTheTrash) {
    QTemporaryDir dir;
    foundation::Defaults defaults(dir.filePath("defaults.plist"));
    library::SongBook book(defaults, dir.path());
    for (const char* title :
         {"Girl from Ipanema, The", "blue Bossa", "12 Bar Blues", "Autumn", "Gone", "Beta"}) {
        ASSERT_TRUE(book.addUserSong(title, "Someone", "Medium Swing", "4/4", "C", "|C |"));
    }
    ASSERT_TRUE(book.trashSong("Gone"));
    EXPECT_EQ(
        titlesOf(songsInTitleOrder(book)),
        (QStringList{"12 Bar Blues", "Autumn", "Beta", "blue Bossa", "Girl from Ipanema, The"}));
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(library::SongBook::seedExercisesIfMissing(dir.path()));
        defaults = std::make_unique<foundation::Defaults>(dir.filePath("defaults.plist"));
        book = std::make_unique<library::SongBook>(*defaults, dir.path());
        window.resize(1100, 760);
        window.show();
    }

    QTemporaryDir dir;
    std::unique_ptr<foundation::Defaults> defaults;
    std::unique_ptr<library::SongBook> book;
    MainWindow window;
};

TEST_F(MainWindowTest, ShowsTheLoadsProgressThenTheExercisesWithTheFirstChart) {
    window.setStartupProgress(0.24);
    EXPECT_EQ(window.startupScreen()->progressBar()->value(), 240);
    window.setStartupProgress(1.5);
    EXPECT_EQ(window.startupScreen()->progress(), 1.0);
    EXPECT_EQ(window.libraryShell(), nullptr);

    window.showLibrary(*book, *defaults, {});
    QCoreApplication::processEvents();  // lays the window out
    LibraryShell* shell = window.libraryShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isVisible());
    const QStringList rows = rowTitles(*shell->songList());
    EXPECT_EQ(rows.size(), book->mainLibrary().size());
    EXPECT_EQ(rows, titlesOf(songsInTitleOrder(*book)));
    QTreeWidgetItem* first = shell->songList()->topLevelItem(0);
    const auto song = book->song(first->text(0));
    ASSERT_TRUE(song);
    EXPECT_EQ(first->text(1), song->composer);
    EXPECT_EQ(first->text(2), song->style);
    EXPECT_EQ(shell->songView()->song().title, song->title);
    EXPECT_GT(inkPixels(shell->songView()->rasterizedImage()), 200);

    window.grab().save(
        QDir(qEnvironmentVariable("ZORVI_HOME", dir.path())).filePath("main_window.png"));
}

// The chart's glyphs were drawn offset by the view's place in the window (twice the
// backing store's offset), so the window showed bar lines without chords.
TEST_F(MainWindowTest, TheWindowShowsTheChartAsTheViewDrawsIt) {
    window.showLibrary(*book, *defaults, {});
    QCoreApplication::processEvents();
    ui::song::SongView* view = window.libraryShell()->songView();
    ASSERT_GT(view->mapTo(&window, QPoint(0, 0)).x(), 100);
    const QImage own = view->rasterizedImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place(view->mapTo(&window, QPoint(0, 0)), view->size());
    const QImage shown = whole.copy(place.intersected(whole.rect()));
    const QImage ownVisible = own.copy(QRect(QPoint(0, 0), shown.size()));
    const int expected = inkPixels(ownVisible);
    ASSERT_GT(expected, 500);
    EXPECT_NEAR(inkPixels(shown), expected, expected / 20);
}

TEST_F(MainWindowTest, ChoosingASongShowsItsChartSizedToItsRows) {
    window.showLibrary(*book, *defaults, {});
    QCoreApplication::processEvents();  // lays the window out
    LibraryShell* shell = window.libraryShell();
    QTreeWidget* list = shell->songList();
    ASSERT_GT(list->topLevelItemCount(), 10);
    const int firstHeight = shell->songView()->height();
    for (const int row : {3, 10}) {
        list->setCurrentItem(list->topLevelItem(row));
        const QString title = list->topLevelItem(row)->text(0);
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(shell->songView()->song().title, title);
        EXPECT_EQ(shell->songView()->song().chordProgression, book->song(title)->chordProgression);
    }
    EXPECT_GT(firstHeight, 100);
    EXPECT_EQ(shell->songView()->width(), shell->songView()->parentWidget()->width());
}

TEST_F(MainWindowTest, PlayWithoutASoundDeviceSaysSoAndKeepsWorking) {
    window.showLibrary(*book, *defaults, {});
    QCoreApplication::processEvents();  // lays the window out
    LibraryShell* shell = window.libraryShell();
    shell->playButton()->click();
    EXPECT_EQ(shell->statusLabel()->text(), "no audio output device");
    shell->stopButton()->click();
    shell->songList()->setCurrentItem(shell->songList()->topLevelItem(1));
    EXPECT_EQ(shell->songView()->song().title, shell->songList()->topLevelItem(1)->text(0));
}

}  // namespace
}  // namespace app
