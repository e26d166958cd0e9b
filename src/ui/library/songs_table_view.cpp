/*
 * Shows one list of songs in a tree view and turns clicks, the Return and Enter keys and the row
 * menus into signals that carry the song. The source supplies the songs, the model presents it to
 * the tree and the delegate draws the items. Opening goes through selectRow, which marks the song
 * before it emits songOpened. The mark is kept as a title, not a row, so that reload can find it
 * again after the rows have moved.
 */
#include "ui/library/songs_table_view.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/indexed_songs_data_source.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_tree_view.h"
#include "ui/library/title_list_delegate.h"

namespace ui::library {

// Members are initialised in declaration order, so m_source is set before the model takes a
// reference to it. The argument has been moved from by then, and the body must use m_source.
SongsTableView::SongsTableView(std::shared_ptr<IndexedSongsDataSource> source,
                               const QString& trashTitle, const QString& moreTitle, QWidget* parent)
    : platform::Screen(parent),
      m_source(std::move(source)),
      m_model(std::make_unique<SongListModel>(*m_source)),
      m_delegate(std::make_unique<TitleListDelegate>()) {
    setTitle(m_source->navigationBarName());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto table = std::make_unique<SongTreeView>();
    table->setModel(m_model.get());
    table->setItemDelegate(m_delegate.get());
    table->setHeaderHidden(true);
    table->setRootIsDecorated(false);
    table->setIndentation(0);
    // The user can neither open nor close a section, so reload has to expand them in code.
    table->setItemsExpandable(false);
    table->setExpandsOnDoubleClick(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No scroll bar beside the rows: the titles get its width (the wheel, a trackpad,
    // the keys and the section index scroll the list).
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAccessibleName(title());
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, kit::toQColor(kit::StyleKit::tableViewCellBackgroundColor()));
    table->setPalette(palette);
    connect(table.get(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const auto position = SongListModel::positionOf(index)) {
            selectRow(position->row);
        }
    });
    // Qt has separate key codes for Return and the keypad's Enter. The widget context limits both
    // shortcuts to when the table itself has the focus.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), table.get());
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (const auto position = SongListModel::positionOf(m_table->currentIndex())) {
                selectRow(position->row);
            }
        });
    }
    // Once added to the layout, the table belongs to this screen as a child widget, so the
    // unique_ptr must let go of it.
    m_table = table.release();
    layout->addWidget(m_table);
    m_menus = new RowMenus(
        *m_table,
        [](const QModelIndex& index) { return SongListModel::positionOf(index).has_value(); },
        trashTitle, moreTitle);
    connect(m_menus, &RowMenus::trashRequested, this, [this](const QModelIndex& index, bool byKey) {
        if (const auto song = songAt(index)) {
            Q_EMIT trashRequested(*song, byKey);
        }
    });
    connect(m_menus, &RowMenus::moreRequested, this,
            [this](const QModelIndex& index, const QRect& rect) {
                if (const auto song = songAt(index)) {
                    Q_EMIT moreRequested(*song, m_table->viewport(), rect);
                }
            });
    connect(this, &platform::Screen::willAppear, this, &SongsTableView::reload);
    // The row is copied and cleared before it is opened, so one request opens one song and a later
    // appearance does not repeat it.
    connect(this, &platform::Screen::didAppear, this, [this] {
        if (m_pendingRow) {
            const int row = *m_pendingRow;
            m_pendingRow.reset();
            selectRow(row);
        }
    });
    reload();
}

// The members are destroyed before the QWidget base deletes its children, so without this explicit
// delete the table would outlive the model it points to.
SongsTableView::~SongsTableView() {
    // The table reads the model and the source until it goes.
    delete m_table;
}

std::optional<model::Song> SongsTableView::songAt(const QModelIndex& index) const {
    const auto position = SongListModel::positionOf(index);
    return position ? m_source->songForIndexPath(*position) : std::nullopt;
}

void SongsTableView::reload() {
    m_menus->closeMenu();
    m_model->refresh();
    // The reset leaves the sections collapsed, and the songs are children of a section item, so
    // they would stay hidden without this.
    for (int section = 0; section < m_model->rowCount(); ++section) {
        m_table->setExpanded(m_model->index(section, 0), true);
    }
    // The reset lost the mark of the shown song; it comes back where the list stands.
    const auto row = m_shownTitle.isEmpty() ? std::nullopt : m_source->rowOf(m_shownTitle);
    const QModelIndex section = m_model->index(0, 0);
    if (row && section.isValid()) {
        // Current too (the Delete key acts on it), without scrolling to it.
        const bool autoScroll = m_table->hasAutoScroll();
        // Moving the current index scrolls to it while auto-scroll is on. The old setting is put
        // back because markSong relies on that scrolling.
        m_table->setAutoScroll(false);
        m_table->selectionModel()->setCurrentIndex(m_model->index(*row, 0, section),
                                                   QItemSelectionModel::ClearAndSelect);
        m_table->setAutoScroll(autoScroll);
    }
}

void SongsTableView::selectRow(int row) {
    // A row past the end (a song the index does not hold) opens nothing.
    const auto song = m_source->songForIndexPath({0, row});
    if (!song) {
        return;
    }
    markSong(song->title);
    Q_EMIT songOpened(model::Song(*song), m_source.get());
}

// The title is remembered even when the list has no such row, so a later reload can mark the song
// once it is there.
void SongsTableView::markSong(const QString& title) {
    m_shownTitle = title;
    const auto row = m_source->rowOf(title);
    const QModelIndex section = m_model->index(0, 0);
    if (!row || !section.isValid()) {
        m_table->clearSelection();
        return;
    }
    m_table->selectionModel()->setCurrentIndex(m_model->index(*row, 0, section),
                                               QItemSelectionModel::ClearAndSelect);
}

}  // namespace ui::library
