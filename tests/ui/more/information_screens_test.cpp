/*
 * Checks the screens that inform or pick rather than store: version history, welcome, legal,
 * tutorials, colour picker, product lists and the feedback mail. A screen is either presented in a
 * FormSheet over a shown window or pushed on the ScreensWorld's stack, then driven through its own
 * actions, buttons, keys and mouse. Outcomes are read from titles, bar items, signal counts and
 * w.opened, the list of addresses handed to the desktop. The remaining tests call plain functions,
 * such as the colour wheel's maps and the tutorial catalogue, and need no window.
 */
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_colors.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "settings_screens_fixture.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/more/color_picker_screen.h"
#include "ui/more/color_wheel.h"
#include "ui/more/feedback_mail.h"
#include "ui/more/information_screens.h"
#include "ui/more/other_products_screen.h"
#include "ui/more/tutorial_catalog.h"
#include "ui/more/tutorials_screen.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_bar.h"

namespace ui::more {
namespace {

using chart::highlightNames;
using chart::opaquePositionMarkerColorForName;
using testing::ScreensWorld;

TEST(VersionHistory, WhatsNewLeadsOnToTheHistoryAndClosesTheWholeSheet) {
    ScreensWorld w;
    QWidget window;
    window.resize(900, 700);
    window.show();
    // The second argument picks the starting page: false begins with What's New, true with the
    // history. The same screen object later switches page in place, so `screen` stays valid
    // throughout.
    auto* screen = new VersionHistoryScreen(w.context(), false);
    auto* sheet = platform::FormSheet::present(screen, &window);
    QSignalSpy dismissed(sheet, &platform::FormSheet::dismissed);
    EXPECT_EQ(screen->title(), foundation::tr("__WHATS_NEW__"));
    EXPECT_TRUE(screen->browser().toPlainText().contains("What"));
    // The sheet's toolbar follows the items of the screen on top: three items keep it visible, and
    // once the history page empties the list it is hidden.
    ASSERT_EQ(screen->navigationItem().toolbarItems().size(), 3);
    EXPECT_FALSE(sheet->navigationController().isToolbarHidden());
    EXPECT_TRUE(screen->navigationItem().rightItems().isEmpty());

    screen->versionHistoryAction().trigger();
    EXPECT_EQ(screen->title(), foundation::tr("__VERSION_HISTORY__"));
    EXPECT_TRUE(screen->browser().toPlainText().contains("Version 0.1"));
    EXPECT_TRUE(screen->navigationItem().toolbarItems().isEmpty());
    EXPECT_TRUE(sheet->navigationController().isToolbarHidden());
    // An assertion that stops the test, because first() on an empty list in the next check would
    // be undefined.
    ASSERT_EQ(screen->navigationItem().rightItems().size(), 1);
    // Compared by address: the bar button must carry the screen's own closeAction(), so triggering
    // that action below is the same as pressing the button.
    EXPECT_EQ(screen->navigationItem().rightItems().first().command, &screen->closeAction());
    screen->closeAction().trigger();
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(VersionHistory, PushedFromTheMoreScreenHasNoToolbarAndNoClose) {
    ScreensWorld w;
    auto* screen = new VersionHistoryScreen(w.context(), true);
    // The plain screen is only the root of the stack, so that the history page arrives by a push,
    // as it would over another screen.
    w.stackWith(new platform::Screen);
    w.stack->push(screen);
    EXPECT_TRUE(screen->showsVersionHistory());
    EXPECT_TRUE(screen->navigationItem().toolbarItems().isEmpty());
    EXPECT_TRUE(screen->navigationItem().rightItems().isEmpty());
    EXPECT_FALSE(screen->browser().toPlainText().isEmpty());
}

TEST(VersionHistory, PagesAreReadInTheirEncodings) {
    EXPECT_FALSE(whatsNewPage().isEmpty());
    EXPECT_FALSE(versionHistoryPage().isEmpty());
    EXPECT_FALSE(legalPage().isEmpty());
    // Markup comes through untouched, so asciiText() only decodes and does not strip or escape
    // tags.
    EXPECT_EQ(asciiText("plain <b>text</b>"), "plain <b>text</b>");
    EXPECT_TRUE(asciiText("caf\xc3\xa9").isEmpty());  // not 7-bit: loads as nothing
}

TEST(VersionHistory, LinksOpenInTheDesktopsBrowser) {
    ScreensWorld w;
    VersionHistoryScreen screen(w.context(), false);
    // The browser's signal is emitted directly, so this checks what the screen does with a link
    // without having to lay out the page and hit an anchor with the mouse.
    Q_EMIT screen.browser().anchorClicked(QUrl("https://www.zorvipro.example/category/guides/"));
    ASSERT_EQ(w.opened.size(), 1);
    EXPECT_EQ(w.opened.first().host(), "www.zorvipro.example");
    EXPECT_TRUE(screen.browser().openLinks() == false);  // never followed inside the view
}

TEST(Welcome, GetStartedClosesTheSheet) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    auto* screen = new WelcomeScreen;
    auto* sheet = platform::FormSheet::present(screen, &window);
    QSignalSpy dismissed(sheet, &platform::FormSheet::dismissed);
    EXPECT_EQ(screen->getStartedButton().text(), foundation::tr("__GET_STARTED__"));
    // click() runs the connected slots before it returns, so the dismissal can be counted on the
    // next line without spinning the event loop.
    screen->getStartedButton().click();
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(Legal, ShowsOurLicenceAndEveryShippedLibrary) {
    ScreensWorld w;
    LegalScreen screen(w.context());
    // The names are looked up in the rendered text, not in the HTML, so markup inside a name
    // cannot hide it and a name that stands only in a tag does not count.
    const QString shown = screen.browser().toPlainText();
    for (const char* name :
         {"Zorvi Pro", "Qt 6", "FluidSynth", "FluidR3", "TimGM6mb", "libsndfile", "FFmpeg",
          "PortAudio", "libplist", "libxml2", "DejaVu", "Humor Sans", "Comic Neue", "URW"}) {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name;
    }
}

TEST(Tutorials, NineTutorialsWithTheirPagesInOrder) {
    const QList<Tutorial>& all = tutorials();
    ASSERT_EQ(all.size(), 9);
    // Titles and both page counts are indexed by row, so a tutorial that is added or moved has to
    // change at the same place in all three lists.
    const QStringList titles = {"__IMPORT_SONGS_FROM_FORUMS__",
                                "__TRANSPOSITION__",
                                "__PLAYER__",
                                "PLAYER_ADVANCED",
                                "__SHARING__",
                                "__EDITOR__",
                                "PLAYLISTS",
                                "CHORD_CHARTS",
                                "__BACKUP__"};
    const QList<int> phonePages = {5, 7, 7, 8, 9, 13, 7, 13, 5};
    // Differs from the phone list only in the last row. The tablet backup tutorial puts texts 2
    // and 3 on its second page and 4 and 5 on its third, so it has 3 pages instead of 5.
    const QList<int> tabletPages = {5, 7, 7, 8, 9, 13, 7, 13, 3};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(all[row].titleKey, titles[row]);
        EXPECT_EQ(tutorialPages(row, false).size(), phonePages[row]);
        EXPECT_EQ(tutorialPages(row, true).size(), tabletPages[row]);
        // Both forms are walked in one list; pages common to the two are simply checked twice.
        for (const TutorialPage& page : tutorialPages(row, true) + tutorialPages(row, false)) {
            EXPECT_FALSE(page.picture.isEmpty());
            EXPECT_FALSE(tutorialPicture(page).isNull())
                << "no picture of " << page.scene.toStdString();
            for (const QString& key : page.captionKeys) {
                // tr() giving back the key itself is taken as the sign of a missing text.
                EXPECT_NE(foundation::tr(key), key) << key.toStdString() << " has no text";
            }
        }
    }
    // Row 9 is the first one past the nine tutorials. Rows outside the range on either side give
    // an empty list.
    EXPECT_TRUE(tutorialPages(9).isEmpty());
    EXPECT_TRUE(tutorialPages(-1).isEmpty());
    // The tenth chart page repeats the ninth's caption with another picture.
    const QList<TutorialPage> charts = tutorialPages(7);
    // Indices count from zero, so charts[9] is the tenth page.
    EXPECT_EQ(charts[9].captionKeys, charts[8].captionKeys);
    EXPECT_NE(charts[9].picture, charts[8].picture);
    // The backup's second and third tablet captions are two texts on two lines.
    const QList<TutorialPage> backup = tutorialPages(8, true);
    EXPECT_EQ(captionText(backup[1]),
              foundation::tr("TUT_BACKUP_2") + "\n" + foundation::tr("TUT_BACKUP_3"));
    EXPECT_EQ(captionText(backup[2]),
              foundation::tr("TUT_BACKUP_4") + "\n" + foundation::tr("TUT_BACKUP_5"));
}

TEST(Tutorials, PagerTurnsWithinItsPages) {
    // The last argument makes the pager not modal, which is why it has no bar items on the right
    // at the end of this test.
    TutorialPager pager("Player", tutorialPages(2), false);
    pager.resize(540, 600);
    pager.show();
    EXPECT_EQ(pager.pageCount(), 7);
    EXPECT_EQ(pager.currentPage(), 0);
    EXPECT_FALSE(pager.previousButton().isEnabled());
    EXPECT_EQ(pager.caption().text(), foundation::tr("TUT_PLAYER_OPEN"));
    pager.nextButton().click();
    EXPECT_EQ(pager.currentPage(), 1);
    EXPECT_EQ(pager.caption().text(), foundation::tr("TUT_PLAYER_SET_STYLE"));
    // The keys are sent to the pager itself, not to a button. Right and PageDown both turn
    // forward, from page 1 to 3, and Left goes back to 2.
    QTest::keyClick(&pager, Qt::Key_Right);
    QTest::keyClick(&pager, Qt::Key_PageDown);
    EXPECT_EQ(pager.currentPage(), 3);
    QTest::keyClick(&pager, Qt::Key_Left);
    EXPECT_EQ(pager.currentPage(), 2);
    // From page 2 the first four calls reach page 6, the last of seven; the other six must change
    // nothing rather than wrap or run past the end.
    for (int i = 0; i < 10; ++i) {
        pager.nextPage();
    }
    EXPECT_EQ(pager.currentPage(), 6);
    EXPECT_FALSE(pager.nextButton().isEnabled());
    // The indicator counts from one while currentPage() counts from zero, so page 6 reads "7 / 7".
    EXPECT_EQ(pager.pageIndicator().accessibleName(), "7 / 7");
    EXPECT_TRUE(pager.navigationItem().rightItems().isEmpty());  // not modal: no Done
}

TEST(Tutorials, ModalListKeepsTheTutorialInItsSheetAndReportsDoneOnce) {
    ScreensWorld w;
    QWidget window;
    window.resize(900, 700);
    window.show();
    auto* list = new TutorialsScreen(w.context(), true);
    auto* sheet = platform::FormSheet::present(list, &window);
    QSignalSpy closed(list, &TutorialsScreen::closed);
    ASSERT_EQ(list->table().rowCount(0), 9);
    EXPECT_EQ(list->table().rowView(0, 7)->row().text, foundation::tr("CHORD_CHARTS"));
    list->table().rowView(0, 7)->click();
    // Depth 2 is the list with the tutorial pushed over it inside the same sheet. The test for the
    // list in the stack checks the opposite: there the depth stays 1.
    ASSERT_EQ(sheet->navigationController().depth(), 2);
    // The cast gives null if some other screen is on top, and the assertion after it stops the
    // test before the pointer is used.
    auto* pager = qobject_cast<TutorialPager*>(sheet->navigationController().topScreen());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->title(), foundation::tr("CHORD_CHARTS"));
    EXPECT_EQ(pager->pageCount(), 13);
    ASSERT_EQ(pager->navigationItem().rightItems().size(), 1);
    // Done is pressed on the pager but reported by the list: whoever presented the list hears a
    // single closed signal, whose argument is true.
    pager->doneAction().trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().first().toBool(), true);
}

