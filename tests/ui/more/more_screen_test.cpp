/*
 * Checks the More list twice: as plain data built by moreSections() from facts and stored
 * settings, and as a live MoreViewController whose rows are tapped. Both halves compare against
 * expectedRows(), the one table of positions, titles and actions. In the MoreScreen fixture the
 * controller's services are lambdas that record each question and address and give the answer the
 * test chose, while its signals are collected in `opened` and `successes`. Delays run on a manual
 * clock, so a test moves time itself.
 */
#include <QDir>
#include <QImage>
#include <QListView>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "settings_world.h"
#include "ui/events/app_events.h"
#include "ui/kit/table_view_cell.h"
#include "ui/more/more_table.h"
#include "ui/more/more_view_controller.h"

namespace ui::more {
namespace {

using testing::SettingsWorld;

// `title` is compared with the cell's raw title, which is a localization key for some rows and a
// plain name such as "AirTurn" for others, so it is not the translated text.
struct ExpectedRow {
    int section;
    int row;
    const char* title;
    MoreRow action;
};

// The rows in order, on the desktop (which shows the full-screen row).
const std::vector<ExpectedRow>& expectedRows() {
    // Kept in one static list and returned by reference, because callers take begin() and end()
    // from separate calls and both must belong to the same vector. The order matters too: the test
    // that taps all the rows expects the screens to open in this order.
    static const std::vector<ExpectedRow> rows = {
        {0, 0, "__TUTORIALS__", MoreRow::Tutorials},
        {0, 1, "__HELP_AND_SUPPORT__", MoreRow::HelpAndSupport},
        {0, 2, "__TIPS_AND_TRICKS__", MoreRow::TipsAndTricks},
        {0, 3, "__ONLINE_GUIDES__", MoreRow::OnlineGuides},
        {1, 0, "BACKGROUND_AUDIO", MoreRow::BackgroundAudio},
        {1, 1, "AirTurn", MoreRow::PedalSettings},
        {1, 2, "LOW_CPU_MODE", MoreRow::LowCpuMode},
        {1, 3, "DEFAULT_TO_FULL_SCREEN", MoreRow::FullScreen},
        {2, 0, "__BACKUP__", MoreRow::Backup},
        {2, 1, "RESTORE_EXERCISE_SONGS", MoreRow::RestoreExercises},
        {2, 2, "__RESET_ALL_SETTINGS__", MoreRow::ResetAllSettings},
        {2, 3, "ERASE_ALL_CONTENT_AND_SETTINGS", MoreRow::EraseAllContent},
        {3, 0, "VERSION", MoreRow::VersionHistory},
        {3, 1, "SONGS", MoreRow::SongCount},
        {4, 0, "__WRITE_A_REVIEW__", MoreRow::WriteReview},
        {4, 1, "__WEBSITE__", MoreRow::Website},
        {4, 2, "Facebook", MoreRow::Facebook},
        {4, 3, "Twitter", MoreRow::Twitter},
        {4, 4, "__SUBSCRIBE__", MoreRow::Subscribe},
        {4, 5, "__CONTACT_US__", MoreRow::ContactUs},
        {4, 6, "LEGAL", MoreRow::Legal},
        {5, 0, "__MORE_ABOUT_BRAVONIX__", MoreRow::MakerProducts},
        {5, 1, "__MORE_ABOUT_THE_AUTHOR__", MoreRow::AuthorProducts},
    };
    return rows;
}

// `tablet` and the badge count are left at their defaults, which give the full-screen row and no
// badge. Tests that need something else change their own copy.
MoreFacts facts() {
    MoreFacts facts;
    facts.shortVersion = QStringLiteral("5.2");
    facts.buildVersion = QStringLiteral("512");
    facts.songCount = 7;
    return facts;
}

TEST(MoreTable, SectionsRowsAndTheirActions) {
    SettingsWorld world;
    const QList<MoreSection> sections = moreSections(facts(), world.defaults());
    // Stops the test on a wrong count, as the sections are indexed up to 5 below.
    ASSERT_EQ(sections.size(), 6);
    const QStringList headers = {"__HELP__", "GENERAL_SETTINGS", "UTILITIES", "ABOUT", "", ""};
    const QStringList footers = {"", "", "", "PLEA_FOR_REVIEW", "", "CREDITS"};
    const std::vector<kit::CellStyle> styles = {kit::CellStyle::Value1,   kit::CellStyle::Value1,
                                                kit::CellStyle::Default,  kit::CellStyle::Value1,
                                                kit::CellStyle::Subtitle, kit::CellStyle::Value1};
    qsizetype rowCount = 0;
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(sections[s].headerKey, headers[s]) << s;
        EXPECT_EQ(sections[s].footerKey, footers[s]) << s;
        EXPECT_EQ(sections[s].style, styles[size_t(s)]) << s;
        rowCount += sections[s].cells.size();
    }
    // The loop below visits only expected rows, so an extra row would go unnoticed without this
    // total.
    ASSERT_EQ(size_t(rowCount), expectedRows().size());
    for (const ExpectedRow& expected : expectedRows()) {
        const MoreCell& cell = sections[expected.section].cells[expected.row];
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(cell.title, QString::fromUtf8(expected.title));
        EXPECT_EQ(cell.action, expected.action);
        // Only the utilities are centred; they and the song count have no chevron.
        EXPECT_EQ(cell.centred, expected.section == 2);
        EXPECT_EQ(cell.disclosure, expected.section != 2 && expected.action != MoreRow::SongCount);
        // Rows that do not light up when pressed: the full-screen row and the whole section with
        // the version and the song count.
        const bool quiet = expected.action == MoreRow::FullScreen || expected.section == 3;
        EXPECT_EQ(cell.highlights, !quiet);
        // These three are shown as they stand; the other titles are looked up as keys.
        const bool plainName = QStringList{"AirTurn", "Facebook", "Twitter"}.contains(cell.title);
        EXPECT_EQ(cell.titleIsKey, !plainName);
        // Icons belong to the help section only.
        EXPECT_EQ(!cell.icon.isNull(), expected.section == 0);
    }
}

TEST(MoreTable, DetailsFollowSettingsAndFacts) {
    SettingsWorld world;
    world.defaults().setBool("PREFS_BACKGROUND_AUDIO", true);
    world.defaults().setBool("AirTurnEnabled", false);
    world.defaults().setString("LOW_CPU_MODE", "YES");  // read as a boolean
    MoreFacts phone = facts();
    phone.tablet = false;
    phone.helpBadgeCount = 12;
    const QList<MoreSection> sections = moreSections(phone, world.defaults());

    // Off the tablet the last of the four general rows is dropped, so the indices of the first
    // three stay the same.
    ASSERT_EQ(sections[1].cells.size(), 3);  // no full-screen row off the tablet
    EXPECT_EQ(sections[1].cells[0].detail, foundation::tr("ON"));
    EXPECT_EQ(sections[1].cells[1].detail, foundation::tr("__OFF__"));
    EXPECT_EQ(sections[1].cells[2].detail, foundation::tr("ON"));
    EXPECT_EQ(sections[0].cells[1].detail, "12");
    EXPECT_EQ(sections[0].cells[1].detailColor, helpBadgeColor());
    // The short version and the build are parted by two spaces.
    EXPECT_EQ(sections[3].cells[0].detail, "5.2  (512)");
    EXPECT_EQ(sections[3].cells[1].detail, "7");

    // The same settings with the default facts: a badge count of zero leaves both the text empty
    // and the colour invalid, and the full-screen row is back, reading off as nothing is stored
    // for it.
    const QList<MoreSection> none = moreSections(facts(), world.defaults());
    EXPECT_TRUE(none[0].cells[1].detail.isEmpty());
    EXPECT_FALSE(none[0].cells[1].detailColor.isValid());
    EXPECT_EQ(none[1].cells.size(), 4);
    EXPECT_EQ(none[1].cells[3].detail, foundation::tr("__OFF__"));
}

TEST(MoreTable, EveryTitleKeyHasAnEnglishText) {
    SettingsWorld world;
    MoreFacts withBadge = facts();
    for (const MoreSection& section : moreSections(withBadge, world.defaults())) {
        for (const QString& key : {section.headerKey, section.footerKey}) {
            // An empty key means the section has no header or footer, so it needs no text.
            EXPECT_TRUE(key.isEmpty() || foundation::Localization::shared().contains(key))
                << key.toStdString();
        }
        for (const MoreCell& cell : section.cells) {
            // "SONGS" is the library screens' text, not linked into these tests.
            if (cell.titleIsKey && cell.title != "SONGS") {
                EXPECT_TRUE(foundation::Localization::shared().contains(cell.title))
                    << cell.title.toStdString();
            }
        }
    }
    // Texts of the confirmations and of the on and off details do not appear as titles in the
    // sections, so they are listed by hand.
    for (const char* key : {"SUBSCRIPTION_NOTE", "__NO_DELETED__", "CONFIRM_ERASE_ALL_CONTENT",
                            "ERASE", "__CANCEL__", "ON", "__OFF__"}) {
        EXPECT_TRUE(foundation::Localization::shared().contains(key)) << key;
    }
}

// A screen on a scratch store and library whose questions are answered by the test.
class MoreScreen : public ::testing::Test {
protected:
    // The exercises are seeded while the argument is worked out, so the documents folder is filled
    // before the SongBook is constructed on it.
    MoreScreen() : book(world.defaults(), seededDocuments(world.folder())) {}

