/*
 * Builds the addresses the song search uses and runs its store part over Qt Network.
 * StoreSearch::start() sends one request, parseStoreAnswer() turns the JSON reply into tracks, and
 * finished() hands these out before artwork is requested for the tracks that name an address.
 * Reply handlers compare the generation they were started under with m_generation, which start()
 * and the destructor raise, so replies to an earlier search are dropped. The network manager is
 * held by reference and must outlive the search.
 */
#include "ui/forums/store_search.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "foundation/defaults.h"
#include "model/text_helpers.h"

#ifndef ZORVI_STORE_AFFILIATE_TOKEN
#define ZORVI_STORE_AFFILIATE_TOKEN "zorvi1"
#endif

namespace ui::forums {
namespace {

// A stored value of blanks only counts as unset: it is trimmed to nothing and the built address
// stays.
QUrl overridden(const foundation::Defaults& defaults, const char* key, const QUrl& built) {
    const QString stored = defaults.stringForKey(QString::fromLatin1(key)).trimmed();
    return stored.isEmpty() ? built : QUrl(stored);
}

QString webTerm(const QString& searchText) {
    // The suffix goes on before the replacement so that its own blank becomes a plus too: "Don't
    // Stop" gives "Dont+Stop+song".
    QString term = searchText + QStringLiteral(" song");
    term.remove(QLatin1Char('\''));
    term.replace(QLatin1Char(' '), QLatin1Char('+'));
    return term;
}

// A reply whose body stops being read past `limit` bytes: it is aborted, not read whole.
void capAnswer(QNetworkReply* reply, qint64 limit) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit](qint64 received, qint64 total) {
                         // The total is -1 while the size is unknown, so the bytes received are
                         // checked as well; an announced size over the limit ends the transfer at
                         // the first progress report.
                         if (received > limit || total > limit) {
                             // Set before abort(), which can emit finished() before it returns:
                             // the finished handlers read this mark.
                             reply->setProperty("zorviTooBig", true);
                             reply->abort();
                         }
                     });
}

QNetworkRequest request(const QUrl& url, int timeoutMs) {
    QNetworkRequest request(url);
    // This limits the time without any bytes moving, not the whole duration, so a slow reply that
    // keeps arriving is not cut off.
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    return request;
}

}  // namespace

SongSearchAddresses SongSearchAddresses::built() {
    SongSearchAddresses addresses;
    // Each search address ends in an open query parameter, because the term is simply appended to
    // it.
    addresses.storeSearch = QUrl(
        QStringLiteral("https://itunes.apple.com/search?entity=song&attribute=songTerm&term="));
    addresses.affiliateToken = QStringLiteral(ZORVI_STORE_AFFILIATE_TOKEN);
    addresses.videoSearch = QUrl(QStringLiteral("https://www.youtube.com/results?search_query="));
    addresses.webSearch = QUrl(QStringLiteral("https://www.google.com/search?q="));
    return addresses;
}

SongSearchAddresses SongSearchAddresses::fromDefaults(const foundation::Defaults& defaults) {
    // The affiliate token has no defaults key and stays the build's.
    SongSearchAddresses addresses = built();
    addresses.storeSearch = overridden(defaults, kStoreSearchAddressKey, addresses.storeSearch);
    addresses.videoSearch = overridden(defaults, kVideoSearchAddressKey, addresses.videoSearch);
    addresses.webSearch = overridden(defaults, kWebSearchAddressKey, addresses.webSearch);
    return addresses;
}

