/*
 * Shows a song search in three sections: recordings from the music folder, tracks from the store,
 * and links to video and web searches. Results, flags and messages are kept in members, and
 * reload() rebuilds all rows from them, so a change shows only after a reload(). The store search
 * starts in the constructor, while the music section says it is loading until
 * configureMediaPlayerWithTitle() is called. Taps go through tapRow(), which opens a link, retries
 * the store or plays a preview. The preview is stopped when the screen is hidden or destroyed.
 */
#include "ui/forums/song_search_view_controller.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "model/text_helpers.h"
#include "ui/forums/external_links.h"
#include "ui/kit/localized_text.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/scheduler.h"

namespace ui::forums {
namespace {

using ui::kit::StyleKit;

using kit::text;

constexpr int kRowHeight = 64;
// The delay before the rows are redrawn after a tap on a recording, and also the interval at which
// a started preview is checked.
constexpr double kIconsFollowSeconds = 0.4;
// The store section's Retry row after a failure.
constexpr int kRetryRole = Qt::UserRole + 0x6100;

QImage placeholderArtwork() {
    QImage image(kRowHeight, kRowHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(ui::kit::toQColor(StyleKit::tableViewCellBackgroundColor()));
    return image;
}

QStandardItem* row(const QString& title, const QString& detail = {}) {
    auto* item = new QStandardItem(title);
    item->setEditable(false);
    item->setData(detail, ui::kit::cell_role::kDetailText);
    // A screen reader reads one line: a two-line detail (artist, album) is joined.
    const QString spoken = QString(detail).replace(u'\n', QStringLiteral(", "));
    // Title "Song" with detail "Artist\nAlbum" is spoken as "Song, Artist, Album". A row without
    // detail gets the title alone, with no trailing comma.
    item->setData(detail.isEmpty() ? title : title + QStringLiteral(", ") + spoken,
                  Qt::AccessibleTextRole);
    item->setSizeHint(QSize(0, kRowHeight));
    return item;
}

}  // namespace

SongSearchViewController::SongSearchViewController(QString searchString,
                                                   SongSearchServices services, QWidget* parent)
    : Screen(parent), m_searchString(std::move(searchString)), m_services(std::move(services)) {
    setTitle(text("__FIND__"));
    setAccessibleName(text("__FIND__"));
    m_model = new QStandardItemModel(this);
    m_table = new QTreeView(this);
    m_table->setModel(m_model);
    m_table->setHeaderHidden(true);
    m_table->setRootIsDecorated(false);
    m_table->setItemsExpandable(false);
    m_table->setIndentation(0);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setIconSize(QSize(kRowHeight - 8, kRowHeight - 8));
    m_table->setItemDelegate(
        new ui::kit::TableViewCellDelegate(ui::kit::CellStyle::Subtitle, m_table));
    m_table->setAccessibleName(text("__FIND__"));
    QPalette colors = m_table->palette();
    colors.setColor(QPalette::Base, ui::kit::toQColor(StyleKit::backgroundDarkColor()));
    m_table->setPalette(colors);
    // The Section values serve as row numbers of these headers, both in sectionItem() and in the
    // click handler, so the headers must be appended in the order of the enum.
    for (const char* header : {"MUSIC_LIBRARY", "", ""}) {
        auto* section = new QStandardItem(text(header));
        section->setEditable(false);
        section->setSelectable(false);
        m_model->appendRow(section);
    }
    m_model->item(Store)->setText(QStringLiteral("iTunes Store"));
    connect(m_table, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        // Section headers have no parent index, so a click on one is ignored.
        if (index.parent().isValid()) {
            tapRow(static_cast<Section>(index.parent().row()), index.row());
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // Without a network object m_store stays null, and searchStore() then shows the "cannot
    // connect" message.
    if (m_services.network) {
        m_store = std::make_unique<StoreSearch>(*m_services.network, m_services.addresses);
        connect(m_store.get(), &StoreSearch::finished, this,
                &SongSearchViewController::onStoreFinished);
        connect(m_store.get(), &StoreSearch::failed, this,
                &SongSearchViewController::onStoreFailed);
        connect(m_store.get(), &StoreSearch::artworkLoaded, this,
                [this](int index, const QImage& image) {
                    // Artwork can arrive after the track list was cleared or replaced by a shorter
                    // one, so an index past its end is dropped.
                    if (index < m_tracks.size()) {
                        m_tracks[index].image = image;
                        reload();
                    }
                });
    }
    connect(this, &Screen::willDisappear, this, &SongSearchViewController::stopMediaPlayback);
    reload();
    searchStore();
}

// The store search goes first, so none of its signals can reach this object while it is being
// taken apart.
SongSearchViewController::~SongSearchViewController() {
    m_store.reset();
    stopMediaPlayback();
}

ui::platform::Scheduler& SongSearchViewController::scheduler() const {
    return m_services.scheduler ? *m_services.scheduler : ui::platform::Scheduler::shared();
}

void SongSearchViewController::hideEvent(QHideEvent* event) {
    // Closing the screen ends its preview.
    stopMediaPlayback();
    Screen::hideEvent(event);
}

// The folder is checked for any recording first, so that an empty folder and a search without
// matches get different messages. The search runs to its end before this returns, reading the tags
// of the files it visits.
void SongSearchViewController::configureMediaPlayerWithTitle(const QString& title) {
    m_musicFolderEmpty = musicFolderIsEmpty(m_services.musicFolder);
    m_music =
        m_musicFolderEmpty ? QList<MusicFile>{} : searchMusicFolder(m_services.musicFolder, title);
    m_musicSearched = true;
    reload();
}

// Starts the store search, at first and again from the Retry row. The flags and old tracks are
// cleared before start(), so an answer given during that call would not be overwritten. When the
// store can't be reached the search counts as done with a message, and m_storeFailed stays false,
// so no Retry row appears. Without a `reachable` function the network is taken to be there.
void SongSearchViewController::searchStore() {
    m_storeSearched = false;
    m_storeFailed = false;
    m_tracks.clear();
    if (!m_store || (m_services.reachable && !m_services.reachable())) {
        m_errorMessage = text("CANNOT_CONNECT_TO_THE_STORE");
        m_storeSearched = true;
    } else {
        m_store->start(m_searchString);
    }
    reload();
}

// An empty answer is a result and not a failure: it shows "no results" without a Retry row.
void SongSearchViewController::onStoreFinished(const QList<StoreTrack>& tracks) {
    m_tracks = tracks;
    m_errorMessage = tracks.isEmpty() ? text("NO_RESULTS") : QString();
    m_storeSearched = true;
    reload();
}

void SongSearchViewController::onStoreFailed() {
    m_tracks.clear();
    m_errorMessage = text("search.store_failed");
    m_storeSearched = true;
    m_storeFailed = true;
    reload();
}

// Does nothing unless a preview is playing, so the several places that call it on hiding, leaving
// and destruction can overlap.
void SongSearchViewController::stopMediaPlayback() {
    if (m_services.preview && m_services.preview->isPlaying()) {
        m_services.preview->stop();
    }
}

QStandardItem* SongSearchViewController::sectionItem(Section section) const {
    return m_model->item(section);
}

// Rebuilds the rows of all three sections. Old items are deleted, so a row's QStandardItem pointer
// must not be kept across this call, while the headers stay the same objects.
void SongSearchViewController::reload() {
    const auto fill = [this](Section section, QList<QStandardItem*> rows) {
        QStandardItem* header = sectionItem(section);
        header->removeRows(0, header->rowCount());
        for (QStandardItem* item : rows) {
            // The header takes ownership of the item.
            header->appendRow(item);
        }
    };
    QList<QStandardItem*> music;
    if (!m_musicSearched) {
        music.append(row(text("forums.loading")));
    } else if (m_music.isEmpty()) {
        music.append(
            row(m_musicFolderEmpty ? text("search.music_folder_empty") : text("NO_RESULTS")));
    } else {
        for (int i = 0; i < m_music.size(); ++i) {
            const MusicFile& file = m_music[i];
            // A file of the music folder may lack either tag: no dash stands alone.
            const QStringList tags = QStringList{file.artist, file.album}.filter(
                QRegularExpression(QStringLiteral("\\S")));
            QStandardItem* item = row(file.title, tags.join(QStringLiteral(" - ")));
            item->setData(
                i == m_playingRow ? StyleKit::imageOfStopIcon() : StyleKit::imageOfPlayIcon(),
                Qt::DecorationRole);
            music.append(item);
        }
    }
    fill(MusicFolder, music);

    QList<QStandardItem*> store;
    if (!m_storeSearched) {
        store.append(row(text("forums.loading")));
    } else if (m_tracks.isEmpty()) {
        store.append(row(m_errorMessage));
        // A failure leaves two rows, the message at 0 and Retry at 1. The role on the second is
        // how tapRow() recognises it.
        if (m_storeFailed) {
            QStandardItem* retry = row(text("RETRY"));
            retry->setData(true, kRetryRole);
            store.append(retry);
        }
    } else {
        for (const StoreTrack& track : m_tracks) {
            QStandardItem* item =
                row(model::stringOfMaxLength(track.trackName, 40),
                    model::stringOfMaxLength(track.artistName, 36) + QStringLiteral("\n") +
                        model::stringOfMaxLength(track.collectionName, 40));
            item->setData(track.image.isNull() ? placeholderArtwork() : track.image,
                          Qt::DecorationRole);
            // Marks real artwork as opposed to the placeholder, since both fill the decoration
            // role. rowHasImage() reads this flag.
            item->setData(!track.image.isNull(), Qt::UserRole);
            store.append(item);
        }
    }
    fill(Store, store);

    QStandardItem* video = row(QStringLiteral("YouTube"));
    video->setData(StyleKit::imageOfYouTubeIcon(), Qt::DecorationRole);
    QStandardItem* web = row(text("WEB"));
    web->setData(StyleKit::imageOfSafariIcon(), Qt::DecorationRole);
    for (QStandardItem* item : {video, web}) {
        item->setData(static_cast<int>(ui::kit::CellAccessory::DisclosureIndicator),
                      ui::kit::cell_role::kAccessory);
    }
    fill(Web, {video, web});
    // The user can't expand sections in this table, so the rows would stay hidden without this.
    m_table->expandAll();
}

void SongSearchViewController::watchPreviewStart(int row) {
    // A device slower than play()'s wait answers later: a refusal then is said too, as a
    // play icon that does nothing must say why.
    scheduler().after(kIconsFollowSeconds, this, [this, row] {
        // In the meantime the user may have stopped this preview, started another or searched
        // again, and then this check has nothing more to watch.
        if (row != m_playingRow || !m_services.preview || row >= m_music.size()) {
            return;
        }
        // play() may have reported success before the device refused. The icon goes back to play
        // before the message is shown.
        if (const std::optional<foundation::Error> failed = m_services.preview->startFailure()) {
            m_playingRow = -1;
            reload();
            ui::platform::showMessage(this, m_music[row].title, foundation::tr(failed->key));
        } else if (m_services.preview->isPlaying()) {
            // Checks again after another 0.4 seconds for as long as the preview plays. The chain
            // ends by itself once it has stopped.
            watchPreviewStart(row);
        }
    });
}

void SongSearchViewController::reloadLater() {
    scheduler().after(kIconsFollowSeconds, this, [this] { reload(); });
}

// Counts the rows shown, including "loading", message and Retry rows, so it can be 1 when there
// are no results.
int SongSearchViewController::rowCount(Section section) const {
    return sectionItem(section)->rowCount();
}

// child() gives null for a row that is not there, and this and the two accessors below then answer
// with an empty text or false.
QString SongSearchViewController::rowText(Section section, int r) const {
    const QStandardItem* item = sectionItem(section)->child(r);
    return item ? item->text() : QString();
}

QString SongSearchViewController::rowDetail(Section section, int r) const {
    const QStandardItem* item = sectionItem(section)->child(r);
    return item ? item->data(ui::kit::cell_role::kDetailText).toString() : QString();
}

bool SongSearchViewController::rowHasImage(Section section, int r) const {
    const QStandardItem* item = sectionItem(section)->child(r);
    return item && item->data(Qt::UserRole).toBool();
}

// The web section has nothing to wait for, so it is never searching.
bool SongSearchViewController::isSearching(Section section) const {
    return section == MusicFolder ? !m_musicSearched : section == Store && !m_storeSearched;
}

void SongSearchViewController::tapRow(Section section, int r) {
    // This checks against the rows shown, which may be message rows, so the store and music cases
    // also check `r` against their own lists.
    if (r < 0 || r >= rowCount(section)) {
        return;
    }
    switch (section) {
        // Row 0 is the video search and row 1 the web search, in the order reload() adds them.
        case Web:
            if (m_services.links) {
                (void)m_services.links->open(
                    r == 0 ? videoSearchAddress(m_services.addresses, m_searchString)
                           : webSearchAddress(m_services.addresses, m_searchString));
            }
            return;
        case Store:
            // After a failure m_tracks is empty, so a tap on the message row matches neither
            // branch and does nothing.
            if (m_storeFailed && sectionItem(Store)->child(r)->data(kRetryRole).toBool()) {
                searchStore();
            } else if (r < m_tracks.size() && m_services.links) {
                (void)m_services.links->open(storePageAddress(m_services.addresses, m_tracks[r]));
            }
            return;
        case MusicFolder:
            if (m_music.isEmpty() || r >= m_music.size() || !m_services.preview) {
                return;
            }
            // A tap on the playing row stops it. A tap on another row stops the current preview
            // before the new one starts, so at most one plays.
            if (r == m_playingRow) {
                stopMediaPlayback();
                m_playingRow = -1;
            } else {
                m_playingRow = r;
                stopMediaPlayback();
                const foundation::Status played = m_services.preview->play(m_music[r].path);
                if (!played.ok()) {
                    // A play icon that does nothing must say why.
                    m_playingRow = -1;
                    ui::platform::showMessage(this, m_music[r].title,
                                              foundation::tr(played.error().key));
                } else {
                    watchPreviewStart(r);
                }
            }
            // m_playingRow has changed at once, but the play and stop icons follow 0.4 seconds
            // later, when the rows are rebuilt.
            reloadLater();
            return;
    }
}

}  // namespace ui::forums