TEST(Tutorials, ListInTheStackOpensTheTutorialAsASheetOfItsOwn) {
    ScreensWorld w;
    auto* list = new TutorialsScreen(w.context(), false);
    w.stackWith(list);
    EXPECT_TRUE(list->navigationItem().rightItems().isEmpty());  // no Done in the stack
    // Row 8 is the backup tutorial, the one whose page count tells the tablet form from the phone
    // form.
    list->table().rowView(0, 8)->click();
    EXPECT_EQ(w.stack->depth(), 1);
    ASSERT_NE(list->pager(), nullptr);
    EXPECT_TRUE(list->pager()->isModal());
    EXPECT_EQ(list->pager()->pageCount(), 3);  // the tablet form of the backup tutorial
    ASSERT_NE(platform::FormSheet::of(list->pager()), nullptr);
    // Ends the tutorial's own sheet while the list that opened it and the world are still alive.
    platform::FormSheet::of(list->pager())->finishDone();
}

// The wheel's maps: colour to point and back, over the whole wheel.
TEST(ColorWheel, PositionsAndColoursAreInverse) {
    const double radius = 160;
    // Steps of a tenth of a right angle's ninety parts would be needless; 36 steps of 10 degrees
    // go once round the wheel.
    for (double hue = 0; hue < 1; hue += 1.0 / 36) {
        // Saturation 0 is left out on purpose: every hue meets at the centre, so the hue could not
        // be recovered from that point.
        for (double saturation : {0.1, 0.5, 1.0}) {
            const gfx::Hsba colour{hue, saturation, 0.8, 1};
            const QPointF at = wheelOffsetForColor(colour, radius);
            // A point on the wheel holds only hue and saturation, as angle and distance from the
            // centre. Brightness has to be passed in separately and must come back unchanged.
            const gfx::Hsba back = wheelColorAt(at, radius, 0.8);
            EXPECT_NEAR(back.saturation, saturation, 1e-9);
            // Compares hues round the circle. If hue 0 comes back as 0.9999999999, adding 1.5
            // gives 2.4999999999, fmod leaves 0.4999999999 and the result is almost 0, where a
            // plain difference would be almost 1. The 1.5 also keeps the argument of fmod positive
            // for differences down to -1.
            EXPECT_NEAR(std::fmod(back.hue - hue + 1.5, 1.0) - 0.5, 0, 1e-9) << hue;
            EXPECT_NEAR(back.brightness, 0.8, 1e-12);
        }
    }
    // Directions: red at 3 o'clock, hue 1/4 at 12 o'clock (y grows downwards).
    EXPECT_NEAR(wheelOffsetForColor({0, 1, 1, 1}, radius).x(), radius, 1e-9);
    EXPECT_NEAR(wheelOffsetForColor({0.25, 1, 1, 1}, radius).y(), -radius, 1e-9);
    // The centre is white (saturation 0); past the rim stays on it.
    EXPECT_EQ(wheelColorAt({0, 0}, radius, 1).saturation, 0);
    EXPECT_EQ(wheelColorAt({3 * radius, 0}, radius, 1).saturation, 1);
}

