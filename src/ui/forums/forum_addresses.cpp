/*
 * Builds the addresses of the forum and its neighbours, and answers questions about hosts and
 * shared pages from them. built() takes the compiled domains, and fromDefaults() starts from that
 * result and replaces single values with stored texts. The host check underlies isForumAddress,
 * which in turn decides whether shareAddressFor changes an address.
 */
#include "ui/forums/forum_addresses.h"

#include <QUrlQuery>

#include "foundation/defaults.h"

#ifndef ZORVI_FORUM_DOMAIN
// Used when the build defines no domain of its own. The value has to be a string literal, since
// QStringLiteral takes nothing else.
#define ZORVI_FORUM_DOMAIN "zorvipro.invalid"
#endif
#ifndef ZORVI_PRODUCT_SITE_DOMAIN
#define ZORVI_PRODUCT_SITE_DOMAIN "bravonix.invalid"
#endif
#ifndef ZORVI_WEB_SEARCH_DOMAIN
#define ZORVI_WEB_SEARCH_DOMAIN "www.google.com"
#endif

namespace ui::forums {
namespace {

constexpr auto kStyleQueryItem = "styleid";
// The same number is written out in the home address in built(), so the two have to change
// together.
constexpr auto kPhoneStyle = "13";

QString overridden(const foundation::Defaults& defaults, const char* key, const QString& built) {
    // A stored text of spaces alone counts as no override.
    const QString stored = defaults.stringForKey(QString::fromLatin1(key)).trimmed();
    return stored.isEmpty() ? built : stored;
}

}  // namespace

ForumAddresses ForumAddresses::built() {
    const QString forum = QStringLiteral(ZORVI_FORUM_DOMAIN);
    ForumAddresses addresses;
    addresses.forumDomain = forum;
    addresses.productSiteDomain = QStringLiteral(ZORVI_PRODUCT_SITE_DOMAIN);
    addresses.webSearchDomain = QStringLiteral(ZORVI_WEB_SEARCH_DOMAIN);
    addresses.home =
        QUrl(QStringLiteral("https://") + forum + QStringLiteral("/forums/forum.php?styleid=13"));
    // The login pages carry the password: they are only ever reached over https.
    addresses.login =
        QUrl(QStringLiteral("https://www.") + forum + QStringLiteral("/forums/login.php?do=login"));
    addresses.mobileLogin = QUrl(QStringLiteral("https://www.") + forum +
                                 QStringLiteral("/forums/mobile.php?do=login"));
    return addresses;
}

// Each key stands by itself. The three addresses are built from the compiled domain before
// forumDomain is replaced, so a new forum domain does not move them; their own keys do.
ForumAddresses ForumAddresses::fromDefaults(const foundation::Defaults& defaults) {
    ForumAddresses addresses = built();
    addresses.home = QUrl(overridden(defaults, kForumHomeAddressKey, addresses.home.toString()));
    addresses.login = QUrl(overridden(defaults, kForumLoginAddressKey, addresses.login.toString()));
    addresses.mobileLogin =
        QUrl(overridden(defaults, kForumMobileLoginAddressKey, addresses.mobileLogin.toString()));
    addresses.forumDomain = overridden(defaults, kForumDomainKey, addresses.forumDomain);
    addresses.productSiteDomain =
        overridden(defaults, kProductSiteDomainKey, addresses.productSiteDomain);
    addresses.webSearchDomain =
        overridden(defaults, kWebSearchDomainKey, addresses.webSearchDomain);
    return addresses;
}

bool hostIsInDomain(const QString& host, const QString& domain) {
    const QString h = host.toLower();
    QString d = domain.toLower();
    // A domain written with a leading dot means the same as one without: ".example.org" becomes
    // "example.org".
    if (d.startsWith(QLatin1Char('.'))) {
        d.remove(0, 1);
    }
    if (d.isEmpty() || h.isEmpty()) {
        return false;
    }
    return h == d || h.endsWith(QLatin1Char('.') + d);
}

bool isForumAddress(const QUrl& url, const ForumAddresses& addresses) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           hostIsInDomain(url.host(), addresses.forumDomain);
}

QUrl shareAddressFor(const QUrl& current, const ForumAddresses& addresses) {
    if (current.isEmpty() || !current.isValid()) {
        return addresses.home;
    }
    if (!isForumAddress(current, addresses)) {
        return current;
    }
    QUrl shared = current;
    QUrlQuery query(shared);
    // Removing first keeps the item single, whatever style the page had: "?t=5&styleid=2" becomes
    // "?t=5&styleid=13", and sharing that address again leaves it the same.
    query.removeAllQueryItems(QString::fromLatin1(kStyleQueryItem));
    query.addQueryItem(QString::fromLatin1(kStyleQueryItem), QString::fromLatin1(kPhoneStyle));
    shared.setQuery(query);
    return shared;
}

}  // namespace ui::forums
