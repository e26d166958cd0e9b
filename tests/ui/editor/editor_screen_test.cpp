#include <gtest/gtest.h>

#include "editor_screen_world.h"
#include "editor_test_support.h"
#include "model/chart_parser.h"
#include "ui/editor/editor_text_field.h"
#include "ui/editor/song_editor_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_item.h"
#include "ui/song/song_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <functional>

namespace ui::editor {
namespace {

using testing::EditorScreenWorld;

model::Song newSong(const QString& chart) {
    model::Song song;
    song.title = "New Song 1";
    song.composer = "Composer Unknown";
    song.style = "Medium Swing";
    song.keySignature = "C";
    song.chordProgression = chart;
    return song;
}

// One step of typing a chart: text for the chord field, or a move to the next cell.
struct Stroke {
    QString text;  // typed as a whole; empty: next cell
};

// The same chart, typed as a musician would with each keyboard.
const Stroke kChart[] = {{"C7"},   {}, {"Bb-7"}, {},         {"F#7/A#"}, {},      {"%"}, {},
                         {"Eb^7"}, {}, {"/"},    {"Ab7sus"}, {},         {"Bh7"}, {},    {"n"}};

// Where each character is on the chart keyboard's chord page (its labels, not the
// computer's characters: the flat and sharp signs, the dash for minor).
int chordPageKey(QChar c) {
    static const QString kKeys = QStringLiteral("CDEFGAB♭♯+–1234567");
    switch (c.unicode()) {
        case 'b':
            return 7;
        case '#':
            return 8;
        case '-':
            return 10;
        case '9':
            return 18;
        case 'h':
            return 19;
        case 'o':
            return 20;
        case '^':
            return 21;
        case '/':
            return 26;
        default:
            return static_cast<int>(kKeys.indexOf(c));
    }
}

void tapKey(ChartEditorKeyboard& keyboard, QWidget& key) {
    const QPoint at = key.geometry().center();
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, at);
}

void typeWithChartKeyboard(EditorScreenWorld& world, const QString& text) {
    ChartEditorKeyboard& keyboard = world.screen->keyboard();
    if (text == "%" || text == "n") {
        tapKey(keyboard, *keyboard.characterKey(text == "%" ? 28 : 27));
        return;
    }
    if (text.startsWith("Ab7sus")) {
        for (const QChar c : QStringLiteral("Ab7")) {
            tapKey(keyboard, *keyboard.characterKey(chordPageKey(c)));
        }
        tapKey(keyboard, *keyboard.characterKey(23));  // "sus"
        return;
    }
    for (const QChar c : text) {
        const int key = chordPageKey(c);
        ASSERT_GE(key, 0) << QString(c).toStdString();
        tapKey(keyboard, *keyboard.characterKey(key));
    }
}

// The computer's keyboard and the chart keyboard write the same chart, and the chart
// reads back as the bars typed.
TEST(EditorScreen, TypingAChartOnEitherKeyboardGivesTheSameText) {
    EditorScreenWorld physical;
    physical.open(newSong("[ "));
    QLineEdit& field = physical.screen->mainTextField();
    for (const Stroke& stroke : kChart) {
        if (stroke.text.isEmpty()) {
            QTest::keyClick(&field, Qt::Key_Return);
        } else {
            QTest::keyClicks(&field, stroke.text);
        }
    }

    EditorScreenWorld onScreen;
    onScreen.open(newSong("[ "));
    for (const Stroke& stroke : kChart) {
        if (stroke.text.isEmpty()) {
            QPushButton& next = *onScreen.screen->keyboard().returnButton();
            QTest::mouseClick(&next, Qt::LeftButton);
        } else {
            typeWithChartKeyboard(onScreen, stroke.text);
        }
    }

    EXPECT_EQ(physical.chart(), onScreen.chart());
    EXPECT_EQ(physical.chart(), "[C7,Bb-7,F#7/A#,x,Eb^7,p,Ab7sus,Bh7,n ");
}

// The bars a saved chart plays: each bar's chords (root, quality, bass) and its marks.
QStringList playedBars(const model::Song& song) {
    const auto parse = model::createChorusArray(song, {});
    if (!parse) {
        return {"<unreadable>"};
    }
    QStringList bars;
    for (const model::Measure& bar : parse->bars) {
        QStringList chords;
        for (const model::Chord& chord : bar.chords) {
            chords.append(chord.root + chord.quality + chord.inversion);
        }
        QString shown = chords.join(u' ');
        if (!bar.barLine.isEmpty()) {
            shown += " " + bar.barLine;
        }
        if (!bar.text.isEmpty()) {
            shown += " <" + bar.text + ">";
        }
        if (!bar.rehearsalMark.isEmpty()) {
            shown += " *" + bar.rehearsalMark;
        }
        bars.append(shown);
    }
    return bars;
}

// Edits as the user makes them, from the opening chart "[T44C^7   |A-7   |D-7/G   |G7   Z":
// what Save stores, and the bars the stored chart plays.
TEST(EditorScreen, EditsGiveTheSavedTextAndItsBars) {
    struct Case {
        const char* name;
        std::function<void(SongEditorViewController&)> edit;
        QString saved;
        QStringList bars;
    };
    const auto type = [](const char* text) {
        return [text](SongEditorViewController& screen) {
            screen.mainTextField().selectAll();
            QTest::keyClicks(&screen.mainTextField(), text);
        };
    };
    const auto at = [](int cells, std::function<void(SongEditorViewController&)> then) {
        return [cells, then](SongEditorViewController& screen) {
            for (int i = 0; i < cells; ++i) {
                QTest::keyClick(&screen.mainTextField(), Qt::Key_Right);
            }
            then(screen);
        };
    };
    const auto code = [](const char* c) {
        return [c](SongEditorViewController& screen) {
            screen.editor().symbolButtonPressedWithCode(c);
        };
    };
    const Case cases[] = {
        {"a chord over the first",
         type("Eb7#9"),
         "[T44Eb7#9   |A-7   |D-7/G   |G7   Z ",
         {"Eb7#9 [", "A-7", "D-7G", "G7 Z"}},
        {"a second chord in a bar",
         at(2, type("E7")),
         "[T44C^7 E7 |A-7   |D-7/G   |G7   Z ",
         {"C^7 E7 [", "A-7", "D-7G", "G7 Z"}},
        {"a repeat sign",
         at(8, type("%")),
         "[T44C^7   |A-7   |x   |G7   Z ",
         {"C^7 [", "A-7", "A-7", "G7 Z"}},
        {"a section with its mark",
         at(4,
            [code](SongEditorViewController& s) {
                code("open_dbl")(s);
                code("*B")(s);
            }),
         "[T44C^7   [,*B,A-7   |D-7/G   |G7   Z ",
         {"C^7 [", "A-7 [ *B", "D-7G", "G7 Z"}},
        {"a repeat to the end",
         at(12, code("close_rpt")),
         "[T44C^7   |A-7   |D-7/G   |G7}   Z ",
         {"C^7 [", "A-7", "D-7G", "G7 }"}},
        {"staff text",
         [](SongEditorViewController& screen) {
             for (int i = 0; i < 12; ++i) {
                 QTest::keyClick(&screen.mainTextField(), Qt::Key_Right);
             }
             screen.abcButtonPressed();
             QTest::keyClicks(&screen.staffTextField(), "Fine");
         },
         "[T44C^7   |A-7   |D-7/G   |<Fine>G7   Z ",
         {"C^7 [", "A-7", "D-7G", "G7 Z <fine>"}},
        {"an inserted cell",
         at(4, [](SongEditorViewController& s) { s.editor().insertBeat(); }),
         "[T44C^7    |A-7   |D-7/G   |G7   Z ",
         {"C^7 [", "A-7", "D-7G", "G7 Z"}},
        {"a deleted bar",
         at(4,
            [](SongEditorViewController& s) {
                for (int i = 0; i < 4; ++i) {
                    s.editor().deleteBeat();
                }
            }),
         "[T44C^7   |D-7/G   |G7   Z ",
         {"C^7 [", "D-7G", "G7 Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreenWorld world;
        SongEditorViewController& screen = world.openTitled("Blue Tune");
        c.edit(screen);
        screen.saveButtonPressed();
        EXPECT_EQ(world.storedChart("Blue Tune"), c.saved);
        EXPECT_EQ(playedBars(*world.book->song("Blue Tune")), c.bars);
        // Any run of edits undoes back to the opening chart.
        while (screen.editor().canUndo()) {
            screen.editor().undo();
        }
        EXPECT_EQ(world.chart(), "[T44C^7   |A-7   |D-7/G   |G7   Z ");
    }
}

TEST(EditorScreen, OpensWithTheBarTheFieldsAndSaveOff) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    EXPECT_EQ(screen.title(), "Editor");
    EXPECT_FALSE(screen.saveAction().isEnabled());
    const QList<platform::BarItem> left = screen.navigationItem().leftItems();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].command, &screen.saveAction());
    EXPECT_EQ(left[1].command, &screen.helpAction());
    EXPECT_EQ(screen.navigationItem().rightItems().value(0).command, &screen.doneAction());
    EXPECT_TRUE(screen.mainEntryMode());
    EXPECT_TRUE(screen.editorToolbar().isVisible());
    EXPECT_FALSE(screen.textToolbar().isVisible());
    EXPECT_TRUE(screen.keyboard().isVisible());
    EXPECT_EQ(screen.mainTextField().text(), "C∆7");  // the cursor's cell, as the chart reads
    EXPECT_TRUE(screen.mainTextField().hasFocus());
    EXPECT_EQ(screen.songView().width(), 640);
}

