/*
 * Shows the songs of one list in a table and offers what that kind of list allows: searching,
 * editing, sorting and sharing for a user playlist, clearing or restoring for the others. The
 * table reads the data source through a model, so a change goes to the source or the song book
 * first and reload() then brings the rows in line. Code that changes the library asks
 * canStoreChange() beforehand and ends in edited(), which requests the save and tells listeners.
 * m_editing decides what a click, a drag and the toolbar do, and it cannot be switched on during a
 * search. Work on the whole trash runs in the background with the book alone and returns to the
 * view if it still exists.
 */
#include "ui/library/playlist_view.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "ui/kit/bar_button.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/part_filters.h"
#include "ui/kit/search_field.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/row_menus.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_tree_view.h"
#include "ui/library/title_list_delegate.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/share_dialog.h"

namespace ui::library {
namespace {

using kit::StyleKit;
using platform::ActionSheet;
using platform::ButtonStyle;

constexpr int kSearchFieldHeight = 44;
// The search field while the rows are edited, and the fade to it and back.
constexpr double kEditingSearchOpacity = 0.15;
constexpr qint64 kEditingFadeMs = 300;

// The parent owns the button. The title doubles as the accessible name, and callers connect the
// click themselves.
QToolButton* textButton(const QString& title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(title);
    button->setAccessibleName(title);
    button->setAutoRaise(true);
    button->setFont(StyleKit::barButtonItemTextFont());
    kit::setTextColor(*button, StyleKit::foregroundColor());
    return button;
}

}  // namespace

// The initializers rely on the order of the members in the class: m_source is declared before
// m_model, which is built from *m_source, and m_scheduler before m_fader, which is built from it.
// Moving those declarations would hand over something not yet constructed.
PlaylistView::PlaylistView(std::shared_ptr<PlaylistDataSource> source, ListServices services,
                           platform::Scheduler& scheduler, QWidget* parent)
    : platform::Screen(parent),
      m_source(std::move(source)),
      m_services(services),
      m_scheduler(scheduler),
      m_model(std::make_unique<SongListModel>(*m_source)),
      m_delegate(std::make_unique<TitleListDelegate>()) {
    setTitle(m_source->navigationBarName());
    const bool user = !m_source->isAutomaticPlaylist();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Built for automatic lists too, where it just stays hidden, so setEditing() and selectRow()
    // can use m_search without a null check.
    m_search = new QLineEdit(this);
    m_search->setFixedHeight(kSearchFieldHeight);
    kit::enableClearButtonWithFirstText(*m_search);
    // Takes the focus by a click but not by the Tab key, so moving through the screen with Tab
    // passes it by.
    m_search->setFocusPolicy(Qt::ClickFocus);
    m_search->setAccessibleName(services.strings.text(QStringLiteral("__SEARCH__")));
    m_search->setPlaceholderText(m_search->accessibleName());
    m_search->setFont(StyleKit::tablelViewTextFont());
    QPalette fieldColors = m_search->palette();
    fieldColors.setColor(QPalette::Text, kit::toQColor(StyleKit::foregroundColor()));
    fieldColors.setColor(QPalette::Base, kit::toQColor(StyleKit::textFieldBackgroundColor()));
    fieldColors.setColor(QPalette::PlaceholderText, kit::toQColor(StyleKit::foregroundDarkColor()));
    m_search->setPalette(fieldColors);
    m_search->setVisible(user);
    connect(m_search, &QLineEdit::textChanged, this, &PlaylistView::searchTextChanged);
    layout->addWidget(m_search);

    m_table = new SongTreeView(this);
    // A Qt view takes ownership of neither its model nor its delegate. Both belong to this
    // object's unique_ptrs, which is why the destructor has to delete the table itself.
    m_table->setModel(m_model.get());
    m_table->setItemDelegate(m_delegate.get());
    m_table->setHeaderHidden(true);
    // The model is a tree of sections with songs below them, made to look like a flat list: no
    // arrows, no indentation, and no way for the user to collapse a section. reload() opens the
    // sections from code, which these settings do not prevent.
    m_table->setRootIsDecorated(false);
    m_table->setIndentation(0);
    m_table->setItemsExpandable(false);
    m_table->setExpandsOnDoubleClick(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No scroll bar beside the rows: the titles get its width (the wheel, a trackpad,
    // the keys and the section index scroll the list).
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setAccessibleName(title());
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, kit::toQColor(StyleKit::tableViewCellBackgroundColor()));
    m_table->setPalette(palette);
    // An index without a row position is ignored here, as it is in the shortcut and menu handlers
    // below.
    connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (const auto row = rowOf(index)) {
            selectRow(*row);
        }
    });
    // Return and the keypad's Enter are different keys to Qt, so each gets a shortcut. The widget
    // context limits them to the table's own focus: Return typed in the search field opens no row.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), m_table);
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            if (const auto row = rowOf(m_table->currentIndex())) {
                selectRow(*row);
            }
        });
    }
    m_viewport = m_table->viewport();
    // An item view receives its mouse events on the viewport, not on the view itself, so the
    // filter for row dragging has to sit there.
    m_viewport->installEventFilter(this);
    kit::endSearchWithEscape(
        *m_search, *m_table, [this] { return m_source->isSearching(); },
        [this] { m_source->searchDidEnd(); });
    layout->addWidget(m_table, 1);
    // release() gives up the smart pointer's ownership; adding the footer to the layout below
    // makes this screen its parent and owner. It stays hidden until reload() finds a footer text.
    m_footer = kit::footerViewWithText(QString(), StyleKit::foregroundDarkerColor()).release();
    m_footer->setFixedHeight(60);
    m_footer->hide();
    layout->addWidget(m_footer);

    // Read once, for the first title of the row button. Later changes of the setting reach the
    // menu through setTrashTitle() in setRemovedSongsGoToTrash().
    const bool toTrash = services.defaults.boolForKey(kRemovedSongsToTrashKey);
    m_menus = new RowMenus(
        *m_table,
        [this](const QModelIndex& index) {
            const auto row = rowOf(index);
            return row && m_source->canEditRow(*row);
        },
        services.strings.text(toTrash ? QStringLiteral("TRASH") : QStringLiteral("__REMOVE__")),
        QString());
    connect(m_menus, &RowMenus::trashRequested, this, [this](const QModelIndex& index) {
        if (const auto row = rowOf(index)) {
            removeRow(*row);
        }
    });

    // Automatic lists get no Edit action: m_edit stays null for them, and the code that touches it
    // tests for that.
    if (user) {
        m_edit = new QAction(services.strings.text(QStringLiteral("__EDIT__")), this);
        m_edit->setObjectName(QStringLiteral("edit"));
        connect(m_edit, &QAction::triggered, this, [this] { setEditing(!m_editing); });
        navigationItem().setRightItem(m_edit);
    }
    buildToolbar();
    connect(m_source.get(), &PlaylistDataSource::tableChanged, this, &PlaylistView::applyChange);
    // The library may have changed while another screen was in front, so the source rereads its
    // data first and the table follows. reload() alone would show the source's old rows again.
    connect(this, &platform::Screen::willAppear, this, [this] {
        m_source->reloadData();
        reload();
    });
    connect(this, &platform::Screen::didAppear, this, &PlaylistView::showToolbar);
    connect(this, &platform::Screen::willDisappear, this, [this] {
        // An edit ends with its screen (the program may leave it for an import): none
        // is left running where its Done cannot be reached.
        setEditing(false);
        if (auto* stack = navigationController()) {
            stack->setToolbarHidden(true);
        }
    });
    reload();
}

