/*
 * Checks the Qt item model that shows a list source as a tree of two levels, with sections at the
 * top and their songs as children. The model does not follow the book by itself: after a change a
 * test calls refresh() or update() before it reads again. The model tester is attached to each
 * model and checks its behaviour throughout the test.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "list_fixture.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/song_list_model.h"
#include "ui/library/title_list_source.h"

namespace ui::library {
namespace {

using SongListModelTest = testing::ListFixture;

TEST_F(SongListModelTest, SectionsHoldTheirRows) {
    TitleListSource titles(*book);
    SongListModel model(titles);
    // Fatal ends the program at the first breach of the item model rules. The tester also listens
    // to the model's signals, so the refresh below is checked too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), titles.numberOfSections());
    const QModelIndex search = model.index(0, 0);
    EXPECT_EQ(model.data(search).toString(), "");  // the search entry has no header text
    EXPECT_EQ(model.rowCount(search), 0);
    const int b = int(titles.sectionIndexTitles().indexOf("B"));
    const QModelIndex letter = model.index(b, 0);
    EXPECT_EQ(model.data(letter).toString(), "B");
    // Only a song row has a list position; a section header gives none.
    EXPECT_FALSE(SongListModel::positionOf(letter));
    ASSERT_EQ(model.rowCount(letter), 2);
    const QModelIndex blues = model.index(1, 0, letter);
    EXPECT_EQ(model.data(blues).toString(), "Blues For Alice");
    EXPECT_EQ(model.data(blues, SongListModel::kDetailRole).toString(), "Charlie Parker");
    EXPECT_EQ(model.parent(blues), letter);
    EXPECT_EQ(SongListModel::positionOf(blues), (TablePosition{b, 1}));
    // Songs are leaves, which keeps the tree at two levels.
    EXPECT_EQ(model.rowCount(blues), 0);
    EXPECT_FALSE(model.index(2, 0, letter).isValid());

    ASSERT_TRUE(book->trashSong("Blues For Alice"));
    model.refresh();
    // The section index is asked for anew, not reused from before the refresh. The number b still
    // fits, because blue Bossa keeps the letter B in place.
    EXPECT_EQ(model.rowCount(model.index(b, 0)), 1);
}

// update() keeps the items while the sections, their headers and row counts stand, and
// announces the texts of every section and row as changed, section by section.
TEST_F(SongListModelTest, UpdateResetsOnlyForANewShape) {
    TitleListSource titles(*book);
    SongListModel model(titles);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies start after the model is built, so they count only what update() sends.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(model.update());
    EXPECT_EQ(resets.size(), 0);
    // A section without rows, such as the search entry, has no row range to announce.
    int sectionsWithRows = 0;
    for (int section = 0; section < model.rowCount(); ++section) {
        sectionsWithRows += model.rowCount(model.index(section, 0)) > 0 ? 1 : 0;
    }
    // One signal covers all the sections, and one more follows for each section that has rows.
    ASSERT_EQ(changed.size(), 1 + sectionsWithRows);
    // Arguments 0 and 1 of dataChanged are the first and last index of the range, here the first
    // and last section.
    EXPECT_EQ(changed[0][0].toModelIndex(), model.index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model.index(model.rowCount() - 1, 0));
    const QModelIndex last = changed.last()[1].toModelIndex();
    EXPECT_EQ(last.row(), model.rowCount(last.parent()) - 1);

    ASSERT_TRUE(book->trashSong("Blues For Alice"));
    // B goes from two rows to one, which is a new shape, so update() resets the model and returns
    // true.
    EXPECT_TRUE(model.update());
    EXPECT_EQ(resets.size(), 1);
}

TEST_F(SongListModelTest, OneSectionLists) {
    ComposerDataSource jobim(*book, "Jobim Antonio Carlos");
    SongListModel model(jobim);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "");
    // Even a source with a single section keeps it as a parent with an empty header; the two songs
    // sit below it, not at the top.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
    EXPECT_EQ(model.data(model.index(0, 0, model.index(0, 0))).toString(), "Dindi");
}

}  // namespace
}  // namespace ui::library