// The editor's own commands from the computer's keyboard: Ctrl+Z undoes one editor step,
// Ctrl+S saves, the arrows move the cursor, Delete and Insert take and add a cell.
TEST(EditorScreen, ThePhysicalKeyboardDrivesTheEditor) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    const QString opening = world.chart();
    QLineEdit& field = screen.mainTextField();

    QTest::keyClick(&field, Qt::Key_Right);
    EXPECT_EQ(screen.editor().cursor(), (chart::EditorCellPosition{2, 1}));
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(screen.editor().cursor(), (chart::EditorCellPosition{2, 2}));
    QTest::keyClick(&field, Qt::Key_Up);
    QTest::keyClick(&field, Qt::Key_Left);
    EXPECT_EQ(screen.editor().cursor(), (chart::EditorCellPosition{1, 1}));

    field.selectAll();
    QTest::keyClicks(&field, "D7");
    EXPECT_TRUE(world.chart().startsWith("[T44D7"));
    EXPECT_TRUE(screen.saveAction().isEnabled());
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(world.chart(), opening);

    QTest::keyClick(&field, Qt::Key_Insert);
    EXPECT_EQ(world.chart(), " [T44C^7   |A-7   |D-7/G   |G7   Z ");  // an empty first cell
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(world.chart(), opening);

    field.selectAll();
    QTest::keyClicks(&field, "E-7");
    QTest::keyClick(&field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(world.storedChart("Blue Tune"), "[T44E-7   |A-7   |D-7/G   |G7   Z ");
    EXPECT_FALSE(screen.saveAction().isEnabled());
}