// The order matters. The filter and the source's signals are cut first, as the source is shared
// and may live on after the view. The table is deleted here because, left to the base class, it
// would go only after m_model and m_delegate had been destroyed and would still point to them.
PlaylistView::~PlaylistView() {
    kit::removeFilterFromParts(*this, *this);
    disconnect(m_source.get(), nullptr, this, nullptr);
    delete m_table;
}

// Makes the buttons for one of three kinds of list and leaves the other kinds' pointers null. The
// user playlist's branch returns early because setUserToolbar() has already installed its items;
// the other two fill the list that is installed at the end.
void PlaylistView::buildToolbar() {
    const foundation::Localization& strings = m_services.strings;
    QList<platform::BarItem> items;
    if (!m_source->isAutomaticPlaylist()) {
        m_sortButton =
            kit::barButtonItemWithCustomImage(kit::IconImages::imageOfSortIcon(), [this] {
                sortPlaylistButtonPressed();
            }).release();
        // The button was released from its smart pointer without a parent, so this call gives it
        // an owner.
        m_sortButton->setParent(this);
        m_sortButton->setAccessibleName(strings.text(QStringLiteral("SORT")));
        m_shareButton =
            kit::barButtonItemWithCustomImage(kit::IconImages::imageOfShareIcon(), [this] {
                sharePlaylistButtonPressed();
            }).release();
        m_shareButton->setParent(this);
        m_shareButton->setAccessibleName(strings.text(QStringLiteral("__SHARE__")));

        m_switch = new QWidget(this);
        // Shown by the toolbar in edit mode only; never over the list beside it.
        m_switch->hide();
        auto* row = new QHBoxLayout(m_switch);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // A button group is exclusive by default: checking one segment unchecks the other, and a
        // click on the checked one leaves it checked.
        auto* group = new QButtonGroup(m_switch);
        m_removeSegment = textButton(strings.text(QStringLiteral("__REMOVE__")), m_switch);
        m_trashSegment = textButton(strings.text(QStringLiteral("TRASH")), m_switch);
        // The chosen segment is filled in the accent colour, the other only outlined.
        const QString accent = kit::toQColor(StyleKit::mainTintColor()).name();
        // %1 is the accent colour, used for the text, the border and the checked segment's fill;
        // %2 is the background colour, used for the text on that fill.
        m_switch->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; border: 1px solid %1; padding: 3px 12px; }"
                           "QToolButton:checked { color: %2; background: %1; }")
                .arg(accent, kit::toQColor(StyleKit::backgroundColor()).name()));
        for (QToolButton* segment : {m_removeSegment, m_trashSegment}) {
            segment->setCheckable(true);
            group->addButton(segment);
            row->addWidget(segment);
        }
        // setChecked() does not emit clicked(), so showing the stored choice here does not run
        // setRemovedSongsGoToTrash(), which would show a status message and start edit mode as
        // soon as the screen is built.
        const bool toTrash = m_services.defaults.boolForKey(kRemovedSongsToTrashKey);
        (toTrash ? m_trashSegment : m_removeSegment)->setChecked(true);
        connect(m_removeSegment, &QToolButton::clicked, this,
                [this] { setRemovedSongsGoToTrash(false); });
        connect(m_trashSegment, &QToolButton::clicked, this,
                [this] { setRemovedSongsGoToTrash(true); });
        setUserToolbar(false);
        return;
    } else if (m_source->isTrashPlaylist()) {
        m_emptyTrash = textButton(strings.text(QStringLiteral("EMPTY_TRASH")), this);
        connect(m_emptyTrash, &QToolButton::clicked, this, &PlaylistView::emptyTrash);
        m_restoreAll = textButton(strings.text(QStringLiteral("RESTORE_ALL")), this);
        connect(m_restoreAll, &QToolButton::clicked, this, &PlaylistView::restoreAll);
        items = {platform::BarItem::widget(m_emptyTrash), platform::BarItem::flexibleSpace(),
                 platform::BarItem::widget(m_restoreAll)};
    } else {
        m_clearAll = textButton(strings.text(QStringLiteral("CLEAR_ALL")), this);
        connect(m_clearAll, &QToolButton::clicked, this, &PlaylistView::clearList);
        items = {platform::BarItem::widget(m_clearAll)};
    }
    navigationItem().setToolbarItems(items);
}

