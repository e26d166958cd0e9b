/*
 * Shows the library's lists and the user's playlists as a two-section tree, and turns clicks, menu
 * choices and drags into song book changes. The model holds a snapshot of names and counts, and
 * reloadData is the step that renews it, passing along the current edit mode. Renames, deletions
 * and moves change the book first, then reload the snapshot, then call edited, which saves in the
 * background and tells listeners. Deleting a playlist with its songs runs off the main thread, so
 * its callbacks check that the screen and overlay still exist before touching them.
 */
#include "ui/library/playlists_view.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "library/song_book.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/part_filters.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/playlist_name_screen.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_display.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"

namespace ui::library {

using kit::StyleKit;

// The two sections of the playlists screen as a tree: a section is a top-level item,
// its rows are children. Row counts come from the stored title lists.
class PlaylistsModel final : public QAbstractItemModel {
public:
    PlaylistsModel(::library::SongBook& book, const foundation::Localization& strings)
        : m_book(book), m_strings(strings) {}

    // Takes names, counts and edit mode together inside one model reset, so rowCount and data
    // agree with each other between refreshes. The reset drops every index and the view's
    // expansion state, which is why reloadData expands the tree again afterwards.
    void refresh(bool editing) {
        beginResetModel();
        m_editing = editing;
        m_names = m_book.playlistNames();
        m_counts.clear();
        for (const QString& name : m_names) {
            // One count is appended per name, even when the book returns no list, so positions in
            // m_counts match those in m_names.
            m_counts.append(m_book.playlist(name).value_or(QStringList()).size());
        }
        m_automaticCounts.clear();
        for (const AutomaticList list : kAutomaticLists) {
            m_automaticCounts.append(automaticListTitles(m_book, list).size());
        }
        endResetModel();
    }
    const QStringList& names() const { return m_names; }

    // Sections and invalid indexes give nullopt, which callers use as the test for a real row. In
    // section 1 the first rows match m_names by position; a row past them can only be the
    // new-playlist row, since rowCount adds one solely in edit mode.
    std::optional<PlaylistsRow> rowAt(const QModelIndex& index) const {
        if (!index.isValid() || !index.parent().isValid()) {
            return std::nullopt;
        }
        const int row = index.row();
        if (index.parent().row() == 0) {
            const AutomaticList list = kAutomaticLists[row];
            return PlaylistsRow{PlaylistsRow::Kind::Automatic, list, -1,
                                automaticListName(list, m_strings)};
        }
        if (row < m_names.size()) {
            return PlaylistsRow{PlaylistsRow::Kind::Playlist, AutomaticList::LastViewed, row,
                                m_names.at(row)};
        }
        return PlaylistsRow{PlaylistsRow::Kind::NewPlaylist, AutomaticList::LastViewed, -1,
                            m_strings.text(QStringLiteral("__NEW_PLAYLIST__"))};
    }
    QModelIndex indexOf(const PlaylistsRow& row) const {
        switch (row.kind) {
            case PlaylistsRow::Kind::Automatic:
                // The 4 here and in rowCount must match the number of entries in kAutomaticLists,
                // and the order of that array is the order of the rows.
                for (int i = 0; i < 4; ++i) {
                    if (kAutomaticLists[i] == row.automatic) {
                        return index(i, 0, index(0, 0));
                    }
                }
                return {};
            case PlaylistsRow::Kind::Playlist:
                return row.playlist >= 0 && row.playlist < m_names.size()
                           ? index(row.playlist, 0, index(1, 0))
                           : QModelIndex();
            case PlaylistsRow::Kind::NewPlaylist:
                // The new-playlist row follows the last name: with three playlists it is row 3 of
                // section 1. Outside edit mode it has no index.
                return m_editing ? index(int(m_names.size()), 0, index(1, 0)) : QModelIndex();
        }
        return {};
    }

