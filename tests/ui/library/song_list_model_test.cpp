#include <QAbstractItemModelTester>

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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), titles.numberOfSections());
    const QModelIndex search = model.index(0, 0);
    EXPECT_EQ(model.data(search).toString(), "");  // the search entry has no header text
    EXPECT_EQ(model.rowCount(search), 0);
    const int b = int(titles.sectionIndexTitles().indexOf("B"));
    const QModelIndex letter = model.index(b, 0);
    EXPECT_EQ(model.data(letter).toString(), "B");
    EXPECT_FALSE(SongListModel::positionOf(letter));
    ASSERT_EQ(model.rowCount(letter), 2);
    const QModelIndex blues = model.index(1, 0, letter);
    EXPECT_EQ(model.data(blues).toString(), "Blues For Alice");
    EXPECT_EQ(model.data(blues, SongListModel::kDetailRole).toString(), "Charlie Parker");
    EXPECT_EQ(model.parent(blues), letter);
    EXPECT_EQ(SongListModel::positionOf(blues), (TablePosition{b, 1}));
    EXPECT_EQ(model.rowCount(blues), 0);
    EXPECT_FALSE(model.index(2, 0, letter).isValid());

    ASSERT_TRUE(book->trashSong("Blues For Alice"));
    model.refresh();
    EXPECT_EQ(model.rowCount(model.index(b, 0)), 1);
}

TEST_F(SongListModelTest, OneSectionLists) {
    ComposerDataSource jobim(*book, "Jobim Antonio Carlos");
    SongListModel model(jobim);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "");
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
    EXPECT_EQ(model.data(model.index(0, 0, model.index(0, 0))).toString(), "Dindi");
}

}  // namespace
}  // namespace ui::library
