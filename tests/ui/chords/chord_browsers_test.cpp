/*
 * Drives the chord browsers through their pickers, segmented controls, buttons and keys, and
 * checks the lists, settings and diagrams that result. The functions that build the lists of
 * choices are tested first on their own; the screen tests then use them as the reference for what
 * a browser should offer. The screens write to settings shared by the whole process, and their
 * timing hangs on a clock that moves only when a test advances it. The last test opens the
 * browsers in form sheets and saves pictures of them.
 */
#include "ui/chords/chord_browser_choices.h"
#include "ui/chords/chord_library_sheet.h"
#include "ui/chords/chord_scale_carousel_vc.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/guitar_chords_carousel_vc.h"
#include "ui/chords/piano_chord_view.h"
#include "ui/chords/piano_chords_carousel_vc.h"

#include "chords/chord_diagram.h"
#include "chords/chord_diagram_tables.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "ui/events/app_events.h"
#include "ui/platform/animator.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/scheduler.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

using foundation::Defaults;

QStringList list(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* text : texts)
        out.append(QString::fromUtf8(text));
    return out;
}

// Each test's world: its own notification centre, bridge and hand-driven clock; the
// settings the screens write are removed again.
class ChordBrowsersTest : public ::testing::Test {
protected:
    // standardDefaults() outlives the fixture. A two-hands setting left behind, for example, would
    // open the next piano browser on segment 1 where its test expects 0.
    void TearDown() override {
        for (const char* key : {"GUITAR_CHORDS_LEFT_HANDED", "PLAYER_PIANO_CHORDS_TWO_HANDS",
                                "ZVB_CHORD_SCALES_CLEF"})
            Defaults::standardDefaults().removeObject(QString::fromUtf8(key));
    }
    // Shows the screen in a window of the form sheet's size and lets it appear.
    template <class Screen>
    void present(Screen& screen) {
        // No form sheet presents the screen here, so viewDidAppear() is called by hand. The picker
        // is still hidden before this, and advancing the clock lets the work the screen has
        // scheduled run.
        screen.resize(540, 620);
        screen.show();
        screen.viewDidAppear();
        clock.advance(400);
    }
    // The names the carousel's diagrams show, in order.
    template <class View>
    static QStringList names(const Carousel& carousel) {
        QStringList out;
        for (QWidget* item : carousel.itemViews()) {
            // An item is either the diagram itself, as in the piano browser, or a holder with the
            // diagram inside, as in the guitar browser. The "?" for an item with neither keeps the
            // names in step with the items' indexes.
            View* view = qobject_cast<View*>(item);
            if (!view)
                view = item->findChild<View*>();
            out.append(view ? view->chordName() : QStringLiteral("?"));
        }
        return out;
    }
    // Changes the root first and the quality second, so going from rows (0, 10) to (1, 0) passes
    // through (1, 10). The screen follows at once: tests read the new choices without moving the
    // clock.
    static void pick(ChordBrowserScreen& screen, int root, int quality) {
        screen.chordPicker().column(0)->setCurrentRow(root);
        screen.chordPicker().column(1)->setCurrentRow(quality);
    }

    // The order matters, as members are built from top to bottom and destroyed in reverse: events
    // needs center, scheduler needs clock, and animator needs scheduler.
    foundation::NotificationCenter center;
    events::AppEvents events{center};
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    platform::Animator animator{scheduler};
    Defaults& defaults = Defaults::standardDefaults();
};

TEST(ChordBrowserChoices, RootsQualitiesAndRowTitles) {
    EXPECT_EQ(diagramBrowserRoots().size(), 17);
    EXPECT_EQ(chordScaleBrowserRoots().size(), 18);
    EXPECT_EQ(chordScaleBrowserRoots().last(), QString("Cb"));
    ASSERT_EQ(browserQualities().size(), 62);
    EXPECT_EQ(browserQualities().first(), QString("maj"));
    EXPECT_EQ(browserQualities().at(10), QString("^7"));
    // Only the title on show changes. The tables are still looked up with the plain key, such as
    // "^7" or "69".
    EXPECT_EQ(qualityRowTitle("^7"), QString("\u22067"));
    EXPECT_EQ(qualityRowTitle("h7"), QString("\u00F87"));
    EXPECT_EQ(qualityRowTitle("69"), QString("6/9"));
    EXPECT_EQ(browserChordKey(1, 0), QString("Db")) << "C# is looked up as Db";
    EXPECT_EQ(browserQualityKey(0), QString("maj"));
}