// For user playlists only: the switch and both buttons are null in other lists. setEditing() tests
// m_switch before calling this.
void PlaylistView::setUserToolbar(bool editing) {
    // While rows are edited the switch alone: sorting or sharing a list halfway through
    // its edit is no part of it.
    using platform::BarItem;
    navigationItem().setToolbarItems(
        editing ? QList<BarItem>{BarItem::flexibleSpace(), BarItem::widget(m_switch),
                                 BarItem::flexibleSpace()}
                : QList<BarItem>{BarItem::widget(m_sortButton), BarItem::flexibleSpace(),
                                 BarItem::widget(m_shareButton)});
}

void PlaylistView::showToolbar() {
    if (auto* stack = navigationController()) {
        stack->setToolbarHidden(false);
    }
}

// Call this after the change has been made in the source or the book, since it asks for the save
// at once and then announces the change.
void PlaylistView::edited() {
    m_services.book.savePersistenceDataInBackground();
    Q_EMIT libraryEdited();
}

// Keeps the row and drops the section. Callers then treat the row as one of section 0, the section
// this class uses for selecting, moving and removing.
std::optional<int> PlaylistView::rowOf(const QModelIndex& index) const {
    const auto position = SongListModel::positionOf(index);
    return position ? std::optional<int>(position->row) : std::nullopt;
}