// Chords typed as a desktop keyboard spells them, each followed by Tab: every one is
// read as the chart's quality (not kept as plain text) and lands in its own cell (Tab
// used to take the keyboard to another control, and the next chord went nowhere).
TEST(EditorScreen, TypedSpellingsAndTabFillCellAfterCell) {
    EditorScreenWorld world;
    world.open(newSong("[ "));
    QLineEdit& field = world.screen->mainTextField();
    for (const char* typed : {"Fmaj7", "Am7", "Bdim", "Caug", "Dsus4", "Emin7"}) {
        QTest::keyClicks(&field, QString::fromLatin1(typed));
        QTest::keyClick(&field, Qt::Key_Tab);
    }
    EXPECT_EQ(world.chart(), "[F^7,A-7,Bo,C+,Dsus,E-7 ");
    QTest::keyClick(&field, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(world.screen->editor().cursor(), (chart::EditorCellPosition{6, 1}));
}

TEST(EditorScreen, SavingAnEditedSongUpdatesItInPlaceAndDoneAnnouncesItOnce) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    const qsizetype songs = world.book->userSongTitles().size();
    world.screen->keyboard().characterKey(0);  // the keyboard stands
    QTest::keyClick(&screen.mainTextField(), Qt::Key_Return);
    QTest::keyClicks(&screen.mainTextField(), "F7");
    screen.saveButtonPressed();
    EXPECT_EQ(world.book->userSongTitles().size(), songs);
    EXPECT_EQ(world.storedChart("Blue Tune"), "[T44C^7,F7  |A-7   |D-7/G   |G7   Z ");
    EXPECT_EQ(world.book->recentList(::library::RecentList::LastEdited).value(0), "Blue Tune");
    EXPECT_EQ(world.edited.count(), 0);  // nothing before closing

    screen.doneButtonPressed();  // Save is off again: closes at once
    EXPECT_EQ(world.closes, 1);
    ASSERT_EQ(world.edited.count(), 1);
    EXPECT_EQ(world.added.count(), 0);
    EXPECT_EQ(world.edited.at(0).at(0).value<model::Song>().chordProgression,
              "[T44C^7,F7  |A-7   |D-7/G   |G7   Z ");
}