    static QString seededDocuments(const QString& folder) {
        const QString documents = folder + "/Documents";
        QDir().mkpath(documents);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(library::SongBook::seedExercisesIfMissing(documents));
        return documents;
    }

    // Builds a controller on the fixture's store, book, events and clock, to which it gets plain
    // pointers, so it must be destroyed before the fixture. The answer is fixed for each
    // controller, but all of them write to the same logs: two screens in one test add their
    // questions to one `asked`.
    std::unique_ptr<MoreViewController> screen(bool answer) {
        MoreServices services;
        services.defaults = &world.defaults();
        services.book = &book;
        services.environment = world.environment();
        services.confirm = [this, answer](const MoreConfirmation& question) {
            asked.push_back(question);
            return answer;
        };
        // The address is noted before it is refused, so `urls` also holds those that failed. The
        // false result is what makes the controller try its next address.
        services.openUrl = [this](const QUrl& address) {
            urls.push_back(address.toString());
            return !refusedSchemes.contains(address.scheme());
        };
        services.facts = facts();
        services.events = &events;
        services.clock = &clock;
        auto more = std::make_unique<MoreViewController>(std::move(services));
        QObject::connect(more.get(), &MoreViewController::openRequested,
                         [this](MoreRow row) { opened.push_back(row); });
        QObject::connect(more.get(), &MoreViewController::succeeded, [this] { ++successes; });
        return more;
    }