bool PlaylistView::isEmpty() const {
    return m_source->numberOfRows(0) == 0;
}

// Refreshes the table from what the source holds now; it does not make the source reread the
// library. Callers that changed the book directly therefore call m_source->reloadData() first.
void PlaylistView::reload() {
    // An open row menu belongs to a row that may be gone or elsewhere after the refresh, so it
    // closes first.
    m_menus->closeMenu();
    m_model->refresh();
    for (int section = 0; section < m_model->rowCount(); ++section) {
        // Sections have to be opened again after a refresh, because the user has no means of
        // opening one that is closed.
        m_table->setExpanded(m_model->index(section, 0), true);
    }
    const auto& footer = m_source->footerText();
    m_footer->setVisible(footer.has_value());
    if (footer) {
        m_footer->setPlainText(*footer);
    }
}

// The row number is not used: a single deleted row refreshes the whole table like any other
// change.
void PlaylistView::applyChange(TableChange change, int) {
    switch (change) {
        case TableChange::ReloadList:
        case TableChange::ReloadSearchResults:
        case TableChange::DeleteListRow:
        case TableChange::DeleteSearchRow:
            reload();
            break;
        case TableChange::ReloadListLater:
            m_scheduler.after(0.3, this, [this] { reload(); });
            break;
        case TableChange::ReloadSourceLater:
            // Only the source is asked to reread here; the table is not refreshed by this case
            // itself.
            m_scheduler.after(0.3, this, [this] { m_source->reloadData(); });
            break;
    }
}

// Runs on each change of the text. Typing "a" starts the search, ends an edit, disables Edit and
// hides the toolbar; deleting it again enables Edit and brings the toolbar back. The source gets
// the text before reload(), so that the table shows the new results.
void PlaylistView::searchTextChanged(const QString& text) {
    m_source->searchTextDidChange(text);
    if (!text.isEmpty()) {
        m_source->shouldReloadTableForSearchString(text);
        setEditing(false);
    }
    if (m_edit) {
        m_edit->setEnabled(text.isEmpty());
    }
    // While a search is under way the toolbar gives way to the results.
    if (auto* stack = navigationController()) {
        stack->setToolbarHidden(!text.isEmpty());
    }
    reload();
}

// Does nothing when the state is already the wanted one, so willDisappear can call it without a
// stray editingChanged. A search blocks only the start of an edit, never its end.
void PlaylistView::setEditing(bool editing) {
    if (editing == m_editing || (editing && m_source->isSearching())) {
        return;
    }
    if (editing && m_display) {
        m_display->stopPlayback();
    }
    m_editing = editing;
    if (m_edit) {
        m_edit->setText(m_services.strings.text(editing ? QStringLiteral("__DONE__")
                                                        : QStringLiteral("__EDIT__")));
    }
    // Without the Back button the user finishes with Done, which runs the steps below.
    navigationItem().setHidesBackButton(editing);
    if (m_switch != nullptr) {
        setUserToolbar(editing);
    }
    // Inert and dimmed while rows are edited, back whole after.
    m_search->setEnabled(!editing);
    m_fader.fade(*m_search, editing ? kEditingSearchOpacity : 1.0, kEditingFadeMs);
    if (!editing) {
        // The menu closes at once, while the rows are refreshed after a short delay. The pending
        // reload does not depend on the mode, so starting a new edit meanwhile does not cancel it.
        m_menus->closeMenu();
        m_scheduler.after(0.3, this, [this] { reload(); });
    }
    Q_EMIT editingChanged(editing);
}