TEST(ChordBrowserChoices, FrettedAlternativesPutTheSlashFormsAfterThePlainChord) {
    const auto& table = ::chords::ChordDiagramTables::guitarChords();
    const QMap<QString, QStringList>& major = table.value("maj");
    struct Case {
        const char* name;
        int root, quality;
        const char* qualityKey;
        const char* key;
    };
    // The name only labels a failure. The rows go to the function under test, while qualityKey and
    // key find the same chord directly in the table; row 1 pairs with Db because the tables do not
    // use C#.
    for (const Case& c : {Case{"C", 0, 0, "maj", "C"}, Case{"C#", 1, 0, "maj", "Db"},
                          Case{"C^7", 0, 10, "^7", "C^7"}, Case{"F-7", 7, 0, "maj", "F"}}) {
        SCOPED_TRACE(c.name);
        const QStringList choices = frettedBrowserChoices(table, c.root, c.quality);
        const QMap<QString, QStringList> inner = table.value(c.qualityKey);
        QStringList expected = inner.value(c.key);
        qsizetype slashForms = 0;
        // The slash in the prefix matters: for C it counts C/E but would not count a key such as
        // Cb.
        for (auto it = inner.cbegin(); it != inner.cend(); ++it)
            if (it.key().startsWith(QString(c.key) + '/'))
                slashForms += it.value().size();
        // Equal sizes mean that no fingering was dropped, unlike in the piano lists, where octaves
        // of an earlier voicing go.
        ASSERT_EQ(choices.size(), expected.size() + slashForms);
        EXPECT_EQ(choices.mid(0, expected.size()), expected) << "the plain chord first";
    }
    // C: C's own fingerings, then C/Bb, C/D, C/E and C/G, each marked with its bass.
    const QStringList c = frettedBrowserChoices(table, 0, 0);
    const QStringList plain = major.value("C");
    // The first entry after the plain ones is C/Bb because a QMap runs through its keys in sorted
    // order. With no slash form there, value(0) gives an empty text, and the comparison fails
    // instead of reading past the end.
    EXPECT_EQ(c.mid(plain.size(), 1).value(0), major.value("C/Bb").value(0) + "/Bb");
    EXPECT_TRUE(c.contains(major.value("C/E").value(0) + "/E"));
}

TEST(ChordBrowserChoices, PianoOctaveDuplicatesAndOrder) {
    EXPECT_FALSE(chordChoicesArrayContainsOctavedChord({}, "0-4-8"));
    // An octave is 14 in this key numbering: 14-18-22 is 0-4-8 with 14 added to each key. The bass
    // after a slash is ignored, but the number of keys must agree and each key must move by the
    // same 14, so 14-18-24 is a different chord.
    EXPECT_TRUE(chordChoicesArrayContainsOctavedChord(list({"0-4-8"}), "14-18-22"));
    EXPECT_TRUE(chordChoicesArrayContainsOctavedChord(list({"2-6-10/E"}), "16-20-24"));
    EXPECT_FALSE(chordChoicesArrayContainsOctavedChord(list({"0-4-8"}), "0-4-8-12"));
    EXPECT_FALSE(chordChoicesArrayContainsOctavedChord(list({"0-4-8"}), "14-18-24"));

    ::chords::PianoChordTable table;
    // 28-32-36 is 14-18-22 an octave up, yet chordAlternatives() returns both: it neither drops
    // nor sorts, and only adds the slash forms with their bass. Cb is a root of its own, not a
    // form of C, so its 1-2-3 must stay out.
    table["C"] = list({"28-32-36", "14-18-22", "18-22-28", "0-4-8", "4-8-14"});
    table["C/E"] = list({"4-14-18-22"});
    table["Cb"] = list({"1-2-3"});
    // One hand: octaves of an earlier voicing go, the rest sorted by their keys (the top
    // ones 9 < 22 < 28, not as texts).
    EXPECT_EQ(chordAlternatives(table, "C"),
              list({"28-32-36", "14-18-22", "18-22-28", "0-4-8", "4-8-14", "4-14-18-22/E"}));
    // Regression: sorted by the top keys as numbers (9 < 10 < 22), not as texts.
    ::chords::PianoChordTable single;
    // 28-32-36 is 14-18-22 plus 14 and comes after it, so both calls below drop it. One hand then
    // sorts by the top keys 9, 10 and 22; compared as texts, 10 and 22 would come before 9.
    single["C"] = list({"14-18-22", "1-5-9", "28-32-36", "2-6-10"});
    EXPECT_EQ(pianoBrowserChoices(single, 0, 0, false), list({"1-5-9", "2-6-10", "14-18-22"}));
    EXPECT_EQ(pianoBrowserChoices(single, 0, 0, true), list({"14-18-22", "1-5-9", "2-6-10"}))
        << "two hands: table order, octaves still dropped";
}