    // Gives only the row within its section; callers supply the section themselves. An action that
    // is not in the table gives -1.
    int rowOf(MoreRow action) const {
        for (const ExpectedRow& row : expectedRows()) {
            if (row.action == action) {
                return row.row;
            }
        }
        return -1;
    }

    // Must stay ahead of `book`: members are built in the order they are declared, and the book's
    // initializer uses this world's defaults and folder. In reverse, the book is destroyed first.
    SettingsWorld world;
    library::SongBook book;
    std::vector<MoreRow> opened;
    std::vector<MoreConfirmation> asked;
    int successes = 0;
    QStringList urls;            // every address tried
    QStringList refusedSchemes;  // no application handles these
    // Declared before `events`, which is constructed from it.
    foundation::NotificationCenter center;
    ui::events::AppEvents events{center};
    foundation::ManualClock clock;
};

TEST_F(MoreScreen, AConfirmedResetAnnouncesTheNewLookASecondLaterAndOnLeaving) {
    QSignalSpy looks(&events, &ui::events::AppEvents::visualSettingsChanged);
    {
        auto cancelled = screen(false);
        cancelled->show();
        // The block ends this screen's life before the confirmed one begins, since both share the
        // clock and the events and a late announcement would be counted against the wrong screen.
        cancelled->tapRow(2, rowOf(MoreRow::ResetAllSettings));
        clock.advance(5000);
        cancelled->hide();
        EXPECT_EQ(looks.size(), 0);
    }
    auto more = screen(true);
    // The screen has to be shown first: hiding a widget that is not visible sends no hide event,
    // and the announcement on leaving would not come.
    more->show();
    more->tapRow(2, rowOf(MoreRow::ResetAllSettings));
    // 999 and then 1 more millisecond pin the delay to exactly 1000: nothing before it, one
    // announcement at it.
    clock.advance(999);
    EXPECT_EQ(looks.size(), 0);
    clock.advance(1);
    EXPECT_EQ(looks.size(), 1);
    // Leaving announces once more even though the delayed announcement has already been made, so
    // the total is 2.
    more->hide();  // the song screen beside it redraws in the restored colours
    EXPECT_EQ(looks.size(), 2);
}

TEST_F(MoreScreen, ResetAndEraseRunOnlyAfterConfirming) {
    ASSERT_TRUE(book.addUserSong("Solar", "Some Composer", "Medium Swing", "4/4", "C",
                                 "[T44C^7   |F7   Z"));
    book.sortEverything();
    const qsizetype songsBefore = book.mainLibrary().size();
    // The cancelled pass has to come first. It must leave the library and settings untouched, and
    // the confirmed pass then erases the very song and exercises that both passes count on.
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "confirmed" : "cancelled");
        world.defaults().setBool("NIGHT_MODE", true);  // a reset removes it
        asked.clear();
        successes = 0;
        auto more = screen(answer);

