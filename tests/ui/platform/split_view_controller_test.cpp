/*
 * Checks a two-pane view, with lists on the left and a detail screen on the right, through its
 * splitter, toggle action, signal and saved state. The fixture fills both panes and shows the
 * view, because the visibility and width checks depend on that.
 */
#include "ui/platform/split_view_controller.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>

#include <gtest/gtest.h>

#include "platform_test_support.h"

namespace ui::platform {
namespace {

struct SplitView : ::testing::Test {
    SplitView() {
        split.setLists(new QLabel(QStringLiteral("lists")));
        split.setDetail(new QLabel(QStringLiteral("song")));
        split.resize(1024, 700);
        split.show();
    }
    SplitViewController split;
};

TEST_F(SplitView, PutsTheListsLeftOfTheSongScreen) {
    ASSERT_EQ(split.splitter().count(), 2);
    EXPECT_EQ(split.splitter().widget(0), split.lists());
    EXPECT_EQ(split.splitter().widget(1), split.detail());
    EXPECT_GE(split.lists()->width(), SplitViewController::kListsMinimumWidthPx);
    EXPECT_GT(split.detail()->width(), split.lists()->width());
}

TEST_F(SplitView, HidesAndShowsTheListsForTheFullScreenSong) {
    QSignalSpy changed(&split, &SplitViewController::listsHiddenChanged);
    QAction& toggle = split.listsAction();
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.text(), QStringLiteral("Show Lists"));
    EXPECT_FALSE(toggle.icon().isNull());

    split.setListsHidden(true);
    EXPECT_TRUE(split.listsHidden());
    EXPECT_FALSE(split.lists()->isVisible());
    EXPECT_FALSE(toggle.isChecked());
    split.setListsHidden(true);  // no change, no signal
    toggle.trigger();
    EXPECT_FALSE(split.listsHidden());
    EXPECT_TRUE(split.lists()->isVisible());
    // Hiding twice and then toggling gives just two signals, true and then false, since the
    // repeated hide is silent.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());
}

TEST_F(SplitView, KeepsItsStateAndRefusesDataItDidNotWrite) {
    split.splitter().setSizes({400, 624});
    split.setListsHidden(true);
    const QByteArray state = split.saveState();

    // A fresh controller starts with its lists shown, so a hidden state can only have come from
    // the restored bytes.
    SplitViewController other;
    other.setLists(new QLabel);
    other.setDetail(new QLabel);
    EXPECT_TRUE(other.restoreState(state));
    EXPECT_TRUE(other.listsHidden());

    // Empty data, foreign bytes and a real state cut to 5 bytes. The lists are hidden beforehand,
    // so a partial restore that showed them would be noticed.
    for (const QByteArray& bad : {QByteArray(), QByteArray("junk"), state.left(5)}) {
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(split.restoreState(bad));
        EXPECT_TRUE(split.listsHidden()) << "nothing changed";
    }
}

}  // namespace
}  // namespace ui::platform