TEST(ChordBrowserChoices, InverseTableListsTheQualitiesOfEveryScale) {
    const ::chords::ChordScaleTables& tables = ::chords::ChordScaleTables::shared();
    const QMap<QString, QStringList> inverse = chordsForScale(tables);
    // The size alone would not notice a scale paired with the wrong quality, so the loop looks
    // each pair up again in the forward direction.
    EXPECT_EQ(inverse.size(), tables.scaleNames().size());
    for (auto it = inverse.cbegin(); it != inverse.cend(); ++it)
        for (const QString& quality : it.value())
            EXPECT_TRUE(tables.scaleNamesForChord(quality).contains(it.key()))
                << it.key().toStdString() << " / " << quality.toStdString();
    // The loop above also passes when the lists are empty. This makes sure that one known pair, -7
    // and its first scale, is really there.
    const QStringList dorian = tables.scaleNamesForChord("-7");
    ASSERT_FALSE(dorian.isEmpty());
    EXPECT_TRUE(inverse.value(dorian.first()).contains("-7"));
}

TEST_F(ChordBrowsersTest, GuitarBrowserOpensOnCMajorSeventhAndFollowsThePicker) {
    // The first argument chooses the instrument: false for guitar, true for ukulele.
    GuitarChordsCarouselVC screen(false, defaults, events, animator);
    EXPECT_EQ(screen.title(), QString("Guitar chords"));
    EXPECT_FALSE(screen.chordPicker().isVisibleTo(&screen)) << "until the list is ready";
    present(screen);
    EXPECT_TRUE(screen.chordPicker().isVisibleTo(&screen));
    EXPECT_EQ(screen.chordPicker().selectedRow(0), 0);
    EXPECT_EQ(screen.chordPicker().selectedRow(1), 10);
    EXPECT_EQ(screen.chordPicker().titleOfRow(10, 1), QString("\u22067"));
    const auto& table = ::chords::ChordDiagramTables::guitarChords();
    EXPECT_EQ(screen.chordChoices(), frettedBrowserChoices(table, 0, 10));
    ASSERT_EQ(screen.carousel().numberOfItems(), screen.chordChoices().size());
    const auto* first = screen.carousel().itemViews().front()->findChild<GuitarChordView*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->chordName(), QString("C\u22067"));
    EXPECT_FALSE(first->castsShadow());
    EXPECT_EQ(first->size(), QSize(260, 260));
    // A choice is one text, the position and the chord code joined by "=". Putting the diagram's
    // two parts together again must give the choice it was made from.
    EXPECT_EQ(first->position() + '=' + first->chordCode(), screen.chordChoices().first());

    // C# major: looked up as Db, named C# on every diagram, the slash forms respelled.
    pick(screen, 1, 0);
    EXPECT_EQ(screen.chordChoices(), frettedBrowserChoices(table, 1, 0));
    const QStringList shown = names<GuitarChordView>(screen.carousel());
    // With no names the loop below would check nothing and pass.
    ASSERT_FALSE(shown.isEmpty());
    // The table holds the chord under Db, so the number of its own fingerings is read there. Cards
    // before this index are plain, and those from it on are slash forms.
    const qsizetype plain = table.value("maj").value("Db").size();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i < plain)
            EXPECT_EQ(shown[i], QString("C#"));
        else
            EXPECT_TRUE(shown[i].startsWith("C#/")) << shown[i].toStdString();
    }
    // C major's slash forms name their bass.
    pick(screen, 0, 0);
    EXPECT_TRUE(names<GuitarChordView>(screen.carousel()).contains(QString("C/E")));
}