        more->tapRow(2, rowOf(MoreRow::ResetAllSettings));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].titleKey, "__NO_DELETED__");
        EXPECT_EQ(asked[0].actionKey, "__RESET_ALL_SETTINGS__");
        EXPECT_FALSE(asked[0].destructive);
        // The stored value is looked for, not its effect: a confirmed reset takes the entry out of
        // the store instead of writing a default over it.
        EXPECT_EQ(world.defaults().hasStoredValue("NIGHT_MODE"), !answer);
        EXPECT_EQ(more->didResetSettings(), answer);
        // Counted over the whole life of the world, so the confirmed reset brings it from 0 to 1.
        // It is read before the erase below is tapped.
        EXPECT_EQ(world.pedalSwitchOffs(), answer ? 1 : 0);

        // Set again because the confirmed reset has just removed it, and the erase has to be seen
        // removing it by itself.
        world.defaults().setBool("NIGHT_MODE", true);
        more->tapRow(2, rowOf(MoreRow::EraseAllContent));
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].titleKey, "CONFIRM_ERASE_ALL_CONTENT");
        EXPECT_EQ(asked[1].actionKey, "ERASE");
        EXPECT_TRUE(asked[1].destructive);
        EXPECT_EQ(book.containsSong("Solar"), !answer);
        EXPECT_EQ(world.defaults().hasStoredValue("NIGHT_MODE"), !answer);
        // Reset and erase each report success, which makes 2; a cancelled question reports
        // nothing.
        EXPECT_EQ(successes, answer ? 2 : 0);
        // The song count follows the library.
        EXPECT_EQ(more->sections()[3].cells[1].detail,
                  answer ? QString("0") : QString::number(songsBefore));
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(MoreScreen, RestoreBringsBackTheExercisesAfterConfirming) {
    const QStringList exercises = book.mainLibrary();
    ASSERT_FALSE(exercises.isEmpty());
    // One exercise is put in the trash so that the restore has something to bring back.
    ASSERT_TRUE(book.trashSong(exercises.first()));
    auto cancelled = screen(false);
    cancelled->tapRow(2, rowOf(MoreRow::RestoreExercises));
    EXPECT_TRUE(book.isTrashed(exercises.first()));

    auto more = screen(true);
    more->tapRow(2, rowOf(MoreRow::RestoreExercises));
    // The cancelled screen's question is in the same log, so the confirmed one is the second, at
    // index 1.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].titleKey, "__NO_DELETED__");
    EXPECT_EQ(asked[1].actionKey, "RESTORE_EXERCISE_SONGS");
    EXPECT_FALSE(book.isTrashed(exercises.first()));
    EXPECT_EQ(successes, 1);
}

TEST_F(MoreScreen, OtherRowsGoToTheirScreensAndTheSongCountDoesNothing) {
    auto more = screen(true);
    std::vector<MoreRow> expected;
    for (const ExpectedRow& row : expectedRows()) {
        more->tapRow(row.section, row.row);
        // In the utilities section all rows but Backup put a question first; Backup opens its
        // screen directly.
        const bool asks = row.section == 2 && row.action != MoreRow::Backup;
        // Three kinds of row must not ask for a screen: those that confirm, the song count, and
        // those with a web address, for which linkAddresses() is not empty.
        if (!asks && row.action != MoreRow::SongCount && linkAddresses(row.action, {}).isEmpty()) {
            expected.push_back(row.action);
        }
    }
    EXPECT_EQ(opened, expected);
    // Taps past the rows are ignored.
    more->tapRow(6, 0);
    more->tapRow(0, 9);
    more->tapRow(-1, 0);
    EXPECT_EQ(opened.size(), expected.size());
    EXPECT_EQ(asked.size(), 3u);  // restore, reset, erase
}