// A save that renames a song is one change of the library: what a save or a list
// reads at any change (the library announces each one, and a save after a failed one
// writes at each) holds the song once, under the old title or the new one, with its
// playlist entry, never both and never neither.
TEST(EditorScreen, ARenamingSaveIsOneChangeThatNothingSeesHalfDone) {
    EditorScreenWorld world;
    ::library::SongBook& book = *world.book;
    ASSERT_TRUE(book.createPlaylist("Gig"));
    ASSERT_TRUE(book.addSongToPlaylist("Gig", "Blue Tune"));
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    model::Song renamed = screen.editor().song();
    renamed.title = "Blue Tune Again";
    screen.editor().setSong(renamed);
    screen.editor().setTitleHasChangedFrom("Blue Tune");
    screen.somethingHasChangedAfterLastSave();

    std::vector<::library::LibraryData> seen;
    const foundation::ObserverToken watching =
        foundation::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(::library::kLibraryChangedNotification), &book,
            [&](const foundation::Notification&) { seen.push_back(book.snapshot()); });
    screen.saveButtonPressed();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.size(), 1u) << "one change for one save";
    for (const ::library::LibraryData& data : seen) {
        const bool before = data.hasSong("Blue Tune"), after = data.hasSong("Blue Tune Again");
        EXPECT_NE(before, after) << "the song stands once, under one title";
        EXPECT_EQ(data.mainLibrary.count("Blue Tune") + data.mainLibrary.count("Blue Tune Again"),
                  1);
        EXPECT_EQ(data.lastEdited.value(0), after ? "Blue Tune Again" : QString());
    }
    EXPECT_EQ(book.playlist("Gig"), QStringList{"Blue Tune Again"});
    EXPECT_FALSE(book.containsSong("Blue Tune"));
}

TEST(EditorScreen, ANewSongIsAddedOnSaveAndAnnouncedAsNew) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.open(newSong("[ "));
    QTest::keyClicks(&screen.mainTextField(), "G7");
    screen.saveButtonPressed();
    EXPECT_EQ(world.storedChart("New Song 1"), "[G7 ");
    EXPECT_TRUE(world.book->mainLibrary().contains("New Song 1"));
    screen.doneButtonPressed();
    EXPECT_EQ(world.added.count(), 1);
    EXPECT_EQ(world.edited.count(), 0);
}

// Done, Escape and the window's close button ask when there are unsaved changes; each
// answer of the sheet does what it says, and only a closing after a save announces.
TEST(EditorScreen, UnsavedChangesAskBeforeClosing) {
    struct Case {
        const char* name;
        int choice;  // the sheet's item: 0 "DONT_SAVE", 1 "__SAVE__", 2 "__CANCEL__"
        bool closes;
        bool stored;
        int announced;
    };
    const Case cases[] = {{"don't save", 0, true, false, 0},
                          {"save", 1, true, true, 1},
                          {"cancel", 2, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorScreenWorld world;
        SongEditorViewController& screen = world.openTitled("Blue Tune");
        const QString before = world.storedChart("Blue Tune");
        QTest::keyClicks(&screen.mainTextField(), "7");
        ASSERT_TRUE(screen.saveAction().isEnabled());
        screen.doneButtonPressed();
        ASSERT_NE(screen.actionSheet(), nullptr);
        EXPECT_EQ(screen.actionSheet()->title(), "You have unsaved changes");
        EXPECT_EQ(world.closes, 0);
        screen.actionSheet()->dismissWithIndex(c.choice);
        EXPECT_EQ(world.closes, c.closes ? 1 : 0);
        EXPECT_EQ(world.storedChart("Blue Tune") != before, c.stored);
        EXPECT_EQ(world.edited.count(), c.announced);
    }
}

TEST(EditorScreen, EscapeAndTheCloseButtonOfTheSheetAskAsDoneDoes) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "close button");
        EditorScreenWorld world;
        QWidget window;
        window.resize(1000, 900);
        window.show();
        model::Song song = *world.book->song("Blue Tune");
        EditorServices services;
        services.book = world.book.get();
        services.defaults = &world.library.defaults();
        services.center = &world.center;
        services.scheduler = &world.scheduler;
        services.events = &world.events;
        services.pasteboard = &world.pasteboard;
        auto* screen = new SongEditorViewController(song, std::nullopt, services);
        QPointer<SongEditorSheet> sheet = SongEditorSheet::present(screen, &window);
        world.settle();
        QTest::keyClicks(&screen->mainTextField(), "9");
        if (escape) {
            QTest::keyClick(&screen->mainTextField(), Qt::Key_Escape);
        } else {
            sheet->close();
        }
        world.settle();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->isVisible());
        ASSERT_NE(screen->actionSheet(), nullptr);
        screen->actionSheet()->dismissWithIndex(0);  // "DONT_SAVE"
        world.settle();
        EXPECT_TRUE(!sheet || !sheet->isVisible());
        EXPECT_EQ(world.edited.count(), 0);
    }
}

