/*
 * Describes a grouped settings list as plain data, without creating widgets. Each section function
 * starts its rows from a small cell factory and then adds details taken from the facts, the stored
 * settings or the links, and moreSections joins the sections in screen order. No table is kept
 * between calls, so a changed setting or count shows up only once the sections are built again.
 * Titles stay localisation keys unless marked otherwise, while details are finished text.
 * linkAddresses works apart from the table and turns a row's action into the addresses to try.
 */
#include "ui/more/more_table.h"

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "ui/kit/style_kit.h"

namespace ui::more {

namespace {

using kit::CellStyle;
using kit::StyleKit;

// Base of the other two factories; the fields it leaves alone keep MoreCell's defaults, so the row
// highlights, has no disclosure mark and treats its title as a key.
MoreCell plain(MoreRow row, const QString& title) {
    MoreCell cell;
    cell.action = row;
    cell.title = title;
    return cell;
}

// Without an icon argument the image is null, which the view takes as no decoration.
MoreCell link(MoreRow row, const QString& title, const QImage& icon = {}) {
    MoreCell cell = plain(row, title);
    cell.icon = icon;
    cell.disclosure = true;
    return cell;
}

MoreCell utility(MoreRow row, const QString& title) {
    MoreCell cell = plain(row, title);
    cell.centred = true;
    return cell;
}

MoreSection helpSection(const MoreFacts& facts) {
    MoreSection section{QStringLiteral("__HELP__"), CellStyle::Value1, {}, {}};
    section.cells << link(MoreRow::Tutorials, QStringLiteral("__TUTORIALS__"),
                          StyleKit::imageOfTutorialsIcon());
    MoreCell help = link(MoreRow::HelpAndSupport, QStringLiteral("__HELP_AND_SUPPORT__"),
                         StyleKit::imageOfHelpIconLight());
    // A count of 0 leaves the row bare; a count of 3 gives the detail "3" in the badge red.
    if (facts.helpBadgeCount != 0) {
        help.detail = QString::number(facts.helpBadgeCount);
        help.detailColor = helpBadgeColor();
    }
    section.cells << help
                  << link(MoreRow::TipsAndTricks, QStringLiteral("__TIPS_AND_TRICKS__"),
                          StyleKit::imageOfLightBulbIcon())
                  << link(MoreRow::OnlineGuides, QStringLiteral("__ONLINE_GUIDES__"),
                          StyleKit::imageOfDocumentIcon());
    return section;
}

MoreSection generalSection(const MoreFacts& facts, const foundation::Defaults& defaults) {
    MoreSection section{QStringLiteral("GENERAL_SETTINGS"), CellStyle::Value1, {}, {}};
    MoreCell audio = link(MoreRow::BackgroundAudio, QStringLiteral("BACKGROUND_AUDIO"));
    audio.detail = onOffDetail(defaults, foundation::settings::kPrefsBackgroundAudio.name());
    MoreCell pedal = link(MoreRow::PedalSettings, QStringLiteral("AirTurn"));
    pedal.titleIsKey = false;
    pedal.detail = onOffDetail(defaults, foundation::settings::kAirTurnEnabled.name());
    MoreCell lowCpu = link(MoreRow::LowCpuMode, QStringLiteral("LOW_CPU_MODE"));
    lowCpu.detail = onOffDetail(defaults, foundation::settings::kLowCpuMode.name());
    section.cells << audio << pedal << lowCpu;
    // Appended last, so the rows before it keep the same indexes with and without it.
    if (facts.tablet) {
        MoreCell full = link(MoreRow::FullScreen, QStringLiteral("DEFAULT_TO_FULL_SCREEN"));
        full.detail = onOffDetail(defaults, foundation::settings::kDefaultIpadToFullScreen.name());
        // Only the grey selection is dropped; a tap still opens the row.
        full.highlights = false;
        section.cells << full;
    }
    return section;
}

MoreSection utilitiesSection() {
    MoreSection section{QStringLiteral("UTILITIES"), CellStyle::Default, {}, {}};
    section.cells << utility(MoreRow::Backup, QStringLiteral("__BACKUP__"))
                  << utility(MoreRow::RestoreExercises, QStringLiteral("RESTORE_EXERCISE_SONGS"))
                  << utility(MoreRow::ResetAllSettings, QStringLiteral("__RESET_ALL_SETTINGS__"))
                  << utility(MoreRow::EraseAllContent,
                             QStringLiteral("ERASE_ALL_CONTENT_AND_SETTINGS"));
    return section;
}

MoreSection aboutSection(const MoreFacts& facts) {
    // The footer key does double duty: it names the text and also tells the view controller which
    // footer widget to build.
    MoreSection section{
        QStringLiteral("ABOUT"), CellStyle::Value1, {}, QStringLiteral("PLEA_FOR_REVIEW")};
    MoreCell version = link(MoreRow::VersionHistory, QStringLiteral("VERSION"));
    // Two blanks before the build, as the version row has always shown it.
    version.detail = QStringLiteral("%1  (%2)").arg(facts.shortVersion, facts.buildVersion);
    version.highlights = false;
    // A plain cell, as the count is for reading only and tapRow ignores it.
    MoreCell songs = plain(MoreRow::SongCount, QStringLiteral("SONGS"));
    songs.detail = QString::number(facts.songCount);
    songs.highlights = false;
    section.cells << version << songs;
    return section;
}

MoreSection linksSection(const MoreFacts& facts) {
    // The empty header key makes the screen put a gap there instead of a titled header.
    MoreSection section{{}, CellStyle::Subtitle, {}, {}};
    MoreCell website = link(MoreRow::Website, QStringLiteral("__WEBSITE__"));
    website.detail = facts.links.websiteHost;
    MoreCell facebook = link(MoreRow::Facebook, QStringLiteral("Facebook"));
    facebook.titleIsKey = false;
    facebook.detail = facts.links.facebookPage;
    MoreCell twitter = link(MoreRow::Twitter, QStringLiteral("Twitter"));
    twitter.titleIsKey = false;
    twitter.detail = facts.links.twitterAccount;
    MoreCell subscribe = link(MoreRow::Subscribe, QStringLiteral("__SUBSCRIBE__"));
    // Translated here because nothing translates a detail later.
    subscribe.detail = foundation::tr(QStringLiteral("SUBSCRIPTION_NOTE"));
    section.cells << link(MoreRow::WriteReview, QStringLiteral("__WRITE_A_REVIEW__")) << website
                  << facebook << twitter << subscribe
                  << link(MoreRow::ContactUs, QStringLiteral("__CONTACT_US__"))
                  << link(MoreRow::Legal, QStringLiteral("LEGAL"));
    return section;
}

MoreSection productsSection() {
    MoreSection section{{}, CellStyle::Value1, {}, QStringLiteral("CREDITS")};
    section.cells << link(MoreRow::MakerProducts, QStringLiteral("__MORE_ABOUT_BRAVONIX__"))
                  << link(MoreRow::AuthorProducts, QStringLiteral("__MORE_ABOUT_THE_AUTHOR__"));
    return section;
}

}  // namespace

QList<MoreSection> moreSections(const MoreFacts& facts, const foundation::Defaults& defaults) {
    // The position in this list is the section number that the screen uses for its views and taps.
    return {helpSection(facts),  generalSection(facts, defaults),
            utilitiesSection(),  aboutSection(facts),
            linksSection(facts), productsSection()};
}

QList<QUrl> linkAddresses(MoreRow row, const MoreLinks& links) {
    const auto site = [&links](const QString& path) {
        // Joined without a separator, so a path has to start with a slash or be empty.
        return QUrl(QStringLiteral("https://") + links.websiteHost + path);
    };
    // Account names and numbers are settings: percent-encoded so they stay one part.
    const auto encoded = [](const QString& text) {
        // Encodes reserved characters too: a/b becomes a%2Fb and cannot add a path part or a
        // query.
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    switch (row) {
        case MoreRow::OnlineGuides:
            return {site(QStringLiteral("/category/guides/"))};
        case MoreRow::WriteReview:
            return {QUrl(links.storeAddress)};
        case MoreRow::Website:
            return {site(QString())};
        case MoreRow::Facebook:
            return {QUrl(QStringLiteral("fb://profile/") + encoded(links.facebookPageNumber)),
                    site(QStringLiteral("/fb"))};
        case MoreRow::Twitter:
            return {
                QUrl(QStringLiteral("twitter://user?screen_name=") + encoded(links.twitterAccount)),
                site(QStringLiteral("/tw"))};
        case MoreRow::Subscribe:
            return {QUrl(links.mailingListAddress)};
        // An empty list makes openLink's loop do nothing for such a row.
        default:
            return {};
    }
}

QString onOffDetail(const foundation::Defaults& defaults, const QString& key) {
    return foundation::tr(defaults.boolForKey(key) ? QStringLiteral("ON")
                                                   : QStringLiteral("__OFF__"));
}

QColor helpBadgeColor() {
    // In 8-bit terms about 255, 59, 48.
    return QColor::fromRgbF(1.0f, 0.231f, 0.188f);
}

}  // namespace ui::more