// A click, Return and Enter all end up here. The result depends on the state: in edit mode the
// row's menu opens, in the trash an offer to restore appears, and otherwise the song opens. A row
// without a song is ignored.
void PlaylistView::selectRow(int row) {
    const auto song = m_source->songForIndexPath({0, row});
    if (!song) {
        return;
    }
    if (m_editing) {
        // In edit mode a click uncovers the row's Trash (or Remove) button.
        const QModelIndex section = m_model->index(0, 0);
        m_menus->openMenu(m_model->index(row, 0, section));
        return;
    }
    // Leaves no row highlighted once the click has been handled.
    m_table->clearSelection();
    if (m_source->isTrashPlaylist()) {
        const foundation::Localization& strings = m_services.strings;
        auto* alert = new platform::Alert(
            strings.text(QStringLiteral("THIS_SONG_CANT_BE_OPENED_BECAUSE_ITS_IN_THE_TRASH")),
            strings.text(QStringLiteral("WOULD_YOU_LIKE_TO_RESTORE_IT?")), this);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
        // A copy, because the button's action runs long after this function has returned, when the
        // list may have changed.
        const model::Song trashed = *song;
        alert->addButton(strings.text(QStringLiteral("__RESTORE__")), ButtonStyle::Default, this,
                         [this, trashed] { restoreSong(trashed); });
        m_alert = alert;
        alert->present();
        return;
    }
    const bool user = !m_source->isAutomaticPlaylist();
    const ListKind kind{user, !user};
    // With a display set, its answer decides: false means that songOpened is not emitted. Without
    // a display the signal is emitted in any case.
    if (m_display && !m_display->showSongFromList(*song, m_source.get(), kind)) {
        return;
    }
    m_search->clearFocus();
    Q_EMIT songOpened(*song, m_source.get(), kind);
}

// Takes the song off the shown list, then out of the book's trash. A save is requested only if the
// book accepted that, but the source rereads either way, so the list ends up showing what the book
// really holds.
void PlaylistView::restoreSong(const model::Song& song) {
    if (!m_services.book.canStoreChange()) {
        return;
    }
    m_source->removeFromSongList(song.title);
    if (m_services.book.untrashSong(song.title)) {
        edited();
    }
    m_source->reloadData();
    m_scheduler.after(0.5, this, [this] { reload(); });
}

void PlaylistView::moveRow(int from, int to) {
    if (!m_editing || !m_source->canEditRow(from)) {
        return;
    }
    // A target outside the list becomes its nearest end: with 5 rows, 9 becomes 4 and -2 becomes
    // 0. The comparison with `from` comes afterwards, so dragging the last row below the end
    // changes nothing and requests no save.
    to = std::clamp(to, 0, m_source->numberOfRows(0) - 1);
    if (from == to) {
        return;
    }
    if (!m_services.book.canStoreChange()) {
        reload();  // the dragged row goes back to its stored place
        return;
    }
    m_source->moveRow(from, to);
    reload();
    edited();
}

// Usable outside edit mode too, as the row menu calls it directly. It does not call reload(): the
// table follows when the source emits tableChanged and applyChange() answers.
void PlaylistView::removeRow(int row) {
    if (!m_source->canEditRow(row) || !m_services.book.canStoreChange()) {
        return;
    }
    // The song screen moves away from the song while this list still holds it.
    if (const auto song = m_source->songForIndexPath({0, row}); song && m_display) {
        m_display->songsLeaveList(*song);
    }
    m_source->removeRow(row);
    edited();
}