TEST(ColorPicker, HandsOverOnlyAChangeAndInTheStoredForm) {
    ScreensWorld w;
    w.world.launch();
    foundation::Defaults& d = w.world.defaults();
    d.setString("COLORS", "color-0.2 0.4 0.6 1");
    auto* root = new platform::Screen;
    auto& stack = w.stackWith(root);
    // Each call makes a new picker, which starts from the COLORS value stored at that moment. A
    // test step therefore has to set the value before open() and connect to colorsChosen again
    // after it.
    const auto open = [&] {
        auto* picker = new ColorPickerScreen(w.context());
        stack.push(picker);
        return picker;
    };
    QStringList handed;
    // Opened and left without a touch: nothing handed over, though the preview redrew.
    ColorPickerScreen* picker = open();
    QObject::connect(picker, &ColorPickerScreen::colorsChosen,
                     [&](const QString& c) { handed << c; });
    EXPECT_FALSE(picker->colorDidChange());
    EXPECT_FALSE(picker->whiteText());
    EXPECT_NEAR(picker->wheel().selectionColor().blue, 0.6, 1e-6);
    // Popping the screen stands for the back button, one of the two ways a changed colour is
    // handed over; the other is Done.
    stack.pop();
    EXPECT_TRUE(handed.isEmpty());

    // White text and the back button: "color-white-" and the colour.
    picker = open();
    QObject::connect(picker, &ColorPickerScreen::colorsChosen,
                     [&](const QString& c) { handed << c; });
    // Id 1 in the button group is white text. Changing only the text colour already counts as a
    // change, so the pop below hands over a value.
    picker->textColorSelector().button(1)->click();
    EXPECT_TRUE(picker->patch().whiteText());
    stack.pop();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed.first().startsWith("color-white-"));
    // The text is parsed and compared within 1e-3 instead of as a string, so the rounding of the
    // numbers in it does not matter.
    const chart::ChartColorSetting read =
        chart::ChartColorSetting::parse(handed.first(), gfx::Color::rgba(0, 0, 0, 1));
    EXPECT_NEAR(read.background.red, 0.2, 1e-3);
    EXPECT_NEAR(read.background.green, 0.4, 1e-3);

    // The defaults button, then Done: "color-" and the default background.
    handed.clear();
    d.setString("COLORS", "color-white-0 0 0 1");
    picker = open();
    QObject::connect(picker, &ColorPickerScreen::colorsChosen,
                     [&](const QString& c) { handed << c; });
    EXPECT_TRUE(picker->whiteText());
    // The picker starts with white text here, yet the result must equal the plain form of the
    // default, so this button resets the text colour along with the background.
    picker->defaultsButton().click();
    picker->doneButtonPressed();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first(),
              chart::ChartColorSetting::format(kit::StyleKitIOS::defaultSongBackgroundColor()));
    // Leaving the screen handed over the colour in the white-text case; after Done it must not do
    // so a second time.
    stack.pop();
    EXPECT_EQ(handed.size(), 1);  // handed over once

    // A stored value without "color-" shows the default with black text.
    d.setString("COLORS", "blue");
    picker = open();
    EXPECT_FALSE(picker->whiteText());
    EXPECT_EQ(picker->colorsText(),
              chart::ChartColorSetting::format(kit::StyleKitIOS::defaultSongBackgroundColor()));
    stack.pop();
}