    // The internal id is all that parent has to find a row's section again. The third playlist
    // gets row 2 and id 2, from which parent returns the section at row 1 with id 0. Without the
    // added 1, rows of section 0 would look like sections themselves.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        if (column != 0 || row < 0 || row >= rowCount(parent)) {
            return {};
        }
        // A row item carries its section + 1; a section item carries 0.
        return createIndex(row, 0, parent.isValid() ? quintptr(parent.row() + 1) : quintptr(0));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid() || child.internalId() == 0) {
            return {};
        }
        return createIndex(int(child.internalId() - 1), 0, quintptr(0));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        if (!parent.isValid()) {
            return 2;
        }
        // A nonzero id marks a row, and rows have no children; this ends the tree at two levels.
        if (parent.internalId() != 0) {
            return 0;
        }
        return parent.row() == 0 ? 4 : int(m_names.size()) + (m_editing ? 1 : 0);
    }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto row = rowAt(index);
        if (!row) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return row->name;
            case kit::cell_role::kDetailText: {
                qsizetype count = 0;
                if (row->kind == PlaylistsRow::Kind::Automatic) {
                    count = m_automaticCounts.value(index.row());
                } else if (row->kind == PlaylistsRow::Kind::Playlist) {
                    count = m_counts.value(row->playlist);
                }
                // A zero count is left blank, as is the new-playlist row, for which count is never
                // set.
                return count > 0 ? QString::number(count) : QString();
            }
            case Qt::DecorationRole:
                if (row->kind != PlaylistsRow::Kind::Automatic) {
                    return {};
                }
                switch (row->automatic) {
                    case AutomaticList::LastViewed:
                        return kit::IconImages::imageOfLastViewedIcon();
                    case AutomaticList::LastImported:
                        return kit::IconImages::imageOfLastImportedIcon();
                    case AutomaticList::LastEdited:
                        return kit::IconImages::imageOfLastEditedIcon();
                    case AutomaticList::Trash:
                        return kit::IconImages::imageOfTrashIcon();
                }
                return {};
            default:
                return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Section items stay enabled but cannot be selected, since they stand only for the space
        // above their rows.
        return rowAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    }

private:
    ::library::SongBook& m_book;
    const foundation::Localization& m_strings;
    QStringList m_names;
    QList<qsizetype> m_counts;
    QList<qsizetype> m_automaticCounts;
    // The edit mode as of the last refresh, kept apart from the view's own flag so that the row
    // count changes only within a reset.
    bool m_editing = false;
};

namespace {

constexpr int kRowHeight = 44;
constexpr int kSectionGap = 22;

// Rows in the kit's value-1 look; a section is only a gap of the grouped table.
class PlaylistsDelegate final : public kit::TableViewCellDelegate {
public:
    PlaylistsDelegate() : kit::TableViewCellDelegate(kit::CellStyle::Value1) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Nothing is drawn for a section item, so the table background shows through as the gap.
        if (index.parent().isValid()) {
            kit::TableViewCellDelegate::paint(painter, option, index);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int width = option.rect.width();
        return index.parent().isValid() ? QSize(width, kRowHeight) : QSize(width, kSectionGap);
    }
};

}  // namespace