// The setting is shared through the defaults, not kept per playlist. The segment, the row button's
// title and the status message are all brought in line with it here, so callers need to do nothing
// else.
void PlaylistView::setRemovedSongsGoToTrash(bool toTrash) {
    m_services.defaults.setBool(QString(kRemovedSongsToTrashKey), toTrash);
    (void)m_services.defaults.synchronize();
    // Lists without the switch have neither segment; the setting is stored for them all the same.
    if (m_trashSegment) {
        (toTrash ? m_trashSegment : m_removeSegment)->setChecked(true);
    }
    const foundation::Localization& strings = m_services.strings;
    m_menus->setTrashTitle(
        strings.text(toTrash ? QStringLiteral("TRASH") : QStringLiteral("__REMOVE__")));
    platform::ProgressOverlay::of(this).showStatus(
        strings.text(toTrash ? QStringLiteral("PLAYLIST_SONG_TRASH_DESCRIPTION")
                             : QStringLiteral("PLAYLIST_SONG_REMOVE_DESCRIPTION")));
    reload();
    // Edit mode starts after a pause, and the state is read only then, since the user may have
    // started an edit in the meantime. During a search setEditing() refuses.
    m_scheduler.after(0.4, this, [this] {
        if (!m_editing) {
            setEditing(true);
        }
    });
}

// Keeps at most one sheet: an earlier one is dismissed and deleted before the new one is stored.
// The sheet appears at its button if that is visible, otherwise centred on the screen. m_sheet is
// a QPointer and becomes null by itself when the sheet is deleted.
void PlaylistView::showSheet(ActionSheet* sheet, QWidget* anchor) {
    if (m_sheet) {
        m_sheet->dismissWithIndex(-1);
        m_sheet->deleteLater();
    }
    m_sheet = sheet;
    // Queued, so the deletion is requested only after the sheet has finished emitting the signal
    // and its other receivers have run.
    connect(sheet, &ActionSheet::itemChosen, sheet, &QObject::deleteLater, Qt::QueuedConnection);
    if (anchor && anchor->isVisible()) {
        sheet->showFrom(anchor);
    } else {
        sheet->showCentred(this);
    }
}

// Only offers the choice; the two sort functions check for themselves whether a change can be
// stored, at the moment an item is picked.
void PlaylistView::sortPlaylistButtonPressed() {
    if (isEmpty()) {
        return;
    }
    const foundation::Localization& strings = m_services.strings;
    auto* sheet = new ActionSheet(strings.text(QStringLiteral("SORT_PLAYLIST")), this);
    sheet->addItem(strings.text(QStringLiteral("ALPHABETICALLY")), ButtonStyle::Default, this,
                   [this] { sortAlphabetically(); });
    sheet->addItem(strings.text(QStringLiteral("RANDOMLY")), ButtonStyle::Default, this,
                   [this] { sortRandomly(); });
    sheet->addItem(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, m_sortButton);
}

void PlaylistView::sortAlphabetically() {
    if (!m_services.book.canStoreChange()) {
        return;
    }
    const QString name = m_source->playlistKey();
    // Sorts the titles stored in the book, not the rows on screen. A playlist the book does not
    // know gives an empty list.
    QStringList titles = m_services.book.playlist(name).value_or(QStringList());
    // Case is folded before the comparison, so "apple" comes before "Banana", which plain
    // character codes would reverse. Being stable, the sort keeps titles that compare equal, such
    // as "Echo" and "echo", in the order they had.
    std::stable_sort(titles.begin(), titles.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
    });
    // When the book refuses the new order, nothing is refreshed or saved and no success is shown.
    if (m_services.book.reorderPlaylist(name, titles)) {
        m_source->reloadData();
        reload();
        edited();
        platform::ProgressOverlay::of(this).showSuccess();
    }
}

void PlaylistView::sortRandomly() {
    if (!m_services.book.canStoreChange()) {
        return;
    }
    const QString name = m_source->playlistKey();
    QStringList titles = m_services.book.playlist(name).value_or(QStringList());
    // Fisher-Yates: from the last place down, each swaps with a place at or before it.
    for (qsizetype i = titles.size() - 1; i >= 1; --i) {
        // bounded() excludes its limit, hence the + 1: a title may also stay in place. With 3
        // titles, i = 2 draws from 0 to 2 and i = 1 from 0 to 1, giving 3 x 2 = 6 equally likely
        // results, one for each possible order. With no title or one the loop does not run.
        const qsizetype j = qsizetype(QRandomGenerator::global()->bounded(quint64(i) + 1));
        titles.swapItemsAt(i, j);
    }
    if (m_services.book.reorderPlaylist(name, titles)) {
        m_source->reloadData();
        reload();
        edited();
        platform::ProgressOverlay::of(this).showSuccess();
    }
}

