#include <QApplication>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "library/library_keys.h"
#include "list_fixture.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/library/section_index_bar.h"
#include "ui/library/song_list_model.h"
#include "ui/library/title_list_delegate.h"
#include "ui/library/title_list_source.h"
#include "ui/library/title_list_view.h"

namespace ui::library {
namespace {

class TitleListScreen : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        source = std::make_unique<TitleListSource>(*book);
        view = std::make_unique<TitleListView>(*source, strings);
        view->resize(360, 480);
        view->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        view.reset();
        source.reset();
    }

    // The shown rows, section by section: a header as "[L]", a row as "title / detail".
    QStringList shown() const {
        QStringList out;
        const QAbstractItemModel& model = *view->table().model();
        for (int section = 0; section < model.rowCount(); ++section) {
            const QModelIndex header = model.index(section, 0);
            if (view->table().visualRect(header).height() > 0) {
                out.append("[" + header.data().toString() + "]");
            }
            for (int row = 0; row < model.rowCount(header); ++row) {
                const QModelIndex item = model.index(row, 0, header);
                out.append(item.data().toString() + " / " +
                           item.data(SongListModel::kDetailRole).toString());
            }
        }
        return out;
    }
    int sectionOf(const QString& letter) const {
        return int(source->sectionIndexTitles().indexOf(letter));
    }
    void type(const QString& text) {
        view->searchField().setFocus();
        QTest::keyClicks(&view->searchField(), text);
        QApplication::processEvents();
    }

    std::unique_ptr<TitleListSource> source;
    std::unique_ptr<TitleListView> view;
};

TEST_F(TitleListScreen, ShowsLetterSectionsWithHeadersAndRows) {
    const QStringList rows = shown();
    // The search entry's section has neither header nor rows; "#" holds the digit.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.at(0), "[#]");
    EXPECT_EQ(rows.at(1), "2 Degrees East / ");
    const qsizetype b = rows.indexOf("[B]");
    ASSERT_GE(b, 0);
    EXPECT_EQ(rows.mid(b, 3), (QStringList{"[B]", "blue Bossa / Kenny Dorham",
                                           "Blues For Alice / Charlie Parker"}));
    // "Composer Unknown" in any case shows no detail.
    EXPECT_TRUE(rows.contains("Solar / "));
    EXPECT_TRUE(rows.contains("Doxy / "));
    EXPECT_EQ(rows.filter(" / ").size(), 12);

    const QModelIndex first =
        view->table().model()->index(0, 0, view->table().model()->index(1, 0));
    EXPECT_EQ(view->table().visualRect(first).height(), TitleListDelegate::kRowHeight);
    EXPECT_EQ(view->table().visualRect(view->table().model()->index(1, 0)).height(),
              TitleListDelegate::kHeaderHeight);

    ASSERT_TRUE(view->sectionIndexShown());
    EXPECT_TRUE(view->sectionIndex().isVisible());
    // Opening the window starts no search.
    EXPECT_TRUE(view->sortButton().isEnabled());
    EXPECT_TRUE(view->newSongButton().isEnabled());
    QSignalSpy newSong(view.get(), &TitleListView::newSongRequested);
    view->newSongButton().click();
    EXPECT_EQ(newSong.size(), 1);
    EXPECT_FALSE(source->isSearching());
    EXPECT_EQ(view->sectionIndex().titles(), source->sectionIndexTitles());
}