TEST_F(ChordBrowsersTest, UkuleleBrowserReadsTheUkuleleTable) {
    GuitarChordsCarouselVC screen(true, defaults, events, animator);
    present(screen);
    EXPECT_EQ(screen.title(), QString("Ukulele chords"));
    const auto& table = ::chords::ChordDiagramTables::ukuleleChords();
    EXPECT_EQ(screen.chordChoices(), frettedBrowserChoices(table, 0, 10));
    ASSERT_GT(screen.carousel().numberOfItems(), 0);
    const auto* view = screen.carousel().itemViews().front()->findChild<GuitarChordView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isUkulele());
    // The ukulele card is narrower than the guitar's 260 x 260 square. The expected width uses
    // integer division.
    EXPECT_EQ(view->width(), view->height() * 4 / 5);
    // One character for each of the ukulele's four strings.
    EXPECT_EQ(view->chordCode().size(), 4);
}

TEST_F(ChordBrowsersTest, HandSwitchTwiceRestoresSettingAndIcon) {
    GuitarChordsCarouselVC screen(false, defaults, events, animator);
    present(screen);
    // Made after present(), so it counts only what the two switches below send.
    QSignalSpy redraws(&events, &events::AppEvents::visualSettingsChanged);
    EXPECT_EQ(screen.handSelectionButton().text(), QString("Right-handed"));
    // Taken before the first switch, as the picture that the second one must bring back.
    const QImage rightIcon = screen.handSelectionButton().icon().pixmap(32).toImage();
    screen.handSelectionButton().trigger();
    EXPECT_TRUE(defaults.boolForKey("GUITAR_CHORDS_LEFT_HANDED"));
    EXPECT_EQ(screen.handSelectionButton().text(), QString("Left-handed"));
    EXPECT_NE(screen.handSelectionButton().icon().pixmap(32).toImage(), rightIcon);
    // Looked up again after the switch, since the switch replaces the carousel's views and an
    // earlier pointer could be left dangling.
    const auto* view = screen.carousel().itemViews().front()->findChild<GuitarChordView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isLeftHanded()) << "the carousel was made anew";
    screen.handSelectionButton().trigger();
    EXPECT_FALSE(defaults.boolForKey("GUITAR_CHORDS_LEFT_HANDED"));
    EXPECT_EQ(screen.handSelectionButton().icon().pixmap(32).toImage(), rightIcon);
    EXPECT_EQ(redraws.count(), 2);
}