void PlaylistView::sharePlaylistButtonPressed() {
    if (isEmpty()) {
        return;
    }
    const foundation::Localization& strings = m_services.strings;
    // value() gives an empty name when the index is outside the list, where at() would be an
    // error.
    const QString name = m_services.book.playlistNames().value(m_source->playlistIndex());
    // Both texts go in with one arg() call, so a "%1" inside a playlist's name is left as it is.
    auto* sheet = new ActionSheet(
        QStringLiteral("%1\n%2").arg(strings.text(QStringLiteral("__SHARE__")), name), this);
    sheet->addItem(strings.text(QStringLiteral("ZORVI_PRO_FORMAT")), ButtonStyle::Default, this,
                   [this] { sharePlaylistPage(); });
    sheet->addItem(strings.text(QStringLiteral("POST_TO_FORUMS")), ButtonStyle::Default, this,
                   [this] { postToForums(); });
    sheet->addItem(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, m_shareButton);
}

// Returns the path as soon as the dialog has been presented, and nothing if the page is missing or
// empty or cannot be written. In those cases no dialog opens.
std::optional<QString> PlaylistView::sharePlaylistPage() {
    const QString name = m_source->playlistKey();
    const auto page = m_services.book.exchange().htmlPageForPlaylist(name);
    if (!page || page->isEmpty()) {
        foundation::log("error creating data from playlist");
        return std::nullopt;
    }
    const QByteArray data = page->toUtf8();
    const QString folder = foundation::Paths::temporaryFolder();
    // The result is not tested: if the folder cannot be made, opening the file below fails and is
    // logged there.
    QDir().mkpath(folder);
    // The name made safe: a slash in it never makes a subfolder.
    const QString path = QDir(folder).filePath(model::safeFilename(name + QStringLiteral(".html")));
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves an earlier page of the same name whole. The steps below run in order and stop
    // at the first failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        foundation::log("Couldn't write to temporary file. %@", file.errorString());
        return std::nullopt;
    }
    // An environment set by setShareEnvironment() is used as it is. Otherwise one desktop
    // environment is made on first need and shared by all such views; being static, it outlives
    // them, so the plain pointer stays valid.
    if (!m_shareEnvironment) {
        static const auto desktop = platform::makeDesktopShareEnvironment();
        m_shareEnvironment = desktop.get();
    }
    auto* dialog = new platform::ShareDialog(path, name, *m_shareEnvironment, this);
    // A playlist's page goes to another program; saving into Documents is the song
    // screen's exports' choice.
    dialog->leaveOut(platform::ShareDialog::Choice::SaveToDocuments);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a visible Share button the dialog gets no anchor.
    dialog->presentFrom(m_shareButton && m_shareButton->isVisible() ? m_shareButton : nullptr);
    return path;
}

void PlaylistView::postToForums() {
    const auto code = m_services.book.exchange().forumCodeForPlaylist(m_source->playlistKey());
    if (!code) {
        return;
    }
    // The clipboard is filled before the signal, so whoever opens the forum browser finds the code
    // ready to paste.
    QApplication::clipboard()->setText(*code);
    Q_EMIT forumShareRequested();
}

// Asks for confirmation first. Whether the change can be stored is checked when the item is
// chosen, not when the sheet opens, since that may differ by then.
void PlaylistView::clearList() {
    if (isEmpty()) {
        return;
    }
    const foundation::Localization& strings = m_services.strings;
    auto* sheet = new ActionSheet(m_source->navigationBarName(), this);
    sheet->addItem(strings.text(QStringLiteral("CLEAR_ALL")), ButtonStyle::Destructive, this,
                   [this] {
                       if (!m_services.book.canStoreChange()) {
                           return;
                       }
                       m_source->clearPlaylist();
                       reload();
                       edited();
                       if (m_display) {
                           // std::nullopt instead of a song: the whole list was cleared, not a
                           // single row as in removeRow().
                           m_display->songsLeaveList(std::nullopt);
                       }
                   });
    sheet->addItem(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, m_clearAll);
}