// An empty library says what to do instead of showing a blank list; a search that finds
// nothing is not an empty library, and the line goes with the first song.
TEST_F(TitleListScreen, AnEmptyLibraryShowsHowToAddSongs) {
    EXPECT_TRUE(view->emptyHint().isHidden());
    const QStringList titles = book->mainLibrary();
    for (const QString& title : titles) {
        ASSERT_TRUE(book->trashSong(title));
    }
    view->reload();
    EXPECT_TRUE(view->emptyHint().isVisible());
    EXPECT_TRUE(view->emptyHint().text().startsWith(QStringLiteral("No songs yet.")));
    EXPECT_GT(view->emptyHint().height(), 0);
    type(QStringLiteral("solar"));
    EXPECT_TRUE(view->emptyHint().isHidden());
    QTest::keyClick(&view->searchField(), Qt::Key_Escape);
    EXPECT_TRUE(view->emptyHint().isVisible());
    ASSERT_TRUE(book->untrashSong(titles.first()));
    view->reload();
    EXPECT_TRUE(view->emptyHint().isHidden());
}

TEST_F(TitleListScreen, SearchNarrowsTheRowsAndClearingRestoresThem) {
    struct Case {
        QString text;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"the girl", {"Girl From Ipanema, The / Jobim Antonio Carlos"}},
        {"JOBIM dindi", {"Dindi / Jobim Antonio Carlos"}},
        // An empty composer is filed as "Composer Unknown".
        {"unknown", {"2 Degrees East / ", "Doxy / ", "Solar / "}},
        {"no such song", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        view->searchField().clear();
        type(c.text);
        EXPECT_TRUE(source->isSearching());
        EXPECT_EQ(shown(), c.rows);
        EXPECT_FALSE(view->sectionIndexShown());
        EXPECT_FALSE(view->sortButton().isEnabled());
        EXPECT_FALSE(view->newSongButton().isEnabled());
    }
    // Escape ends the search: the whole list and the buttons come back.
    QTest::keyClick(&view->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(source->isSearching());
    EXPECT_TRUE(view->searchField().text().isEmpty());
    EXPECT_EQ(shown().filter(" / ").size(), 12);
    EXPECT_TRUE(view->sortButton().isEnabled());
    EXPECT_TRUE(view->sectionIndexShown());

    // Over text the field has its clear button, which ends the search as Escape does.
    type("dindi");
    QToolButton* clear = nullptr;
    for (QToolButton* button : view->searchField().findChildren<QToolButton*>()) {
        clear = button->isVisibleTo(&view->searchField()) ? button : clear;
    }
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->searchField().text().isEmpty());
    EXPECT_FALSE(source->isSearching());
    EXPECT_EQ(shown().filter(" / ").size(), 12);
}

TEST_F(TitleListScreen, IndexJumpsToASectionAndTheSearchEntryToTheTop) {
    view->resize(360, 200);
    QApplication::processEvents();
    for (const QString letter : {"S", "D", "B"}) {
        view->selectIndexEntry(sectionOf(letter));
        QApplication::processEvents();
        EXPECT_EQ(view->topSection(), sectionOf(letter)) << letter.toStdString();
    }
    view->selectIndexEntry(0);
    EXPECT_EQ(view->table().verticalScrollBar()->value(), 0);
    // Pressing the bar selects the entry under the pointer.
    SectionIndexBar& bar = view->sectionIndex();
    const int d = sectionOf("D");
    QSignalSpy selected(&bar, &SectionIndexBar::entrySelected);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.entryRect(d).center());
    QApplication::processEvents();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toInt(), d);
    EXPECT_EQ(bar.entryAt(bar.entryRect(d).center().y()), d);
    EXPECT_EQ(view->topSection(), d);
    // Past the last section, nothing moves.
    view->selectIndexEntry(int(source->sectionIndexTitles().size()) + 3);
    EXPECT_EQ(view->topSection(), d);
}