TEST_F(ChordBrowsersTest, PianoBrowserHandsSwitch) {
    PianoChordsCarouselVC screen(defaults, events, animator);
    // Made before present(), so the count of 1 further down also shows that opening the screen
    // sends no change of hands.
    QSignalSpy hands(&screen, &PianoChordsCarouselVC::pianoHandsChanged);
    present(screen);
    EXPECT_EQ(screen.title(), QString("Piano chords"));
    EXPECT_EQ(screen.segmentedControl().selectedSegmentIndex(), 0);
    EXPECT_EQ(screen.segmentedControl().segment(0)->accessibleName(), QString("One hand"));
    EXPECT_EQ(screen.segmentedControl().segment(1)->accessibleName(), QString("Two hands"));
    const auto& one = ::chords::ChordDiagramTables::pianoOneHandChords();
    EXPECT_EQ(screen.chordChoices(), pianoBrowserChoices(one, 0, 10, false));
    ASSERT_GT(screen.carousel().numberOfItems(), 0);
    const auto* view = qobject_cast<PianoChordView*>(screen.carousel().itemViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->chordName(), QString("C\u22067"));
    EXPECT_EQ(view->size(), QSize(480, 140));

    screen.segmentedControl().segment(1)->click();
    EXPECT_TRUE(defaults.boolForKey("PLAYER_PIANO_CHORDS_TWO_HANDS"));
    EXPECT_EQ(hands.count(), 1);
    const auto& two = ::chords::ChordDiagramTables::pianoTwoHandsChords();
    // The switch keeps the picked rows 0 and 10 but reads the two-hands table. The last argument,
    // true, leaves the voicings in table order instead of sorting them by top key.
    EXPECT_EQ(screen.chordChoices(), pianoBrowserChoices(two, 0, 10, true));
    // C major in two hands with its slash forms, named with their bass.
    pick(screen, 0, 0);
    const QStringList shown = names<PianoChordView>(screen.carousel());
    EXPECT_EQ(shown.value(0), QString("C"));
    EXPECT_TRUE(shown.contains(QString("C/E")));
    screen.segmentedControl().segment(0)->click();
    EXPECT_FALSE(defaults.boolForKey("PLAYER_PIANO_CHORDS_TWO_HANDS"));
    EXPECT_EQ(hands.count(), 2);
}

TEST_F(ChordBrowsersTest, ChordScaleBrowserModesAndClef) {
    const ::chords::ChordScaleTables& tables = ::chords::ChordScaleTables::shared();
    ChordScaleCarouselVC screen(defaults, events, animator);
    present(screen);
    EXPECT_EQ(screen.title(), QString("Chord Scales"));
    EXPECT_EQ(screen.mode(), ChordScaleCarouselVC::Mode::Chords);
    // This browser opens on the quality maj, while the guitar, ukulele and piano ones open on row
    // 10, ^7.
    EXPECT_EQ(screen.chordChoices(), tables.scaleNamesForChord("maj"));
    ASSERT_GT(screen.carousel().numberOfItems(), 0);
    const auto* card = qobject_cast<ChordScaleView*>(screen.carousel().itemViews().front());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->chord().description(), QString("C"));
    EXPECT_EQ(card->scaleName(), screen.chordChoices().first());
    EXPECT_EQ(card->chordStructure(), tables.chordStructure("maj"));
    EXPECT_EQ(card->size(), QSize(480, 170));
    // The quality 69 is listed as 6/9, looked up as itself.
    const int sixNine = static_cast<int>(screen.qualities().indexOf("69"));
    // indexOf() gives -1 for a missing quality, so this has to stop the test before the value is
    // used as a row.
    ASSERT_GT(sixNine, 0);
    EXPECT_EQ(screen.chordPicker().titleOfRow(sixNine, 1), QString("6/9"));

    // Scales mode: component 1 on row 15 of the sorted scale names, the carousel at its
    // first card listing the qualities that offer that scale.
    ASSERT_GE(screen.scales().size(), 16);
    screen.segmentedControl().segment(1)->click();
    EXPECT_EQ(screen.mode(), ChordScaleCarouselVC::Mode::Scales);
    EXPECT_EQ(screen.chordPicker().selectedRow(1), 15);
    EXPECT_EQ(screen.chordPicker().titleOfRow(15, 1), screen.scales().at(15));
    // The choices have changed their meaning: in Chords mode they are scales for one quality, here
    // they are qualities for one scale.
    EXPECT_EQ(screen.chordChoices(), screen.chordsForScaleDict().value(screen.scales().at(15)));
    clock.advance(400);
    EXPECT_EQ(screen.carousel().currentItemIndex(), 0);
    EXPECT_EQ(screen.chordPicker().column(1)->width(), 258);

    // The clef: stored, every card in bass clef, the chart told to redraw.
    QSignalSpy redraws(&events, &events::AppEvents::visualSettingsChanged);
    EXPECT_EQ(screen.clefButton().text(), QString("Treble clef"));
    screen.clefButton().trigger();
    EXPECT_TRUE(defaults.boolForKey("ZVB_CHORD_SCALES_CLEF"));
    EXPECT_TRUE(screen.isBassClef());
    EXPECT_EQ(screen.clefButton().text(), QString("Bass clef"));
    for (QWidget* item : screen.carousel().itemViews())
        EXPECT_TRUE(qobject_cast<ChordScaleView*>(item)->isBassClef());
    EXPECT_EQ(redraws.count(), 1);
    // Closing sends one more redraw, although nothing has changed since the clef was switched.
    screen.dismissSettings();
    EXPECT_EQ(redraws.count(), 2);
}

