#pragma once

#include <QString>
#include <QUrl>

namespace foundation {
class Defaults;
}

namespace ui::forums {

// Where the forum and its neighbours live. The values come from the build
// (ZORVI_FORUM_* in CMake); each can be overridden by a defaults key, so a test or a
// mirror points the browser at another server without a rebuild.
struct ForumAddresses {
    QString forumDomain;        // the forum's site, "example.org"
    QString productSiteDomain;  // the product's own site
    QString webSearchDomain;    // the search service whose pages the forum embeds
    QUrl home;                  // the forum's first page
    QUrl login;                 // the full login page
    QUrl mobileLogin;           // the mobile login page

    // The values the program was built with.
    static ForumAddresses built();
    // The built values, each replaced by its defaults key when that holds a text.
    static ForumAddresses fromDefaults(const foundation::Defaults& defaults);
};

// The defaults keys that override the built values.
inline constexpr auto kForumHomeAddressKey = "FORUM_HOME_ADDRESS";
inline constexpr auto kForumLoginAddressKey = "FORUM_LOGIN_ADDRESS";
inline constexpr auto kForumMobileLoginAddressKey = "FORUM_MOBILE_LOGIN_ADDRESS";
inline constexpr auto kForumDomainKey = "FORUM_DOMAIN";
inline constexpr auto kProductSiteDomainKey = "PRODUCT_SITE_DOMAIN";
inline constexpr auto kWebSearchDomainKey = "WEB_SEARCH_DOMAIN";

// True when `host` is `domain` itself or one of its subdomains, compared by whole
// labels and without regard to case: "www.example.org" is in "example.org", but
// "badexample.org" and "example.org.evil.net" are not. An empty domain holds nothing.
bool hostIsInDomain(const QString& host, const QString& domain);

// True for an http or https address on the forum's host (or a subdomain of it).
bool isForumAddress(const QUrl& url, const ForumAddresses& addresses);

// The address the share item offers for the page shown: a forum page gains the
// forum's phone style ("styleid=13") as a query item, once; any other page is offered
// as it is; no page at all offers the forum's home.
QUrl shareAddressFor(const QUrl& current, const ForumAddresses& addresses);

}  // namespace ui::forums