PlaylistsView::PlaylistsView(::library::SongBook& book, const foundation::Localization& strings,
                             platform::Scheduler& scheduler, QWidget* parent)
    : platform::Screen(parent),
      m_book(book),
      m_strings(strings),
      m_scheduler(scheduler),
      m_model(std::make_unique<PlaylistsModel>(book, strings)) {
    setTitle(strings.text(QStringLiteral("PLAYLISTS")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto table = std::make_unique<QTreeView>();
    // The tree does not take ownership of the model. m_model keeps it alive, and the destructor
    // deletes the table before that member goes.
    table->setModel(m_model.get());
    table->setItemDelegate(new PlaylistsDelegate);
    // setItemDelegate leaves ownership with the caller, so the table is made the delegate's parent
    // and deletes it.
    table->itemDelegate()->setParent(table.get());
    table->setHeaderHidden(true);
    table->setRootIsDecorated(false);
    table->setIndentation(0);
    // Users cannot collapse a section, and no branch marks are drawn to open one again; expandAll
    // in reloadData is what makes the rows visible.
    table->setItemsExpandable(false);
    table->setExpandsOnDoubleClick(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAccessibleName(title());
    QPalette palette = table->palette();
    palette.setColor(QPalette::Base, kit::toQColor(StyleKit::backgroundDarkColor()));
    table->setPalette(palette);
    connect(table.get(), &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const auto row = rowAt(index)) {
            selectRow(*row);
        }
    });
    // Qt treats the main Return key and the keypad Enter as different keys, so each needs its own
    // shortcut. The widget context limits them to when the table itself has the focus.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), table.get());
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (const auto row = rowAt(m_table->currentIndex())) {
                selectRow(*row);
            }
        });
    }
    // From here the pointer is raw: the layout gives the table a parent, and the destructor
    // deletes it explicitly to settle the order.
    m_table = table.release();
    m_viewport = m_table->viewport();
    m_viewport->installEventFilter(this);
    layout->addWidget(m_table, 1);
    m_footer = kit::footerViewWithText(strings.text(QStringLiteral("NO_PLAYLISTS_WARNING")),
                                       StyleKit::foregroundDarkerColor())
                   .release();
    m_footer->setFixedHeight(60);
    layout->addWidget(m_footer);

    // The test passed in limits the delete menu to user playlists; the library's own lists and the
    // new-playlist row are turned down.
    m_menus = new RowMenus(
        *m_table,
        [this](const QModelIndex& index) {
            const auto row = rowAt(index);
            return row && row->kind == PlaylistsRow::Kind::Playlist;
        },
        strings.text(QStringLiteral("__DELETE_PLAYLIST__")), QString());
    connect(m_menus, &RowMenus::trashRequested, this, [this](const QModelIndex& index) {
        if (const auto row = rowAt(index)) {
            deletePlaylistRow(*row);
        }
    });

    m_edit = new QAction(strings.text(QStringLiteral("__EDIT__")), this);
    m_edit->setObjectName(QStringLiteral("edit"));
    connect(m_edit, &QAction::triggered, this, [this] { setEditing(!m_editing); });
    navigationItem().setRightItem(m_edit);
    connect(this, &platform::Screen::willAppear, this, &PlaylistsView::reloadData);
    // An edit ends with its screen (the program may leave it for an import): none is
    // left running where its Done cannot be reached.
    connect(this, &platform::Screen::willDisappear, this, [this] { setEditing(false); });
    // Fills the model for the first time. It must come after the menus, footer and table exist,
    // because reloadData uses all three.
    reloadData();
}

PlaylistsView::~PlaylistsView() {
    kit::removeFilterFromParts(*this, *this);
    // Members are destroyed after this body, so deleting the table here makes it go while its
    // model still exists. Left to the base class, it would outlive m_model.
    delete m_table;
}

void PlaylistsView::edited() {
    m_book.savePersistenceDataInBackground();
    Q_EMIT libraryEdited();
}

void PlaylistsView::reloadData() {
    // The coming reset invalidates model indexes, so a menu opened for a row is closed before its
    // row can change.
    m_menus->closeMenu();
    m_model->refresh(m_editing);
    m_table->expandAll();
    // It says to press Edit: in edit mode the new-playlist row stands in its place.
    m_footer->setVisible(m_model->names().isEmpty() && !m_editing);
}

QList<PlaylistsRow> PlaylistsView::rows() const {
    QList<PlaylistsRow> out;
    for (int section = 0; section < m_model->rowCount(); ++section) {
        const QModelIndex parent = m_model->index(section, 0);
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            // The dereference holds because every child position within rowCount yields a row.
            out.append(*m_model->rowAt(m_model->index(row, 0, parent)));
        }
    }
    return out;
}

QRect PlaylistsView::rowRect(const PlaylistsRow& row) const {
    return m_table->visualRect(m_model->indexOf(row));
}

std::optional<PlaylistsRow> PlaylistsView::rowAt(const QModelIndex& index) const {
    return m_model->rowAt(index);
}

// The flag is set before reloadData, which reads it to add or drop the new-playlist row and to
// choose the footer. The signal comes last, so a listener asking isEditing, as PlaylistsTab does,
// gets the new state. Calling it with the current state does nothing, which lets willDisappear end
// editing unconditionally.
void PlaylistsView::setEditing(bool editing) {
    if (editing == m_editing) {
        return;
    }
    m_editing = editing;
    m_edit->setText(
        m_strings.text(editing ? QStringLiteral("__DONE__") : QStringLiteral("__EDIT__")));
    reloadData();
    Q_EMIT editingChanged(editing);
}

