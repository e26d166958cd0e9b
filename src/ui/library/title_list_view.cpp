#include "ui/library/title_list_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/localization.h"
#include "ui/kit/bar_button.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/part_filters.h"
#include "ui/kit/search_field.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/kit/widget_colors.h"
#include "ui/library/root_list_source.h"
#include "ui/library/section_index_bar.h"
#include "ui/library/song_list_model.h"
#include "ui/library/song_tree_view.h"
#include "ui/library/songs_sort_helper.h"
#include "ui/library/title_list_delegate.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/popup_placement.h"

namespace ui::library {
namespace {

using kit::StyleKit;

// The section index is offered only on lists long enough to need it.
constexpr int kIndexMinimumRows = 10;
constexpr int kSearchFieldHeight = 44;
// The header over the rows it covers lets them show through a little.
constexpr double kPinnedHeaderOpacity = 0.8;

void paintBackground(QWidget& widget, const gfx::Color& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, kit::toQColor(color));
    palette.setColor(QPalette::Base, kit::toQColor(color));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

}  // namespace

TitleListView::TitleListView(RootListSource& source, const foundation::Localization& strings,
                             const QString& titleKey, kit::CellStyle rows, QWidget* parent)
    : QWidget(parent),
      m_source(source),
      m_strings(strings),
      m_model(std::make_unique<SongListModel>(source)),
      m_delegate(std::make_unique<TitleListDelegate>(rows)) {
    paintBackground(*this, StyleKit::tableViewCellBackgroundColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBar();
    m_title->setText(m_strings.text(titleKey));
    m_title->setAccessibleName(m_title->text());
    m_searchField->setVisible(m_source.hasSearch());
    buildTable();
    kit::endSearchWithEscape(
        *m_searchField, *m_table, [this] { return m_source.isSearching(); },
        [this] { cancelSearch(); });
    reload();
}

TitleListView::~TitleListView() {
    // The children go before the model, the delegate and the handlers they use; their
    // last events (the search field's focus loss, the table's hide) must not reach a
    // half-destroyed view.
    kit::removeFilterFromParts(*this, *this);
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TitleListView::buildBar() {
    auto bar = std::make_unique<QWidget>();
    paintBackground(*bar, StyleKit::backgroundColor());
    auto* row = new QHBoxLayout(bar.get());
    row->setContentsMargins(4, 0, 4, 0);
    auto sort = kit::barButtonItemWithCustomImage(kit::IconImages::imageOfListByIcon(),
                                                  [this] { showSortChoices(); });
    sort->setAccessibleName(m_strings.text(QStringLiteral("SORT")));
    sort->setFocusPolicy(Qt::NoFocus);
    auto add = kit::barButtonItemWithCustomImage(kit::IconImages::imageOfAddIcon(),
                                                 [this] { Q_EMIT newSongRequested(); });
    add->setAccessibleName(m_strings.text(QStringLiteral("__NEW_SONG__")));
    add->setFocusPolicy(Qt::NoFocus);
    auto title = std::make_unique<QLabel>(m_strings.text(QStringLiteral("SONGS")));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(StyleKit::barButtonItemTextFont());
    kit::setTextColor(*title, StyleKit::foregroundColor());
    m_sortButton = sort.release();
    m_newSongButton = add.release();
    m_title = title.release();
    row->addWidget(m_sortButton);
    row->addWidget(m_title, 1);
    row->addWidget(m_newSongButton);

    auto field = std::make_unique<QLineEdit>();
    field->setAccessibleName(m_strings.text(QStringLiteral("__SEARCH__")));
    field->setPlaceholderText(field->accessibleName());
    field->setFixedHeight(kSearchFieldHeight);
    kit::enableClearButtonWithFirstText(*field);
    // Only a click starts a search: the field must not take focus when the window opens.
    field->setFocusPolicy(Qt::ClickFocus);
    field->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    field->setFont(StyleKit::tablelViewTextFont());
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, kit::toQColor(StyleKit::foregroundColor()));
    palette.setColor(QPalette::Base, kit::toQColor(StyleKit::textFieldBackgroundColor()));
    palette.setColor(QPalette::PlaceholderText, kit::toQColor(StyleKit::foregroundDarkColor()));
    field->setPalette(palette);
    field->installEventFilter(this);
    QObject::connect(field.get(), &QLineEdit::textEdited, field.get(),
                     [this](const QString& text) { searchTextChanged(text); });
    QObject::connect(field.get(), &QLineEdit::textChanged, field.get(),
                     [this](const QString& text) {
                         // The clear button changes the text without an edit.
                         if (text.isEmpty() && m_source.isSearching()) {
                             searchTextChanged(text);
                         }
                     });
    m_searchField = field.release();

    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(bar.release());
    layout->addWidget(m_searchField);
}

void TitleListView::buildTable() {
    auto body = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(body.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto table = std::make_unique<SongTreeView>();
    table->setModel(m_model.get());
    table->setItemDelegate(m_delegate.get());
    table->setHeaderHidden(true);
    table->setRootIsDecorated(false);
    table->setIndentation(0);
    table->setItemsExpandable(false);
    table->setExpandsOnDoubleClick(false);
    table->setUniformRowHeights(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No scroll bar beside the rows: the titles get its width (the wheel, a trackpad,
    // the keys and the section index scroll the list).
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keyboard reaches the rows too: arrows move through them and Return opens
    // the current one, as a click does.
    table->setFocusPolicy(Qt::StrongFocus);
    paintBackground(*table, StyleKit::tableViewCellBackgroundColor());
    paintBackground(*table->viewport(), StyleKit::tableViewCellBackgroundColor());
    QObject::connect(table.get(), &QAbstractItemView::clicked, table.get(),
                     [this](const QModelIndex& index) {
                         if (const auto position = SongListModel::positionOf(index)) {
                             selectRow(*position);
                         }
                     });
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* open = new QShortcut(QKeySequence(key), table.get());
        open->setContext(Qt::WidgetShortcut);
        QObject::connect(open, &QShortcut::activated, table.get(), [this, view = table.get()] {
            if (const auto position = SongListModel::positionOf(view->currentIndex())) {
                selectRow(*position);
            }
        });
    }

    auto pinned = std::make_unique<kit::TableSectionHeaderView>(
        QRect(0, 0, 320, TitleListDelegate::kHeaderHeight), table->viewport());
    auto* opacity = new QGraphicsOpacityEffect(pinned.get());
    opacity->setOpacity(kPinnedHeaderOpacity);
    pinned->setGraphicsEffect(opacity);
    pinned->setAttribute(Qt::WA_TransparentForMouseEvents);
    pinned->hide();
    m_pinned = pinned.release();
    // Beside the rows, not inside them: a screen reader lists a list's cells only.
    auto hint =
        std::make_unique<QLabel>(m_strings.text(QStringLiteral("library.empty_hint")), body.get());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setContentsMargins(24, 0, 24, 0);
    kit::setTextColor(*hint, StyleKit::foregroundDarkerColor());
    hint->hide();
    m_emptyHint = hint.release();
    m_viewport = table->viewport();
    m_viewport->installEventFilter(this);
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, table.get(),
                     [this] { updatePinnedHeader(); });

    auto index = std::make_unique<SectionIndexBar>();
    QObject::connect(index.get(), &SectionIndexBar::entrySelected, this,
                     [this](int entry) { selectIndexEntry(entry); });
    m_table = table.release();
    m_index = index.release();
    row->addWidget(m_table, 1);
    row->addWidget(m_index);
    static_cast<QVBoxLayout*>(layout())->addWidget(body.release(), 1);
}

void TitleListView::placeEmptyHint() {
    if (m_emptyHint != nullptr && m_table != nullptr) {
        const QRect area = m_table->geometry();
        m_emptyHint->setGeometry(area.x(), area.y() + area.height() / 4, area.width(),
                                 m_emptyHint->heightForWidth(area.width()));
        m_emptyHint->raise();
    }
}

int TitleListView::rowCount() const {
    int rows = 0;
    for (int section = 0; section < m_source.numberOfSections(); ++section) {
        rows += m_source.numberOfRows(section);
    }
    return rows;
}

bool TitleListView::sectionIndexShown() const {
    // A list without index titles (the styles list) leaves the index's width to its rows.
    return !m_source.isSearching() && rowCount() >= kIndexMinimumRows &&
           !m_source.sectionIndexTitles().isEmpty();
}

void TitleListView::reload() {
    // The library may have changed under a search: its results are found again (a
    // trashed or renamed song must not stay as a row that opens it).
    if (m_source.isSearching() && !m_source.searchText().isEmpty()) {
        m_source.setSearchText(m_source.searchText());
    }
    refreshRows();
}

void TitleListView::refreshRows() {
    // The rows keep their items (and the view its measured heights) when the list's
    // shape stands: the library announces a change on every song opened.
    const bool reset = m_model->update();
    // Section by section: expandAll() keeps a persistent index for every row, and with
    // ten thousand songs taking them down again when the view goes took many seconds.
    for (int section = 0; section < m_model->rowCount(); ++section) {
        m_table->setExpanded(m_model->index(section, 0), true);
    }
    m_index->setTitles(sectionIndexShown() ? m_source.sectionIndexTitles() : QStringList());
    m_index->setVisible(sectionIndexShown());
    m_emptyHint->setVisible(rowCount() == 0 && !m_source.isSearching());
    placeEmptyHint();
    // A reset model has lost its selection: the shown song's row is marked again,
    // where the list stands; a kept one drops a mark no song stands for, as a reset would.
    const QModelIndex row = m_shown ? indexOf(m_source.rowOfSong(*m_shown)) : QModelIndex();
    if (row.isValid()) {
        makeCurrent(row);
    } else if (!reset) {
        m_table->selectionModel()->clear();
    }
    updatePinnedHeader();
}

void TitleListView::showSong(const model::Song& song, bool scroll) {
    m_shown = song;
    const QModelIndex row = indexOf(m_source.rowOfSong(song));
    if (!row.isValid()) {
        // No row stands for it: none is marked, and none is left for the Delete key.
        m_table->selectionModel()->clear();
        return;
    }
    if (scroll) {
        m_table->scrollTo(row, QAbstractItemView::PositionAtCenter);
    }
    makeCurrent(row);
    updatePinnedHeader();
}

void TitleListView::makeCurrent(const QModelIndex& row) {
    // Current as well as selected, so the Delete key and the arrows start from the
    // marked row; without the view's own scroll to it, which would move a list the
    // user has scrolled away.
    const bool autoScroll = m_table->hasAutoScroll();
    m_table->setAutoScroll(false);
    m_table->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    m_table->setAutoScroll(autoScroll);
}

void TitleListView::updatePinnedHeader() {
    if (m_table == nullptr || m_pinned == nullptr) {
        return;
    }
    const auto section = topSection();
    const QModelIndex header = section ? m_model->index(*section, 0) : QModelIndex();
    const QString letter = header.data().toString();
    // At the top already, its own header shows; an untitled section has none.
    if (letter.isEmpty() || m_table->visualRect(header).top() >= 0) {
        m_pinned->hide();
        return;
    }
    // The next section's header pushes the pinned one up as it arrives.
    int y = 0;
    const QModelIndex next = m_model->index(*section + 1, 0);
    if (next.isValid()) {
        y = std::min(0, m_table->visualRect(next).top() - TitleListDelegate::kHeaderHeight);
    }
    m_pinned->textLabel()->setText(letter);
    m_pinned->setGeometry(0, y, m_table->viewport()->width(), TitleListDelegate::kHeaderHeight);
    m_pinned->show();
    m_pinned->raise();
}

void TitleListView::selectIndexEntry(int entry) {
    if (entry <= 0) {
        m_table->verticalScrollBar()->setValue(0);
        return;
    }
    if (entry >= m_model->rowCount()) {
        return;
    }
    m_table->scrollTo(m_model->index(entry, 0), QAbstractItemView::PositionAtTop);
    updatePinnedHeader();
}

std::optional<int> TitleListView::topSection() const {
    const QModelIndex top = m_table->indexAt(QPoint(1, 0));
    if (!top.isValid()) {
        return std::nullopt;
    }
    const auto position = SongListModel::positionOf(top);
    return position ? position->section : top.row();
}

QModelIndex TitleListView::indexOf(std::optional<TablePosition> position) const {
    if (!position || position->section < 0 || position->section >= m_model->rowCount()) {
        return {};
    }
    const QModelIndex section = m_model->index(position->section, 0);
    if (position->row < 0 || position->row >= m_model->rowCount(section)) {
        return {};
    }
    return m_model->index(position->row, 0, section);
}

void TitleListView::markRow(std::optional<TablePosition> position) {
    const QModelIndex row = indexOf(position);
    if (!row.isValid()) {
        m_table->clearSelection();
        return;
    }
    m_table->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

void TitleListView::selectRow(TablePosition position) {
    m_source.forgetCurrentSongIndexPath();
    Q_EMIT rowSelected(position);
    if (!m_source.supports(ListOperation::SongForIndexPath)) {
        return;
    }
    const auto song = m_source.songForIndexPath(position);
    if (!song) {
        return;
    }
    // The row stays marked: its song is the one shown beside the list.
    m_shown = *song;
    markRow(position);
    // The song screen shows the song beside the list: a search keeps its results
    // but the field gives up the keyboard.
    if (m_source.isSearching() && !m_source.searchText().isEmpty()) {
        m_searchField->clearFocus();
    }
    Q_EMIT songOpened(model::Song(*song), &m_source);
}

void TitleListView::searchTextChanged(const QString& text) {
    // An empty field shows the whole list again; typing searches.
    if (text.isEmpty()) {
        m_source.setSearchText(text);
        m_source.endSearch();
        // Cleared without the field having the keyboard (its clear button, or from
        // code): no editing-ended comes, so the bar's buttons come back here.
        if (!m_searchField->hasFocus()) {
            setBarButtonsEnabled(true);
        }
    } else {
        m_source.beginSearch();
        m_source.setSearchText(text);
    }
    refreshRows();
}

void TitleListView::searchEditingEnded() {
    if (m_searchField->text().isEmpty()) {
        cancelSearch();
    }
}

void TitleListView::cancelSearch() {
    m_source.setSearchText(QString());
    m_source.endSearch();
    setBarButtonsEnabled(true);
    refreshRows();
}

void TitleListView::setBarButtonsEnabled(bool enabled) {
    m_sortButton->setEnabled(enabled);
    m_newSongButton->setEnabled(enabled);
}

bool TitleListView::eventFilter(QObject* watched, QEvent* event) {
    // Events arrive while the table is still being built (m_table not yet set).
    if (watched == m_viewport && event->type() == QEvent::Resize && m_table != nullptr) {
        updatePinnedHeader();
        placeEmptyHint();
    }
    if (watched == m_searchField) {
        if (event->type() == QEvent::FocusIn) {
            setBarButtonsEnabled(false);
        } else if (event->type() == QEvent::FocusOut) {
            searchEditingEnded();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleListView::showSortChoices() {
    QMenu menu(this);
    menu.setTitle(m_strings.text(QStringLiteral("SORT_BY")));
    platform::setMenuHeading(menu, menu.title());
    for (const SortChoice& choice : sortChoices()) {
        const int mode = choice.mode;
        menu.addAction(m_strings.text(choice.titleKey), &menu,
                       [this, mode] { Q_EMIT sortChosen(mode); });
    }
    platform::execInside(menu, this, m_sortButton->mapToGlobal(QPoint(0, m_sortButton->height())));
}

void TitleListView::scrollToRememberedRow() {
    const auto remembered = m_source.currentSongIndexPath();
    m_source.forgetCurrentSongIndexPath();
    if (!remembered || remembered->section < 0 || remembered->section >= m_model->rowCount()) {
        return;
    }
    const QModelIndex section = m_model->index(remembered->section, 0);
    if (remembered->row < 0 || remembered->row >= m_model->rowCount(section)) {
        return;
    }
    m_table->scrollTo(m_model->index(remembered->row, 0, section),
                      QAbstractItemView::PositionAtCenter);
}

void TitleListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
    scrollToRememberedRow();
}

}  // namespace ui::library
