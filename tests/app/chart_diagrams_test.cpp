#include "app/main_window.h"

#include "app_test_support.h"
#include "chords/stored_diagram_choice.h"
#include "foundation/defaults.h"
#include "library/song_book.h"
#include "styles/code_pass.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>  // for the view's handles
#include <QTemporaryDir>
#include <QTreeView>

#include "ui/library/song_list_model.h"
#include "ui/library/title_list_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace app {
namespace {

const QString kGuitarChoices = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR");

chart::ChordCodeKey shownKey(const ui::song::SongView& view) {
    return chart::ChordCodeKey::of(view.song(), view.chordFont(),
                                   view.settings().pianoChordsTwoHands, view.totalTransposition());
}

// Pixels where two images of one size differ.
int differingPixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size()) {
        return left.width() * left.height();
    }
    int differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            differing += left.pixel(x, y) != right.pixel(x, y) ? 1 : 0;
        }
    }
    return differing;
}

// The window with a library of two songs of its own, the diagrams of "Asked" chosen.
class ChartDiagramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<foundation::Defaults>(dir.filePath("defaults.plist"));
        book = std::make_unique<library::SongBook>(*defaults, dir.path());
        ASSERT_TRUE(book->addUserSong("Asked", "Me", "Medium Swing", "4/4", "C",
                                      "[T44C |F |C |G7 |C |A- |D-7 |G7 ]"));
        ASSERT_TRUE(book->addUserSong("Blue", "Me", "Medium Swing", "4/4", "Bb",
                                      "[T44Bb7 |Eb7 |Bb7 |F7 |Eb^ |D-7 G7 |C-7 F7 |Bb6 ]"));
        book->sortEverything();
        book->setChordDiagram(kGuitarChoices, 1, "C", "Asked");
        window.resize(1100, 760);
        window.show();
        window.showLibrary(*book, *defaults, {});
        QCoreApplication::processEvents();
        view = window.songScreen()->songView();
        ASSERT_NE(view->chordCodeStore(), nullptr);
    }

    // As a tap on the song's row of the title list.
    void show(const QString& title) {
        const QAbstractItemModel& rows = *window.titleList()->table().model();
        for (int section = 0; section < rows.rowCount(); ++section) {
            const QModelIndex header = rows.index(section, 0);
            for (int row = 0; row < rows.rowCount(header); ++row) {
                const QModelIndex index = rows.index(row, 0, header);
                if (index.data().toString() == title) {
                    window.titleList()->selectRow(*ui::library::SongListModel::positionOf(index));
                }
            }
        }
        ASSERT_EQ(view->song().title, title);
    }

    // A pass as the window draws it, then the wait for the codes of what it shows and
    // the redraw their publication asks for.
    QImage settledImage() {
        (void)view->rasterizedImage();
        const std::shared_ptr<chart::ChordCodeStore> store = view->chordCodeStore();
        EXPECT_TRUE(test::spinUntil([&] {
            return !store->isGenerating() && (!view->isUsingChordDiagramFont() ||
                                              !store->codesFor(shownKey(*view))->isEmpty());
        }));
        QCoreApplication::processEvents();
        return view->rasterizedImage();
    }

    // The view drawn without a store: the chords laid out as in the mode, no diagram.
    QImage imageWithoutDiagrams() {
        const std::shared_ptr<chart::ChordCodeStore> store = view->chordCodeStore();
        view->setChordCodeStore(nullptr);
        const QImage image = view->rasterizedImage();
        view->setChordCodeStore(store);
        return image;
    }

    // The codes the window's store published for what the view shows.
    QStringList shownCodes() const { return *view->chordCodeStore()->codesFor(shownKey(*view)); }

    // What the code pass gives for what the view shows, with the library's choices.
    QStringList expectedCodes() const {
        return styles::chartChordCodes(shownKey(*view), chords::storedDiagramChoice(*book));
    }

    void saveScreenshot(const QString& name) {
        window.grab().save(QDir(qEnvironmentVariable("ZORVI_HOME", dir.path())).filePath(name));
    }

    QTemporaryDir dir;
    std::unique_ptr<foundation::Defaults> defaults;
    std::unique_ptr<library::SongBook> book;
    MainWindow window;
    ui::song::SongView* view = nullptr;
};