// The edit mode decides what a row means. While editing, the library's own lists do not react;
// outside it, the new-playlist row does not.
void PlaylistsView::selectRow(const PlaylistsRow& row) {
    m_table->clearSelection();
    if (m_editing) {
        if (row.kind == PlaylistsRow::Kind::NewPlaylist) {
            auto* screen = PlaylistNameScreen::presentNewPlaylist(
                this, m_book, m_strings, PlaylistNameScreen::Creation::ByScreen);
            connect(screen, &PlaylistNameScreen::playlistsEdited, this, [this] {
                reloadData();
                edited();
            });
        } else if (row.kind == PlaylistsRow::Kind::Playlist) {
            auto* screen = PlaylistNameScreen::presentRename(this, m_book, m_strings, row.name);
            connect(screen, &PlaylistNameScreen::playlistsEdited, this, [this] {
                reloadData();
                edited();
            });
        }
        return;
    }
    if (row.kind == PlaylistsRow::Kind::Automatic) {
        Q_EMIT listOpened(row.automatic, row.name);
    } else if (row.kind == PlaylistsRow::Kind::Playlist) {
        Q_EMIT listOpened(std::nullopt, row.name);
    }
}

void PlaylistsView::deletePlaylistRow(const PlaylistsRow& row) {
    if (row.kind != PlaylistsRow::Kind::Playlist) {
        return;
    }
    // The deletion may run later, from the scheduler or the sheet, so it carries its own copy of
    // the name and not a position, which a move could change.
    const QString name = row.name;
    // An empty playlist has no songs to ask about, so it skips the sheet and goes through
    // deleteOnly after a short delay.
    if (m_book.playlist(name).value_or(QStringList()).isEmpty()) {
        m_scheduler.after(0.35, this, [this, name] { deleteOnly(name); });
        return;
    }
    if (m_display) {
        m_display->stopPlayback();
    }
    // A sheet still open from an earlier request would act on that request's playlist, so it is
    // dismissed before a new one takes its place.
    if (m_sheet) {
        m_sheet->dismissWithIndex(-1);
        m_sheet->deleteLater();
    }
    auto* sheet =
        new platform::ActionSheet(m_strings.text(QStringLiteral("__DELETE_PLAYLIST__")), this);
    sheet->addItem(m_strings.text(QStringLiteral("DELETE_PLAYLIST_ONLY")),
                   platform::ButtonStyle::Default, this, [this, name] { deleteOnly(name); });
    sheet->addItem(m_strings.text(QStringLiteral("__DELETE_PLAYLIST_SONGS__")),
                   platform::ButtonStyle::Destructive, this,
                   [this, name] { deleteWithSongs(name); });
    sheet->addItem(m_strings.text(QStringLiteral("__CANCEL__")), platform::ButtonStyle::Cancel);
    m_sheet = sheet;
    sheet->showFromRect(m_table->viewport(), rowRect(row));
}

bool PlaylistsView::showsSongOf(const QString& name) const {
    const std::optional<model::Song> shown = m_display ? m_display->shownSong() : std::nullopt;
    // The shown song is matched by title, the way playlists store their songs. With no display or
    // no shown song the answer is false.
    return shown && m_book.playlist(name).value_or(QStringList()).contains(shown->title);
}

void PlaylistsView::deleteOnly(const QString& name) {
    // The song screen lets go of its song only when it may be showing it from this
    // playlist: a playlist that does not hold the shown song leaves the screen alone.
    const bool shown = showsSongOf(name);
    // deletePlaylist is tried only if the book can store a change. If either refuses, there is no
    // reload, no save and no message to the song screen.
    if (m_book.canStoreChange() && m_book.deletePlaylist(name)) {
        reloadData();
        edited();
        if (m_display && shown) {
            m_display->songsLeaveList(std::nullopt);
        }
    }
}