// A library file that cannot be written: the failure is shown, Save stays on and the
// editor stays open with the chart as typed.
TEST(EditorScreen, ASaveThatFailsIsShownAndKeepsTheEditorOpen) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    QTest::keyClicks(&screen.mainTextField(), "9");
    const QString typed = world.chart();
    QFile::remove(world.library.libraryFile());
    ASSERT_TRUE(QDir().mkpath(world.library.libraryFile()));  // a folder in its place
    screen.doneButtonPressed();
    ASSERT_NE(screen.actionSheet(), nullptr);
    screen.actionSheet()->dismissWithIndex(1);  // "__SAVE__"
    world.settle();
    EXPECT_EQ(world.closes, 0);
    EXPECT_EQ(world.edited.count(), 0);
    EXPECT_TRUE(screen.saveAction().isEnabled());
    EXPECT_EQ(world.chart(), typed);
    bool shown = false;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* alert = qobject_cast<platform::Alert*>(top); alert && alert->isVisible()) {
            shown = alert->title() == "Could Not Save";
            alert->dismissWithButtonIndex(0);
        }
    }
    EXPECT_TRUE(shown);
}

TEST(EditorScreen, ADuplicateCanBeSavedUntouched) {
    EditorScreenWorld world;
    model::Song copy = *world.book->song("Blue Tune");
    copy.title = "Blue Tune 1";
    SongEditorViewController& screen = world.open(copy);
    screen.somethingHasChangedAfterLastSave();
    EXPECT_TRUE(screen.saveAction().isEnabled());
    screen.saveButtonPressed();
    EXPECT_EQ(world.storedChart("Blue Tune 1"), world.storedChart("Blue Tune"));
}

// The staff text comes from the computer's keyboard on the text toolbar; Return goes
// back to chords.
TEST(EditorScreen, StaffTextEntryAndItsPresets) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    QTest::mouseClick(screen.keyboard().abcButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.mainEntryMode());
    EXPECT_TRUE(screen.textToolbar().isVisible());
    EXPECT_FALSE(screen.editorToolbar().isVisible());
    EXPECT_TRUE(screen.staffTextButton().isEnabled());
    QTest::keyClicks(&screen.staffTextField(), "Fine");
    EXPECT_EQ(world.chart(), "[T44<Fine>C^7   |A-7   |D-7/G   |G7   Z ");
    EXPECT_TRUE(screen.upButton().isEnabled());

    screen.staffTextButtonPressed();
    ASSERT_TRUE(screen.pickerShown());
    ASSERT_EQ(screen.pickerView().count(), 18);
    QListWidget& picker = screen.pickerView();
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {},
                      picker.visualItemRect(picker.item(6)).center());
    EXPECT_EQ(world.chart(), "[T44<D.S. al Coda>C^7   |A-7   |D-7/G   |G7   Z ");
    screen.staffTextDoneButtonPressed();
    EXPECT_TRUE(screen.mainEntryMode());
    EXPECT_FALSE(screen.pickerShown());
}

TEST(EditorScreen, TheQualityListPutsAPickedQualityOnTheChord) {
    EditorScreenWorld world;
    SongEditorViewController& screen = world.openTitled("Blue Tune");
    ASSERT_TRUE(screen.listButton().isEnabled());
    screen.chordSuggestionListButtonPressed();
    ASSERT_TRUE(screen.pickerShown());
    QListWidget& picker = screen.pickerView();
    EXPECT_EQ(picker.count(), 61);
    EXPECT_EQ(picker.currentRow(), 8);
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {},
                      picker.visualItemRect(picker.item(8)).center());
    EXPECT_TRUE(world.chart().startsWith("[T44C-   |"));
    QTest::keyClicks(&screen.mainTextField(), "7");  // typing hides the list
    EXPECT_FALSE(screen.pickerShown());
}

}  // namespace
}  // namespace ui::editor