std::optional<QList<StoreTrack>> parseStoreAnswer(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    // From here on the answer counts as valid: an object without "results" gives an empty list, so
    // the search finishes with no tracks instead of failing.
    QList<StoreTrack> tracks;
    for (const QJsonValue& value : document.object().value(QLatin1String("results")).toArray()) {
        if (tracks.size() == kMaxStoreTracks) {
            break;
        }
        // A missing field, or a record that is no object, leaves empty strings; the track still
        // takes its place in the list.
        const QJsonObject record = value.toObject();
        StoreTrack track;
        track.trackName = record.value(QLatin1String("trackName")).toString();
        track.artistName = record.value(QLatin1String("artistName")).toString();
        track.collectionName = record.value(QLatin1String("collectionName")).toString();
        track.artworkUrl100 = QUrl(record.value(QLatin1String("artworkUrl100")).toString());
        track.trackViewUrl = record.value(QLatin1String("trackViewUrl")).toString();
        tracks.append(track);
    }
    return tracks;
}

QUrl videoSearchAddress(const SongSearchAddresses& addresses, const QString& searchText) {
    return QUrl(addresses.videoSearch.toString() + webTerm(searchText));
}

QUrl webSearchAddress(const SongSearchAddresses& addresses, const QString& searchText) {
    return QUrl(addresses.webSearch.toString() + model::escapedStringForURL(webTerm(searchText)));
}

QUrl storePageAddress(const SongSearchAddresses& addresses, const StoreTrack& track) {
    return QUrl(track.trackViewUrl + QStringLiteral("&at=") + addresses.affiliateToken +
                QStringLiteral("&ct=ZorviProIOS"));
}

StoreSearch::StoreSearch(QNetworkAccessManager& network, SongSearchAddresses addresses,
                         QObject* parent)
    : QObject(parent), m_network(network), m_addresses(std::move(addresses)) {}

StoreSearch::~StoreSearch() {
    // An answer that the abort below finishes is no longer anyone's.
    ++m_generation;
    blockSignals(true);
    if (m_reply) {
        m_reply->abort();
    }
}

void StoreSearch::start(const QString& searchText) {
    // Raised before the abort below, so that the old reply's handler finds its number outdated,
    // deletes its reply and emits nothing.
    const quint64 generation = ++m_generation;
    if (m_reply) {
        m_reply->abort();
    }
    const QUrl url(m_addresses.storeSearch.toString(QUrl::FullyEncoded) +
                   model::escapedStringForURL(searchText));
    QNetworkReply* reply = m_network.get(request(url, m_timeoutMs));
    m_reply = reply;
    capAnswer(reply, kMaxStoreAnswerBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, generation] {
        reply->deleteLater();
        if (generation != m_generation) {
            return;
        }
        const bool ok =
            reply->error() == QNetworkReply::NoError && !reply->property("zorviTooBig").toBool();
        const std::optional<QList<StoreTrack>> tracks =
            ok ? parseStoreAnswer(reply->readAll()) : std::nullopt;
        if (!tracks) {
            Q_EMIT failed();
            return;
        }
        Q_EMIT finished(*tracks);
        // Artwork comes after finished() so that listeners have already been given the list the
        // index points into.
        for (int i = 0; i < tracks->size(); ++i) {
            if (tracks->at(i).artworkUrl100.isValid() && !tracks->at(i).artworkUrl100.isEmpty()) {
                loadArtwork(i, tracks->at(i).artworkUrl100);
            }
        }
    });
}

void StoreSearch::loadArtwork(int index, const QUrl& url) {
    // The address comes from the store's answer, and the network manager also serves schemes such
    // as file, so only web addresses are fetched.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return;
    }
    QNetworkReply* reply = m_network.get(request(url, m_timeoutMs));
    capAnswer(reply, kMaxArtworkBytes);
    // Taken over, not raised: artwork belongs to the running search and is dropped once another
    // one starts.
    const quint64 generation = m_generation;
    connect(reply, &QNetworkReply::finished, this, [this, reply, index, generation] {
        reply->deleteLater();
        if (generation != m_generation || reply->error() != QNetworkReply::NoError ||
            reply->property("zorviTooBig").toBool()) {
            return;
        }
        QImage image;
        if (image.loadFromData(reply->readAll())) {
            Q_EMIT artworkLoaded(index, image);
        }
    });
}

}  // namespace ui::forums
