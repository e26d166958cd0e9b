#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "foundation/result.h"
#include "ui/forums/music_folder_search.h"
#include "ui/forums/store_search.h"
#include "ui/platform/screen.h"

class QNetworkAccessManager;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace ui::platform {
class Scheduler;
}

namespace ui::forums {

class ExternalLinks;

// Plays a recording of the music folder as a preview; tests give their own.
class PreviewPlayer {
public:
    virtual ~PreviewPlayer() = default;
    // Why the file cannot be played, when it cannot (an error whose key is a text of the
    // localisation: "audio.error.no_output_device").
    virtual foundation::Status play(const QString& path) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Why the file play() took does not play after all (a device that answered late, or
    // not at all); none while it plays or waits for its device.
    virtual std::optional<foundation::Error> startFailure() const { return std::nullopt; }
};

struct SongSearchServices {
    SongSearchAddresses addresses;
    QNetworkAccessManager* network = nullptr;
    ExternalLinks* links = nullptr;
    PreviewPlayer* preview = nullptr;              // null: no previews
    ui::platform::Scheduler* scheduler = nullptr;  // null: the shared one
    QString musicFolder;                           // searched by file name and tags
    std::function<bool()> reachable;               // null counts as always
};

// The find-this-song screen: recordings of the music folder (played as a preview),
// songs of the public store (their store page in the browser), and a video-site and a
// web search.
class SongSearchViewController : public ui::platform::Screen {
    Q_OBJECT

public:
    enum Section { MusicFolder = 0, Store = 1, Web = 2 };
    // The row shown while a section searches.
    static constexpr int kSearchingRow = -1;

    SongSearchViewController(QString searchString, SongSearchServices services,
                             QWidget* parent = nullptr);
    ~SongSearchViewController() override;

    const QString& searchString() const { return m_searchString; }

    // The search of the music folder for titles containing `title`.
    void configureMediaPlayerWithTitle(const QString& title);
    // Asks the store (again, after a failure).
    void searchStore();
    // Stops the preview that plays.
    void stopMediaPlayback();

    // What the table shows, for the tests and the accessibility names.
    int rowCount(Section section) const;
    QString rowText(Section section, int row) const;
    QString rowDetail(Section section, int row) const;
    bool rowHasImage(Section section, int row) const;
    bool isSearching(Section section) const;
    int playingRow() const { return m_playingRow; }
    // Taps a row, as a click does.
    void tapRow(Section section, int row);
    QTreeView* table() const { return m_table; }

Q_SIGNALS:
    void done();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void reload();
    void reloadLater();
    // Looks again at a preview that started to play from `row` until it plays, ends or
    // turns out not to play (then said).
    void watchPreviewStart(int row);
    QStandardItem* sectionItem(Section section) const;
    void onStoreFinished(const QList<StoreTrack>& tracks);
    void onStoreFailed();
    ui::platform::Scheduler& scheduler() const;

    QString m_searchString;
    SongSearchServices m_services;
    std::unique_ptr<StoreSearch> m_store;
    QStandardItemModel* m_model = nullptr;
    QTreeView* m_table = nullptr;

    bool m_musicSearched = false;
    bool m_musicFolderEmpty = false;
    QList<MusicFile> m_music;
    int m_playingRow = -1;

    bool m_storeSearched = false;
    bool m_storeFailed = false;
    QString m_errorMessage;
    QList<StoreTrack> m_tracks;
};

}  // namespace ui::forums
