/*
 * Shows the song styles as a one-column list with a mark on the edited song's style, and one last
 * row that opens the custom style screen. The rows are rebuilt from the song book and the edited
 * song at construction, at each appearance and shortly after a choice. Choosing a style writes it
 * into the edited song, drops the stored player style for that title and playlist, then leaves the
 * screen after a delay. The code relies on the custom row being last: the click handler, the
 * search for the checked row and the range check all count on it.
 */
#include "ui/editor/style_selector_tvc.h"

#include "foundation/localization.h"
#include "library/library_keys.h"
#include "library/song_book.h"
#include "ui/editor/custom_style_vc.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"

#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace ui::editor {
namespace {

using kit::StyleKitIOS;

// Both delays start at the choice, so the new mark appears at 300 ms and stays in view for about
// 300 ms before the screen leaves at 600 ms.
constexpr int kReloadMs = 300;
constexpr int kPopMs = 600;

using kit::text;

}  // namespace

void forgetPlayerStyle(::library::SongBook& book, const QString& title,
                       const std::optional<QString>& playlist) {
    // Passing no value clears the setting; a song opened without a playlist uses an empty playlist
    // name.
    book.setPlayerSetting(QString(::library::keys::kPlayerStyle), std::nullopt, title,
                          playlist.value_or(QString()));
}

StyleSelectorTVC::StyleSelectorTVC(model::Song& editedSong, std::optional<QString> playlist,
                                   ::library::SongBook& book, platform::Scheduler& scheduler,
                                   QWidget* parent)
    : Screen(parent),
      m_editedSong(editedSong),
      m_playlist(std::move(playlist)),
      m_book(book),
      m_scheduler(scheduler) {
    setObjectName(QStringLiteral("styleSelector"));
    setTitle(text("STYLES"));
    setAccessibleName(text("STYLES"));
    m_table = new QListView(this);
    m_table->setAccessibleName(text("STYLES"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setItemDelegate(new kit::TableViewCellDelegate(kit::CellStyle::Default, m_table));
    QPalette colors = m_table->palette();
    colors.setColor(QPalette::Base, kit::toQColor(StyleKitIOS::backgroundDarkColor()));
    m_table->setPalette(colors);
    m_model = new QStandardItemModel(m_table);
    m_table->setModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    connect(m_table, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_table->clearSelection();
        // With three styles the model has four rows: 0 to 2 choose a style, 3 opens the custom
        // screen.
        if (index.row() == m_model->rowCount() - 1) {
            openCustom();
        } else {
            chooseStyle(index.row());
        }
    });
    // Rebuilding here picks up a style changed while another screen was on top, and must come
    // before the scroll, which looks the row up in the model.
    connect(this, &Screen::willAppear, this, [this] {
        reload();
        if (const int row = checkedRow(); row >= 0) {
            m_table->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
        }
    });
    reload();
}

void StyleSelectorTVC::reload() {
    m_model->clear();
    const QStringList styles = m_book.songStyles();
    for (const QString& style : styles) {
        auto* item = new QStandardItem(style);
        const bool checked = style == m_editedSong.style;
        item->setData(
            static_cast<int>(checked ? kit::CellAccessory::CheckMark : kit::CellAccessory::None),
            kit::cell_role::kAccessory);
        item->setData(
            kit::toQColor(checked ? StyleKitIOS::mainTintColor() : StyleKitIOS::foregroundColor()),
            Qt::ForegroundRole);
        if (checked) {
            // The mark goes only into the accessible text; the item's own text must stay the bare
            // style name, because it is read back as the song's style.
            item->setData(QStringLiteral("✓ ") + style, Qt::AccessibleTextRole);
        }
        m_model->appendRow(item);
    }
    auto* custom = new QStandardItem(text("CUSTOM"));
    custom->setData(static_cast<int>(kit::CellAccessory::DisclosureIndicator),
                    kit::cell_role::kAccessory);
    m_model->appendRow(custom);
}

// Gives -1 when the song's style is not among the listed ones, as a custom style may be; the last
// row is never compared.
int StyleSelectorTVC::checkedRow() const {
    for (int row = 0; row + 1 < m_model->rowCount(); ++row) {
        if (m_model->item(row)->text() == m_editedSong.style) {
            return row;
        }
    }
    return -1;
}

void StyleSelectorTVC::chooseStyle(int row) {
    // The choice forgets the song's stored player style: on a library that can only be
    // read it is refused (one alert), and nothing is shown chosen.
    if (row < 0 || row + 1 >= m_model->rowCount() || !m_book.canStoreChange()) {
        return;
    }
    m_editedSong.style = m_model->item(row)->text();
    forgetPlayerStyle(m_book, m_editedSong.title, m_playlist);
    m_scheduler.afterMs(kReloadMs, this, [this] { reload(); });
    m_scheduler.afterMs(kPopMs, this, [this] {
        if (navigationController() != nullptr) {
            // Another screen may have been pushed during the delay, so the stack is first brought
            // back to this one; the pop then removes this screen itself.
            navigationController()->popTo(this);
            navigationController()->pop();
        }
    });
}

void StyleSelectorTVC::openCustom() {
    if (navigationController() != nullptr) {
        navigationController()->push(new CustomStyleVC(m_editedSong, m_playlist, m_book));
    }
}

}  // namespace ui::editor
