#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace foundation {
class Defaults;
}

namespace ui::forums {

// Where the song search looks: build settings, each overridable by a defaults key.
struct SongSearchAddresses {
    QUrl storeSearch;        // the store's JSON search; the escaped term is appended
    QString affiliateToken;  // "at" on the store's track links
    QUrl videoSearch;        // the video site's search; the term is appended
    QUrl webSearch;          // the web search; the escaped term is appended

    static SongSearchAddresses built();
    static SongSearchAddresses fromDefaults(const foundation::Defaults& defaults);
};
inline constexpr auto kStoreSearchAddressKey = "STORE_SEARCH_ADDRESS";
inline constexpr auto kVideoSearchAddressKey = "VIDEO_SEARCH_ADDRESS";
inline constexpr auto kWebSearchAddressKey = "WEB_SEARCH_ADDRESS";

// One track of the store's answer.
struct StoreTrack {
    QString trackName;
    QString artistName;
    QString collectionName;
    QUrl artworkUrl100;
    QString trackViewUrl;
    QImage image;  // the artwork once loaded
};

// The most tracks listed, and the limits of what the store may send.
inline constexpr int kMaxStoreTracks = 300;
inline constexpr qint64 kMaxStoreAnswerBytes = 4LL * 1024 * 1024;
inline constexpr qint64 kMaxArtworkBytes = 512LL * 1024;
inline constexpr int kStoreTimeoutMs = 15000;

// The tracks of a store answer: the records under "results", in order, at most
// kMaxStoreTracks; nothing when the answer is no JSON object.
std::optional<QList<StoreTrack>> parseStoreAnswer(const QByteArray& json);

// The video-site and web-search addresses for a search text (apostrophes out, blanks
// as "+", and for the web search escaped once more).
QUrl videoSearchAddress(const SongSearchAddresses& addresses, const QString& searchText);
QUrl webSearchAddress(const SongSearchAddresses& addresses, const QString& searchText);
// A track's store page with the affiliate token.
QUrl storePageAddress(const SongSearchAddresses& addresses, const StoreTrack& track);

// One search of the store: the request over Qt Network, with a time-out and a cap on the
// answer's size, then each track's artwork.
class StoreSearch : public QObject {
    Q_OBJECT

public:
    StoreSearch(QNetworkAccessManager& network, SongSearchAddresses addresses,
                QObject* parent = nullptr);
    ~StoreSearch() override;

    void start(const QString& searchText);
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool isRunning() const { return !m_reply.isNull(); }

Q_SIGNALS:
    // The store answered (the list may be empty).
    void finished(const QList<ui::forums::StoreTrack>& tracks);
    // The request failed, timed out, or the answer was too big or unreadable.
    void failed();
    // The artwork of track `index` arrived.
    void artworkLoaded(int index, const QImage& image);

private:
    void loadArtwork(int index, const QUrl& url);

    QNetworkAccessManager& m_network;
    SongSearchAddresses m_addresses;
    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs = kStoreTimeoutMs;
    quint64 m_generation = 0;
};

}  // namespace ui::forums