void PlaylistsView::deleteWithSongs(const QString& name) {
    // Asked first: a refused deletion leaves the song screen and the lists as stored.
    if (!m_book.canStoreChange()) {
        return;
    }
    // Worked out now, while the playlist still holds its titles, and carried to the completion
    // callback, where the list may already be gone.
    const bool songGoes = showsSongOf(name);
    auto& overlay = platform::ProgressOverlay::of(this);
    overlay.showProgress(0, {}, platform::OverlayMask::Clear);
    // The work may outlast both the screen and the overlay; these pointers turn null when their
    // objects are destroyed. The book is captured as a plain pointer because it must outlive the
    // screen.
    const QPointer<PlaylistsView> self(this);
    const QPointer<platform::ProgressOverlay> shown(&overlay);
    ::library::SongBook* book = &m_book;
    foundation::runInBackground(
        [book, name, shown] {
            return book->trashPlaylistAndSongs(name, [shown](qsizetype done, qsizetype total) {
                // The overlay moves on every tenth song only.
                if (done % 10 != 0) {
                    return;
                }
                // The bar never shows less than a tenth: 10 of 200 songs gives 0.05 and is raised
                // to 0.1, while 50 of 200 gives 0.25 as it is.
                const double fraction = std::max(0.1, double(done) / double(total));
                // Progress is reported from the background work, but widgets may only be touched
                // on the main thread. The overlay is checked there, just before use.
                foundation::runOnMainThread([shown, fraction] {
                    if (shown) {
                        shown->showProgress(fraction, {}, platform::OverlayMask::Clear);
                    }
                });
            });
        },
        [self, shown, songGoes](bool) {
            // The song screen lets go of its song before the lists are reloaded, and only if that
            // song was in the deleted playlist.
            if (self && self->m_display && songGoes) {
                self->m_display->songsLeaveList(std::nullopt);
            }
            if (shown) {
                shown->showSuccess();
            }
            if (self) {
                self->reloadData();
                self->edited();
            }
        });
}

// Positions count user playlists only, from 0. With three playlists, a drop at 5 is cut to 2, so
// moving 0 there puts the first playlist last, and moving 2 there changes nothing.
void PlaylistsView::movePlaylist(int from, int to) {
    const int count = int(m_model->names().size());
    if (from < 0 || from >= count || to < 0) {
        return;
    }
    // The new-playlist row and anything past it stand for the last playlist.
    to = std::min(to, count - 1);
    if (from == to) {
        return;
    }
    // canStoreChange is asked first, so a book that cannot store leaves the order untouched.
    if (!m_book.canStoreChange() || !m_book.movePlaylist(from, to)) {
        reloadData();  // the dragged row goes back to its stored place
        return;
    }
    reloadData();
    edited();
}

void PlaylistsView::addSongTitleToLastViewedArray(const QString& title) {
    if (title.isEmpty()) {
        return;
    }
    m_book.addToRecentList(::library::RecentList::LastViewed, title);
    // The added title can change the count beside the last viewed list, so the rows are read
    // again.
    reloadData();
}

bool PlaylistsView::eventFilter(QObject* watched, QEvent* event) {
    // Drags count only in edit mode and only on the table's viewport; other events take the base
    // class's path.
    if (watched != m_viewport || !m_editing) {
        return platform::Screen::eventFilter(watched, event);
    }
    // In edit mode a playlist row dragged up or down moves to where it is dropped.
    const bool taken = m_rowDrag.filter(
        m_viewport, event,
        [this](QPoint at) {
            // The position in the name list identifies the dragged row; -1 means there is no
            // playlist to pick up at that point.
            const auto row = rowAt(m_table->indexAt(at));
            return row && row->kind == PlaylistsRow::Kind::Playlist ? row->playlist : -1;
        },
        [this](QPoint at) -> std::optional<RowDrag::Landing> {
            const QModelIndex index = m_table->indexAt(at);
            const auto row = rowAt(index);
            // This is -1 when there are no playlists, so the fallback to the end of the list then
            // gives no landing either.
            const int last = int(m_model->names().size()) - 1;
            int to = -1;
            // indexAt is invalid both above and below the rows, so the check on y keeps a point
            // above the viewport from counting as the end. Over a section gap or one of the
            // library's own lists, to stays -1 and there is no landing.
            if (row && row->kind == PlaylistsRow::Kind::Playlist) {
                to = row->playlist;
            } else if ((row && row->kind == PlaylistsRow::Kind::NewPlaylist) ||
                       (!index.isValid() && at.y() > 0)) {
                // The new-playlist row, or below the last row: the end of the list.
                to = last;
            }
            if (to < 0) {
                return std::nullopt;
            }
            // The name can stay empty because indexOf finds a playlist row by its position alone.
            return RowDrag::Landing{
                to, rowRect({PlaylistsRow::Kind::Playlist, AutomaticList::LastViewed, to, {}})};
        },
        [this](int from, int to) { movePlaylist(from, to); });
    // An event the drag has used stops here, so the table does not handle it too.
    if (taken) {
        return true;
    }
    return platform::Screen::eventFilter(watched, event);
}

}  // namespace ui::library