TEST_F(TitleListScreen, TheTopSectionsHeaderStaysPinnedOverItsRows) {
    view->resize(360, 200);
    QApplication::processEvents();
    QScrollBar& scroll = *view->table().verticalScrollBar();
    const auto& pinned = view->pinnedHeader();
    const int b = sectionOf("B");

    // The section's own header at the top: nothing pinned.
    view->selectIndexEntry(b);
    EXPECT_FALSE(pinned.isVisible());

    // Its first row at the top: the header stays, see-through.
    scroll.setValue(scroll.value() + TitleListDelegate::kHeaderHeight + 10);
    QApplication::processEvents();
    ASSERT_TRUE(pinned.isVisible());
    EXPECT_EQ(pinned.textLabel()->text(), "B");
    EXPECT_EQ(pinned.geometry().top(), 0);
    EXPECT_EQ(pinned.width(), view->table().viewport()->width());
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(pinned.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.8);

    // The next header arriving pushes it up.
    const QModelIndex next = view->table().model()->index(b + 1, 0);
    scroll.setValue(scroll.value() + view->table().visualRect(next).top() - 10);
    QApplication::processEvents();
    EXPECT_EQ(pinned.textLabel()->text(), "B");
    EXPECT_EQ(pinned.geometry().top(), 10 - TitleListDelegate::kHeaderHeight);

    // Search results have no headers.
    type("blue");
    EXPECT_FALSE(pinned.isVisible());
}

TEST_F(TitleListScreen, TappingASongOpensACopyWithThisList) {
    QSignalSpy opened(view.get(), &TitleListView::songOpened);
    source->setCurrentSong(song("Solar"));
    ASSERT_TRUE(source->currentSongIndexPath());

    const int b = sectionOf("B");
    QAbstractItemModel& model = *view->table().model();
    const QModelIndex blues = model.index(1, 0, model.index(b, 0));
    view->table().scrollTo(blues);
    QTest::mouseClick(view->table().viewport(), Qt::LeftButton, {},
                      view->table().visualRect(blues).center());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<model::Song>().title, "Blues For Alice");
    EXPECT_EQ(opened[0][1].value<SongsDataSource*>(), source.get());
    EXPECT_FALSE(source->currentSongIndexPath());

    // A header, the empty search section and a row past the end open nothing.
    opened.clear();
    QTest::mouseClick(view->table().viewport(), Qt::LeftButton, {},
                      view->table().visualRect(model.index(b, 0)).center());
    view->selectRow({0, 0});
    view->selectRow({b, 99});
    EXPECT_TRUE(opened.isEmpty());

    // While searching, the rows are the results.
    type("dindi");
    view->selectRow({0, 0});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<model::Song>().title, "Dindi");
}

