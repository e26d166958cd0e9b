#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include "ui/kit/table_view_cell.h"

namespace foundation {
class Defaults;
}

namespace ui::more {

// What a row of the More screen does when tapped.
enum class MoreRow {
    Tutorials,
    HelpAndSupport,
    TipsAndTricks,
    OnlineGuides,
    BackgroundAudio,
    PedalSettings,
    LowCpuMode,
    FullScreen,
    Backup,
    RestoreExercises,
    ResetAllSettings,
    EraseAllContent,
    VersionHistory,
    SongCount,
    WriteReview,
    Website,
    Facebook,
    Twitter,
    Subscribe,
    ContactUs,
    Legal,
    MakerProducts,
    AuthorProducts,
};

// The addresses the screen's links and details show. Ours to choose; the screen that
// owns them may replace any of them.
struct MoreLinks {
    QString websiteHost = QStringLiteral("www.zorvipro.example");
    QString storeAddress = QStringLiteral("https://www.zorvipro.example/download");
    QString facebookPage = QStringLiteral("facebook.com/zorvipro");
    QString facebookPageNumber = QStringLiteral("100000000000001");
    QString twitterAccount = QStringLiteral("zorvipro");
    QString mailingListAddress = QStringLiteral("https://www.zorvipro.example/newsletter");
};

// The addresses a link row opens, in the order tried: a social application's own link
// first, then its page on the product web site. Empty for rows that are not links.
QList<QUrl> linkAddresses(MoreRow row, const MoreLinks& links);

// The facts the rows' details are made of.
struct MoreFacts {
    bool tablet = true;  // the desktop counts as the tablet idiom
    int helpBadgeCount = 0;
    QString shortVersion;
    QString buildVersion;
    int songCount = 0;
    MoreLinks links;
};

// One row. `title` is a localisation key unless `titleIsKey` is false; `detail` is
// shown as it is (already translated).
struct MoreCell {
    MoreRow action = MoreRow::Tutorials;
    QString title;
    bool titleIsKey = true;
    QString detail;
    QColor detailColor;  // invalid: the look's detail colour
    QImage icon;         // null for none
    bool centred = false;
    bool disclosure = false;
    bool highlights = true;  // a tap shows the grey selection
};

// One section: its header key (empty for an untitled header), rows and footer key.
struct MoreSection {
    QString headerKey;
    kit::CellStyle style = kit::CellStyle::Value1;
    QList<MoreCell> cells;
    QString footerKey;
};

// The sections of the More screen, their on/off details read from `defaults` now.
QList<MoreSection> moreSections(const MoreFacts& facts, const foundation::Defaults& defaults);

// "ON" or "__OFF__" translated, after a boolean setting.
QString onOffDetail(const foundation::Defaults& defaults, const QString& key);

// The red of the unread-replies count.
QColor helpBadgeColor();

}  // namespace ui::more