// Each diagram mode (and a transposing instrument) shows the code pass's diagrams for
// the shown song with the library's choices, one after the other in one window.
TEST_F(ChartDiagramsTest, DiagramModesDrawTheCodePassDiagramsWithTheStoredChoices) {
    struct Case {
        const char* name;
        int mode;
        const char* instrument;
        const char* firstCode;  // null: not checked
    };
    const Case cases[] = {
        {"guitar", 2, "C", "3=x13331"},  // the chosen C, not the open one
        {"piano", 3, "C", nullptr},
        {"ukulele", 7, "C", nullptr},
        {"guitar for a Bb instrument", 2, "Bb", "0=xx0232"},  // D, which has no choice
    };
    show("Asked");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->setInteger("SONG_VIEW_FONT", c.mode);
        defaults->setString("TRANSPOSITION_PREFERENCE", c.instrument);
        const QImage drawn = settledImage();
        ASSERT_EQ(view->chordFont(), c.mode);
        const QStringList codes = shownCodes();
        ASSERT_FALSE(codes.isEmpty());
        EXPECT_EQ(codes, expectedCodes());
        if (c.firstCode) {
            EXPECT_EQ(codes.first(), c.firstCode);
        }
        EXPECT_GT(differingPixels(drawn, imageWithoutDiagrams()), 300);
        saveScreenshot(
            QStringLiteral("diagrams_%1.png").arg(QString::fromLatin1(c.name).replace(u' ', u'_')));
    }
}

TEST_F(ChartDiagramsTest, ThePlainModeGeneratesAndDrawsNoDiagram) {
    show("Asked");
    defaults->setInteger("SONG_VIEW_FONT", 0);
    const QImage drawn = view->rasterizedImage();
    EXPECT_FALSE(view->chordCodeStore()->isGenerating());
    EXPECT_EQ(differingPixels(drawn, imageWithoutDiagrams()), 0);
}

// Right after a switch the chart shows the new song without diagrams or with its own,
// never the last song's; a switch while the last song's codes are being made (the
// store makes one list at a time) still ends with the new song's.
TEST_F(ChartDiagramsTest, ASongSwitchNeverShowsTheLastSongsDiagrams) {
    defaults->setInteger("SONG_VIEW_FONT", 2);
    for (const bool lastSettled : {true, false}) {
        SCOPED_TRACE(lastSettled ? "after the last song's codes" : "during their generation");
        show("Asked");
        if (lastSettled) {
            (void)settledImage();
        } else {
            (void)view->rasterizedImage();
        }
        show("Blue");
        const QImage first = view->rasterizedImage();
        const QImage plain = imageWithoutDiagrams();
        const QImage settled = settledImage();
        EXPECT_EQ(shownCodes(), expectedCodes());
        EXPECT_GT(differingPixels(settled, plain), 300);
        EXPECT_TRUE(differingPixels(first, plain) == 0 || differingPixels(first, settled) == 0);
    }
}

// A key the musician chose for a song (the one the player plays it in) is the key the
// chart and its diagrams show; a song without one shows its own key.
TEST_F(ChartDiagramsTest, AStoredKeyShowsTheChartAndItsDiagramsInThatKey) {
    defaults->setInteger("SONG_VIEW_FONT", 2);
    const int blue = book->song("Blue")->integerValueOfKeySignature();
    book->setTransposition("Blue", QString(), 0, blue);  // up from Bb to C
    show("Blue");
    (void)settledImage();
    EXPECT_EQ(view->totalTransposition(), 2);
    EXPECT_EQ(shownCodes(), expectedCodes());
    show("Asked");
    (void)settledImage();
    EXPECT_EQ(view->totalTransposition(), 0);
}

}  // namespace
}  // namespace app