TEST_F(ChordBrowsersTest, ArrowsMoveThePickerAndTheCarousel) {
    GuitarChordsCarouselVC screen(false, defaults, events, animator);
    present(screen);
    ASSERT_GT(screen.carousel().numberOfItems(), 2);
    screen.carousel().setFocus();
    // Both presses arrive before the clock moves, so the second has to count on from where the
    // first is heading. Starting from the card still on show would end at 1, not 2.
    QTest::keyClick(&screen.carousel(), Qt::Key_Right);
    QTest::keyClick(&screen.carousel(), Qt::Key_Right);
    clock.advance(400);
    EXPECT_EQ(screen.carousel().currentItemIndex(), 2);
    QTest::keyClick(&screen.carousel(), Qt::Key_Left);
    clock.advance(400);
    EXPECT_EQ(screen.carousel().currentItemIndex(), 1);
    // The current card stands in the middle.
    const QWidget* current = screen.carousel().itemViews().at(1);
    // QRect::center() and the halved width are both whole numbers, so the two may differ by a
    // pixel.
    EXPECT_NEAR(current->geometry().center().x(), screen.carousel().width() / 2, 1);

    // Down in the quality column picks the next quality and starts the carousel over.
    QListWidget* qualities = screen.chordPicker().column(1);
    qualities->setFocus();
    QTest::keyClick(qualities, Qt::Key_Down);
    clock.advance(400);
    EXPECT_EQ(screen.chordPicker().selectedRow(1), 11);
    EXPECT_EQ(screen.chordChoices(),
              frettedBrowserChoices(::chords::ChordDiagramTables::guitarChords(), 0, 11));
    EXPECT_EQ(screen.carousel().currentItemIndex(), 0);
    // Left goes to the roots, where Down picks C#.
    QTest::keyClick(qualities, Qt::Key_Left);
    QListWidget* roots = screen.chordPicker().column(0);
    // A widget gets the focus only in an active window. Where the test's window is not active
    // there is no focus widget, and that is accepted too. The next key goes straight to the roots,
    // so it works either way.
    EXPECT_TRUE(roots->hasFocus() || QApplication::focusWidget() == nullptr);
    QTest::keyClick(roots, Qt::Key_Down);
    EXPECT_EQ(screen.chordPicker().selectedRow(0), 1);

    // The vertical carousels move with Up and Down.
    PianoChordsCarouselVC piano(defaults, events, animator);
    present(piano);
    ASSERT_GT(piano.carousel().numberOfItems(), 1);
    // QTest sends the key to the widget it is given, so the carousel needs no focus here.
    QTest::keyClick(&piano.carousel(), Qt::Key_Down);
    clock.advance(400);
    EXPECT_EQ(piano.carousel().currentItemIndex(), 1);
}