TEST(ColorPicker, AWheelClickChangesThePatchAndTheSliderFollows) {
    ScreensWorld w;
    w.world.launch();
    auto& stack = w.stackWith(new platform::Screen);
    auto* picker = new ColorPickerScreen(w.context());
    stack.push(picker);
    // The picker shows its controls only after a delay on the test's clock, and the click needs a
    // wheel that is visible and laid out.
    w.clock.advance(100);  // the controls come in
    EXPECT_TRUE(picker->wheel().isVisible());
    ColorWheel& wheel = picker->wheel();
    // The point lies half a radius to the right of the centre: straight at 3 o'clock, so hue 0,
    // and halfway out, so saturation 0.5. Whole pixels shift it slightly, hence the tolerance of
    // 0.02.
    QTest::mouseClick(&wheel, Qt::LeftButton, {},
                      QPoint(wheel.width() / 2 + int(wheel.radius() / 2), wheel.height() / 2));
    EXPECT_TRUE(picker->colorDidChange());
    EXPECT_NEAR(wheel.selection().hue, 0, 0.02);
    EXPECT_NEAR(wheel.selection().saturation, 0.5, 0.02);
    EXPECT_EQ(picker->patch().background(), wheel.selectionColor());
    // The slider counts in thousandths, so 250 sets a brightness of 0.25. The patch must then
    // match the wheel's new colour exactly.
    picker->brightnessSlider().setValue(250);
    EXPECT_NEAR(wheel.brightness(), 0.25, 1e-9);
    EXPECT_EQ(picker->patch().background(), wheel.selectionColor());
}

