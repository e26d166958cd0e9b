#pragma once

#include <QUrl>

#include "ui/forums/forum_addresses.h"

namespace ui::forums {

// What the forum browser does with a request of its main frame.
enum class NavigationDecision {
    ImportSongLink,        // "zorvib://": refused, handed to the link import
    ImportLegacySongLink,  // "zorvibook://": refused, handed to the legacy link import
    Allow,                 // the forum, the product site, the embedded search pages
    Refuse,                // anything else: dropped silently
};

// The first rule that applies: a song link of either scheme; an address on the forum's
// or the product site's host (whole host names); the search service's site search
// ("/cse" on its host); its redirect page ("/url" on its host) when the address it
// leads to is a forum address; everything else is refused.
NavigationDecision decideNavigation(const QUrl& url, const ForumAddresses& addresses);

}  // namespace ui::forums