TEST_F(ChordBrowsersTest, AccessibleNames) {
    GuitarChordsCarouselVC guitar(false, defaults, events, animator);
    ChordScaleCarouselVC scales(defaults, events, animator);
    present(guitar);
    present(scales);
    EXPECT_EQ(guitar.chordPicker().column(0)->accessibleName(), QString("Root"));
    EXPECT_EQ(guitar.chordPicker().column(1)->accessibleName(), QString("Quality"));
    EXPECT_EQ(guitar.carousel().accessibleName(), QString("Chord diagrams"));
    EXPECT_EQ(scales.carousel().accessibleName(), QString("Chord-scale cards"));
    EXPECT_EQ(scales.segmentedControl().segment(0)->accessibleName(), QString("Chords"));
    EXPECT_EQ(scales.segmentedControl().segment(1)->accessibleName(), QString("Scales"));
    // Qt keeps and frees this interface itself, so the test must not delete it.
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(guitar.chordPicker().column(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
}

// Each browser in its form sheet at 1x and 2x, to be looked at:
// tests/ui/chords/*_browser@Nx.png in the build folder.
TEST_F(ChordBrowsersTest, SheetsAndScreenshots) {
    // ZORVI_BINARY_DIR must be a string literal, as it is joined to the rest of the path at
    // compile time.
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/chords");
    // mkpath() also succeeds when the folder is already there, so the test can be run again in the
    // same build folder.
    ASSERT_TRUE(QDir().mkpath(dir));
    QWidget window;
    window.resize(1024, 768);
    window.show();
    const ChordLibraryServices services{defaults, events, animator};
    struct Case {
        ChordLibraryKind kind;
        const char* name;
        const char* title;
    };
    for (const Case& c :
         {Case{ChordLibraryKind::Guitar, "guitar_browser", "Guitar chords"},
          Case{ChordLibraryKind::Ukulele, "ukulele_browser", "Ukulele chords"},
          Case{ChordLibraryKind::Piano, "piano_browser", "Piano chords"},
          Case{ChordLibraryKind::ChordScales, "chord_scale_browser", "Chord Scales"}}) {
        SCOPED_TRACE(c.name);
        const PresentedChordLibrary shown = presentChordLibrary(c.kind, &window, services);
        ASSERT_NE(shown.sheet, nullptr);
        // A QPointer turns null when its object is deleted, which is how the end of the loop can
        // tell that the sheet is gone. A plain pointer would dangle.
        QPointer<platform::FormSheet> sheet = shown.sheet;
        // Two kinds of waiting are needed: Qt's own events are handled here, while work on the
        // scheduler runs only when the manual clock is advanced.
        QCoreApplication::processEvents();
        clock.advance(400);
        EXPECT_EQ(shown.screen->title(), QString(c.title));
        EXPECT_TRUE(shown.screen->chordPicker().isVisibleTo(sheet)) << "it appeared";
        EXPECT_GT(shown.screen->carousel().numberOfItems(), 0);
        if (c.kind == ChordLibraryKind::ChordScales) {
            // Picks root row 13 with -7, so the picture shows a choice made in the picker and not
            // the opening one. The clock then moves on before the picture is taken.
            pick(*shown.screen, 13, static_cast<int>(browserQualities().indexOf("-7")));
            clock.advance(400);
        }
        for (const double scale : {1.0, 2.0}) {
            // At scale 2 the image has twice as many pixels each way. The device pixel ratio makes
            // the sheet fill it at its normal layout size, drawn with finer detail.
            QImage shot(sheet->size() * scale, QImage::Format_ARGB32_Premultiplied);
            shot.setDevicePixelRatio(scale);
            shot.fill(Qt::black);
            sheet->render(&shot);
            ASSERT_TRUE(shot.save(dir + QStringLiteral("/%1@%2x.png").arg(c.name).arg(int(scale))));
        }
        // Done: the chart redraws, the sheet goes.
        QSignalSpy redraws(&events, &events::AppEvents::visualSettingsChanged);
        // Done must send exactly one redraw; the spy is new in each pass, so earlier libraries do
        // not add to its count.
        sheet->doneAction().trigger();
        EXPECT_EQ(redraws.count(), 1);
        // Deferred deletes wait for an event loop, and none runs here, so they are carried out by
        // hand. Otherwise the old sheet would still exist at the check below and when the next
        // library opens. From here on shown.sheet must not be used.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(sheet.isNull());
    }
}

}  // namespace
}  // namespace ui::chords