TEST(MarkerColours, SwatchesAndTheOrderOfTheList) {
    struct Case {
        const char* name;
        gfx::Hsba swatch;
    };
    // Swatches are hue, saturation, brightness and alpha, with hues written as degrees over 360.
    // Names that match nothing, among them the empty one, get the same swatch as "Light".
    const Case cases[] = {{"Dark", {0, 0, 0.7, 1}},
                          {"Red", {5.0 / 360, 0.44, 0.92, 1}},
                          {"Yellow", {58.0 / 360, 0.42, 1.0, 1}},
                          {"Light", {0, 0, 0.87, 1}},
                          {"yellow", {0, 0, 0.87, 1}},  // compared exactly
                          {"", {0, 0, 0.87, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(opaquePositionMarkerColorForName(c.name), gfx::Color::fromHsba(c.swatch));
    }
    // The order of the list is checked on its own, as it differs from the order of the cases
    // above: "Light" comes first.
    EXPECT_EQ(highlightNames(), (QStringList{"Light", "Dark", "Red", "Yellow"}));
}

TEST(OtherProducts, MakerAndAuthorRowsOpenTheirPages) {
    ScreensWorld w;
    // The number beside each owner is how many product rows the second section must have.
    for (const auto& [owner, products] :
         {std::pair{ProductOwner::Maker, 2}, std::pair{ProductOwner::Author, 6}}) {
        SCOPED_TRACE(int(owner));
        auto* screen = new OtherProductsScreen(w.context(), owner);
        w.stackWith(screen);
        ASSERT_EQ(screen->table().sectionCount(), 2);
        EXPECT_TRUE(screen->table().sections()[0].header.isEmpty());
        EXPECT_FALSE(screen->table().sections()[1].header.isEmpty());
        EXPECT_EQ(screen->table().rowCount(1), products);
        // Both owners share one world, so addresses from the first pass would otherwise be counted
        // in the second.
        w.opened.clear();
        screen->table().rowView(0, 0)->click();
        // The last row, 1 for the maker and 5 for the author, must lead to the last product, which
        // shows that rows and products run in step to the end.
        screen->table().rowView(1, products - 1)->click();
        ASSERT_EQ(w.opened.size(), 2);
        EXPECT_EQ(w.opened[0], screen->info().website);
        EXPECT_EQ(w.opened[1], screen->info().products.last().page);
    }
    EXPECT_EQ(productOwnerInfo(ProductOwner::Maker).name, "Bravonix");
}

// Whatever the settings hold, the mail's address is one recipient and one subject.
TEST(FeedbackMail, EveryPartIsEncoded) {
    // The version, system and platform texts carry '&', '?' and a line break, characters that
    // could otherwise start a new field or header in the address.
    const QUrl mail =
        feedbackMail("help@zorvipro.example", "1.0&cc=evil@x", "x86_64\nBcc: a@b", "Debian 12 (?)");
    EXPECT_EQ(mail.scheme(), "mailto");
    // Counted in the encoded form, where one '?' opens the query and one '&' parts subject from
    // body. A '?' is legal inside a query, so the one in "(?)" has to be encoded deliberately for
    // the count to stay at 1.
    const QString text = mail.toString(QUrl::FullyEncoded);
    EXPECT_EQ(text.count('&'), 1) << text.toStdString();  // subject & body only
    EXPECT_EQ(text.count('?'), 1);
    EXPECT_FALSE(text.contains('\n'));
    // Decoding gives the version back as it was, so the encoding keeps the characters instead of
    // dropping them.
    EXPECT_TRUE(mail.query(QUrl::FullyDecoded).contains("Version: 1.0&cc=evil@x"));
}

}  // namespace
}  // namespace ui::more
