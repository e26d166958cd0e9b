/*
 * Sorts an address requested by the forum browser into import, allow or refuse. decideNavigation()
 * tests the song-link schemes first, then drops whatever is not http or https, and only then looks
 * at the host. An address that no rule accepts falls through to Refuse at the end.
 */
#include "ui/forums/navigation_filter.h"

#include <QUrlQuery>

namespace ui::forums {
namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The search service's redirect page names where it leads in its query ("q" or "url").
bool redirectLeadsToForum(const QUrl& url, const ForumAddresses& addresses) {
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first != QLatin1String("q") && item.first != QLatin1String("url")) {
            continue;
        }
        if (isForumAddress(QUrl(item.second), addresses)) {
            return true;
        }
    }
    return false;
}

}  // namespace

NavigationDecision decideNavigation(const QUrl& url, const ForumAddresses& addresses) {
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(QLatin1String("zorvib://"), Qt::CaseInsensitive)) {
        return NavigationDecision::ImportSongLink;
    }
    if (text.startsWith(QLatin1String("zorvibook://"), Qt::CaseInsensitive)) {
        return NavigationDecision::ImportLegacySongLink;
    }
    // This must come before the host tests, which look at the host alone and would accept another
    // scheme on the forum's host.
    if (!isWebAddress(url)) {
        return NavigationDecision::Refuse;
    }
    if (hostIsInDomain(url.host(), addresses.forumDomain) ||
        hostIsInDomain(url.host(), addresses.productSiteDomain)) {
        return NavigationDecision::Allow;
    }
    if (hostIsInDomain(url.host(), addresses.webSearchDomain)) {
        const QString path = url.path();
        // The slash in the second test keeps a path such as "/csextra" out, while "/cse/home"
        // passes.
        if (path == QLatin1String("/cse") || path.startsWith(QLatin1String("/cse/"))) {
            return NavigationDecision::Allow;
        }
        if (path == QLatin1String("/url") && redirectLeadsToForum(url, addresses)) {
            return NavigationDecision::Allow;
        }
    }
    return NavigationDecision::Refuse;
}

}  // namespace ui::forums