// The keyboard reaches the rows: the list takes the focus, the arrows move the
// current row and Return opens it, as a click does; a header opens nothing.
TEST_F(TitleListScreen, ReturnOpensTheCurrentRow) {
    QSignalSpy opened(view.get(), &TitleListView::songOpened);
    EXPECT_NE(view->table().focusPolicy(), Qt::NoFocus);
    const int b = sectionOf("B");
    QAbstractItemModel& model = *view->table().model();
    view->table().setFocus();
    view->table().setCurrentIndex(model.index(b, 0));
    QTest::keyClick(&view->table(), Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
    view->table().setCurrentIndex(model.index(1, 0, model.index(b, 0)));
    QTest::keyClick(&view->table(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<model::Song>().title, "Blues For Alice");
}

TEST_F(TitleListScreen, ComingBackScrollsTheLastShownSongToTheMiddle) {
    view->resize(360, 240);
    view->hide();
    source->setCurrentSong(song("Solar"));
    view->show();
    QApplication::processEvents();
    EXPECT_FALSE(source->currentSongIndexPath());
    const auto at = source->positionOf("Solar");
    ASSERT_TRUE(at);
    QAbstractItemModel& model = *view->table().model();
    const QRect row =
        view->table().visualRect(model.index(at->row, 0, model.index(at->section, 0)));
    const int middle = view->table().viewport()->height() / 2;
    EXPECT_NEAR(row.center().y(), middle, TitleListDelegate::kRowHeight);
}

// The library announces a change on every song opened (its last-viewed list): reading
// a list whose sections and rows stand keeps its items, and so the heights the view has
// measured and the marked row, yet the rows show every changed text; a song gone from
// its row leaves nothing marked, and a song more reads the list whole again.
TEST_F(TitleListScreen, ReadingAgainKeepsTheRowsWhileTheListsShapeStands) {
    QAbstractItemModel& model = *view->table().model();
    QItemSelectionModel& selection = *view->table().selectionModel();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const auto at = [&](const QString& title) {
        const auto position = source->positionOf(title);
        return position ? model.index(position->row, 0, model.index(position->section, 0))
                        : QModelIndex();
    };
    view->showSong(song("Solar"), false);
    const QModelIndex solar = at("Solar");
    ASSERT_TRUE(solar.isValid());
    const QRect solarRect = view->table().visualRect(solar);

    book->addToRecentList(::library::RecentList::LastViewed, "Solar");
    view->reload();
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(view->table().currentIndex(), solar);
    EXPECT_EQ(selection.selectedIndexes(), QModelIndexList{solar});
    EXPECT_EQ(view->table().visualRect(solar), solarRect);

    // A song traded for another of its letter and a composer edited: the same shape.
    view->showSong(song("Blues For Alice"), false);
    ASSERT_TRUE(book->trashSong("Blues For Alice"));
    ASSERT_TRUE(book->addUserSong("Bluesette", "Thielemans Toots", "Jazz Waltz", "", "Bb",
                                  "[T34Bb^7 |Bb^7 Z"));
    book->sortEverything();
    model::Song doxy = song("Doxy");
    doxy.composer = "Rollins Sonny";
    ASSERT_TRUE(book->updateSong(doxy));
    const QStringList before = shown();
    view->reload();
    EXPECT_EQ(resets.size(), 0);
    const QStringList rows = shown();
    EXPECT_EQ(rows.size(), before.size());
    EXPECT_TRUE(rows.contains("Bluesette / Toots Thielemans")) << rows.join(", ").toStdString();
    EXPECT_FALSE(rows.contains("Blues For Alice / Charlie Parker"));
    EXPECT_TRUE(rows.contains("Doxy / Sonny Rollins"));
    EXPECT_FALSE(view->table().currentIndex().isValid());
    EXPECT_TRUE(selection.selectedIndexes().isEmpty());

    ASSERT_TRUE(book->addUserSong("Bolivia", "Walton Cedar", "Latin", "", "F", "[T44F^7 |F^7 Z"));
    book->sortEverything();
    view->showSong(song("Bolivia"), false);
    view->reload();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(shown().contains("Bolivia / Cedar Walton"));
    EXPECT_EQ(view->table().currentIndex(), at("Bolivia"));
}

// Every layout of the list measures all its rows (ten thousand in a big library). Built
// off screen, read again, restyled as it joins a window with a style sheet and marking
// a song, a list measures nothing; when it shows, each row once.
TEST_F(TitleListScreen, AListOffScreenMeasuresItsRowsOnlyWhenItShows) {
    struct CountingDelegate final : QStyledItemDelegate {
        TitleListDelegate drawn;
        mutable int measured = 0;
        QSize sizeHint(const QStyleOptionViewItem& option,
                       const QModelIndex& index) const override {
            ++measured;
            return drawn.sizeHint(option, index);
        }
        void paint(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override {
            drawn.paint(painter, option, index);
        }
    } counting;
    QWidget window;
    window.setStyleSheet("QSplitter::handle { background: gray; }");
    window.resize(360, 480);
    TitleListView offScreen(*source, strings);
    offScreen.table().setItemDelegate(&counting);
    offScreen.reload();
    offScreen.setParent(&window);
    offScreen.showSong(song("Solar"), false);
    offScreen.reload();
    QApplication::processEvents();
    EXPECT_EQ(counting.measured, 0);

    window.show();
    offScreen.show();
    QApplication::processEvents();
    const QAbstractItemModel& model = *offScreen.table().model();
    int items = model.rowCount();
    for (int section = 0; section < model.rowCount(); ++section) {
        items += model.rowCount(model.index(section, 0));
    }
    EXPECT_GE(counting.measured, items);
    EXPECT_LT(counting.measured, 2 * items);
    offScreen.table().setItemDelegate(nullptr);
}

// Measuring a row needs the view's item options (font, palette, locale, style hints),
// whose building cost most of a big library's first layout: a layout builds them a few
// times whatever the rows, and the rows keep their heights (a header 22, a row 44).
TEST_F(TitleListScreen, ALayoutBuildsTheItemOptionsOnceNotOnceARow) {
    struct CountingStyle final : QProxyStyle {
        mutable int optionsBuilt = 0;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override {
            // Asked once by every building of the item options.
            if (hint == SH_ItemView_ShowDecorationSelected) {
                ++optionsBuilt;
            }
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(book->addUserSong(QStringLiteral("Measured Tune %1").arg(i), "", "Bossa Nova",
                                      "", "C", "[T44C^7 |C^7 Z"));
    }
    book->sortEverything();
    TitleListView screen(*source, strings);
    CountingStyle style;
    screen.table().setStyle(&style);
    screen.resize(360, 480);
    screen.show();
    QApplication::processEvents();
    const QAbstractItemModel& model = *screen.table().model();
    int items = 0;
    int height = 0;
    for (int section = 0; section < model.rowCount(); ++section) {
        const QModelIndex header = model.index(section, 0);
        const int rows = model.rowCount(header);
        items += 1 + rows;
        height += (header.data().toString().isEmpty() ? 0 : TitleListDelegate::kHeaderHeight) +
                  rows * TitleListDelegate::kRowHeight;
    }
    ASSERT_GT(items, 300);
    EXPECT_LT(style.optionsBuilt, items / 4) << items << " items";
    const QModelIndex lastSection = model.index(model.rowCount() - 1, 0);
    const QModelIndex last = model.index(model.rowCount(lastSection) - 1, 0, lastSection);
    const QRect lastRect = screen.table().visualRect(last);
    EXPECT_EQ(lastRect.height(), TitleListDelegate::kRowHeight);
    EXPECT_EQ(lastRect.bottom() + 1 + screen.table().verticalScrollBar()->value(), height);
    screen.table().setStyle(nullptr);
}

TEST_F(TitleListScreen, AnEmptyLibraryShowsNoRowsHeadersOrIndex) {
    ::library::testing::LibraryWorld emptyWorld;
    emptyWorld.writeLibraryFile({});
    const auto emptyBook = emptyWorld.open();
    TitleListSource empty(*emptyBook);
    TitleListView screen(empty, strings);
    screen.resize(320, 240);
    screen.show();
    QApplication::processEvents();
    const QAbstractItemModel& model = *screen.table().model();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(screen.table().visualRect(model.index(0, 0)).height(), 0);
    EXPECT_FALSE(screen.sectionIndexShown());
    EXPECT_FALSE(screen.sectionIndex().isVisible());
}

TEST_F(TitleListScreen, Screenshot) {
    const QImage shot = view->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString folder = QStringLiteral(ZORVI_BINARY_DIR) + "/screens";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(shot.save(folder + "/title_list.png"));
    // Rows, headers and the bar are drawn: the picture is not one flat colour.
    const QRgb corner = shot.pixel(shot.width() / 2, shot.height() - 2);
    int differing = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        differing += shot.pixel(shot.width() / 3, y) != corner;
    }
    EXPECT_GT(differing, 10);

    // Scrolled into a section, under its pinned header.
    view->selectIndexEntry(sectionOf("B"));
    QScrollBar& scroll = *view->table().verticalScrollBar();
    scroll.setValue(scroll.value() + 40);
    QApplication::processEvents();
    ASSERT_TRUE(view->grab().toImage().save(folder + "/title_list_scrolled.png"));
}

}  // namespace
}  // namespace ui::library