void PlaylistView::emptyTrash() {
    if (isEmpty()) {
        return;
    }
    const foundation::Localization& strings = m_services.strings;
    auto* sheet = new ActionSheet(strings.text(QStringLiteral("EMPTY_TRASH_ALERT_TITLE")), this);
    sheet->addItem(strings.text(QStringLiteral("EMPTY_TRASH")), ButtonStyle::Destructive, this,
                   [this] { runTrashWork(true); });
    sheet->addItem(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, m_emptyTrash);
}

void PlaylistView::restoreAll() {
    if (isEmpty()) {
        return;
    }
    const foundation::Localization& strings = m_services.strings;
    auto* sheet = new ActionSheet(strings.text(QStringLiteral("RESTORE_ALL_MESSAGE")), this);
    sheet->addItem(strings.text(QStringLiteral("__RESTORE__")), ButtonStyle::Default, this,
                   [this] { runTrashWork(false); });
    sheet->addItem(strings.text(QStringLiteral("__CANCEL__")), ButtonStyle::Cancel);
    showSheet(sheet, m_restoreAll);
}

// Does both jobs: true empties the trash, false restores all its songs. The work gets a plain
// pointer to the book and not to the view, so the screen may close meanwhile, but the book has to
// live until the work is done.
void PlaylistView::runTrashWork(bool empty) {
    if (!m_services.book.canStoreChange()) {
        return;
    }
    auto& overlay = platform::ProgressOverlay::of(this);
    overlay.showProgress(0, {}, platform::OverlayMask::Clear);
    // Both become null if their object is destroyed during the work, and they are tested before
    // use.
    const QPointer<PlaylistView> self(this);
    const QPointer<platform::ProgressOverlay> shown(&overlay);
    ::library::SongBook* book = &m_services.book;
    // Called from the background work, while widgets may be touched only on the main thread, so
    // each step is passed over to it. The overlay is tested there, at the time it is used.
    const auto report = [shown](double fraction) {
        foundation::runOnMainThread([shown, fraction] {
            if (shown) {
                shown->showProgress(fraction, {}, platform::OverlayMask::Clear);
            }
        });
    };
    foundation::runInBackground(
        [book, empty, report] {
            if (empty) {
                // Emptying saves the library itself.
                return book->emptyTrash(report).ok();
            }
            book->untrashAll([report](qsizetype done, qsizetype total) {
                // The bar shows at least a tenth: 1 of 50 songs would be 0.02 and is shown as 0.1,
                // while 20 of 50 is shown as 0.4.
                report(std::max(0.1, double(done) / double(total)));
            });
            return true;
        },
        [self, shown, empty](bool) {
            if (shown) {
                shown->showSuccess();
            }
            if (self) {
                self->m_source->reloadData();
                self->reload();
                if (empty) {
                    // Emptying has already saved, so listeners are only told; a restore goes
                    // through edited() to request its save too.
                    Q_EMIT self->libraryEdited();
                } else {
                    self->edited();
                }
            }
        });
}

// Takes part only for the table's viewport and only in edit mode. Returning true for an event the
// drag has used keeps it from the table, which would otherwise handle it as its own mouse input.
bool PlaylistView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_viewport || !m_editing) {
        return platform::Screen::eventFilter(watched, event);
    }
    // In edit mode a row dragged up or down moves to the row it is dropped on.
    const bool taken = m_rowDrag.filter(
        m_viewport, event,
        [this](QPoint at) {
            const auto row = rowOf(m_table->indexAt(at));
            // -1 stands for no row under the pointer.
            return row ? *row : -1;
        },
        [this](QPoint at) -> std::optional<RowDrag::Landing> {
            const int last = m_source->numberOfRows(0) - 1;
            if (last < 0) {
                return std::nullopt;
            }
            const auto row = rowOf(m_table->indexAt(at));
            // A point that hits no row, such as the space below the list, counts as the last row:
            // with 5 rows that is row 4.
            const int to = row ? std::clamp(*row, 0, last) : last;
            const QModelIndex index = m_model->index(to, 0, m_model->index(0, 0));
            return RowDrag::Landing{to, m_table->visualRect(index)};
        },
        [this](int from, int to) { moveRow(from, to); });
    if (taken) {
        return true;
    }
    return platform::Screen::eventFilter(watched, event);
}

}  // namespace ui::library