TEST_F(MoreScreen, LinksOpenTheirAddressesAndSocialOnesFallBackToTheSite) {
    struct Case {
        MoreRow row;
        QStringList refused;
        QStringList tried;
    };
    const QString site = "https://www.zorvipro.example";
    // Each case gives the schemes nobody handles and then the addresses expected, in the order
    // they are tried. With "fb" refused, for example, the app address comes first and the site's
    // page second; when the first is accepted, the second is not tried.
    const Case cases[] = {
        {MoreRow::OnlineGuides, {}, {site + "/category/guides/"}},
        {MoreRow::WriteReview, {}, {"https://www.zorvipro.example/download"}},
        {MoreRow::Website, {}, {site}},
        {MoreRow::Subscribe, {}, {"https://www.zorvipro.example/newsletter"}},
        {MoreRow::Facebook, {}, {"fb://profile/100000000000001"}},
        {MoreRow::Facebook, {"fb"}, {"fb://profile/100000000000001", site + "/fb"}},
        {MoreRow::Twitter, {}, {"twitter://user?screen_name=zorvipro"}},
        {MoreRow::Twitter, {"twitter"}, {"twitter://user?screen_name=zorvipro", site + "/tw"}},
        // Nothing opens at all: both tried, nothing else happens.
        {MoreRow::Twitter,
         {"twitter", "https"},
         {"twitter://user?screen_name=zorvipro", site + "/tw"}},
    };
    auto more = screen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tried.join(' ').toStdString());
        urls.clear();
        // The openUrl lambda reads this list through the fixture on each call, so one controller
        // serves all the cases.
        refusedSchemes = c.refused;
        const auto row = std::find_if(expectedRows().begin(), expectedRows().end(),
                                      [&c](const ExpectedRow& r) { return r.action == c.row; });
        ASSERT_NE(row, expectedRows().end());
        more->tapRow(row->section, row->row);
        EXPECT_EQ(urls, c.tried);
    }
    // Rows with an address are dealt with inside the controller and do not emit openRequested,
    // even when no address could be opened.
    EXPECT_TRUE(opened.empty());

    // An account name that is a setting cannot add parts of its own to the address.
    MoreLinks odd;
    odd.twitterAccount = "me&x=1";
    // The '&' and '=' stay percent-encoded, so the whole of "me&x=1" is the value of screen_name
    // and no parameter x appears.
    EXPECT_EQ(linkAddresses(MoreRow::Twitter, odd).first().toString(),
              "twitter://user?screen_name=me%26x%3D1");
}

TEST_F(MoreScreen, ShowsTranslatedRowsAndTheBadge) {
    auto more = screen(true);
    // Set on a finished controller, so the row that is already in the list has to pick up the new
    // count.
    more->setHelpBadgeCount(12);
    QListView* help = more->sectionView(0);
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->model()->rowCount(), 4);
    const QModelIndex row = help->model()->index(1, 0);
    EXPECT_EQ(row.data().toString(), foundation::tr("__HELP_AND_SUPPORT__"));
    EXPECT_EQ(row.data(kit::cell_role::kDetailText).toString(), "12");
    EXPECT_EQ(row.data(kit::cell_role::kDetailTextColor).value<QColor>(), helpBadgeColor());
    // The list is exactly as tall as its four rows of 44, 176 in all, so no row is cut off.
    EXPECT_EQ(help->height(), 4 * 44);
    more->setHelpBadgeCount(0);
    // The index is fetched anew, as one held from before the change, like `row`, may no longer be
    // valid.
    EXPECT_TRUE(help->model()->index(1, 0).data(kit::cell_role::kDetailText).toString().isEmpty());
    // A plain name is shown as it is, without passing through the translations.
    EXPECT_EQ(more->sectionView(1)->model()->index(1, 0).data().toString(), "AirTurn");
    // Section 6 is one past the last and gives null instead of a view.
    EXPECT_EQ(more->sectionView(6), nullptr);
}

TEST_F(MoreScreen, Screenshot) {
    world.defaults().setBool("PREFS_BACKGROUND_AUDIO", true);
    auto more = screen(true);
    more->setHelpBadgeCount(3);
    // Tall enough to bring the credits at the end of the list into the picture.
    more->resize(420, 1700);
    more->show();
    QImage shot(more->size(), QImage::Format_ARGB32_Premultiplied);
    // Black marks what was not painted: the image starts out black, so a pixel that is still black
    // at the end shows that the background did not reach it.
    shot.fill(Qt::black);
    more->render(&shot);
    // The picture goes to the build tree, and the folder is created first because saving does not
    // create it.
    const QString dir = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/more");
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + "/more_screen.png"));
    // The dark background fills the screen down to the credits.
    EXPECT_NE(shot.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(2, shot.height() - 3), QColor(Qt::black));
}

}  // namespace
}  // namespace ui::more
