/*
 * Writes songs and playlists as forum mark-up or XHTML pages, and finds the song links in such a
 * page again. The writers look up titles in the library data, turn songs into escaped records and
 * place these after the link scheme; the HTML ones then pass their anchors to pageFrame. For a
 * playlist the records are joined and the escaped name closes the address. songLinksInPage goes
 * the other way: it parses the page, walks its tree and returns the matching addresses for the
 * importers. The library data is only read here.
 */
#include "library/song_link_page.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <limits>
#include <memory>

#include "foundation/localization.h"
#include "library/song_link.h"
#include "library/song_operations.h"
#include "model/text_helpers.h"

namespace library::song_link_page {
namespace {

constexpr qsizetype kMostLinkedForumLines = 300;
const QLatin1StringView kBackupName{"BACKUP"};

// Works on a copy, since replace() changes a string in place: "St. Thomas" is shown as "St-
// Thomas" while the song keeps its title.
QString displayTitle(const model::Song& song) {
    return QString(song.title).replace(u'.', u'-');
}

// The playlist name as the end of a link: without "=", escaped on its own.
QString nameTail(const QString& name) {
    // The reader takes the text after the last "=" as the name, so an "=" left inside it would cut
    // the name short.
    return model::escapedStringForURL(model::cleanedStringForURL(name));
}

// The frame's source lines are indented by 26 blanks, all but the document type:
// it comes first in the file, where readers look for it.
QString indented(const QStringList& lines) {
    const QString blanks(26, u' ');
    QString text;
    for (const QString& line : lines) {
        // The first line is known by the text still being empty.
        text += (text.isEmpty() ? QString() : blanks) + line + u'\n';
    }
    return text;
}

// `linkPart` and `songList` go in as mark-up, unchanged, so callers must escape the titles, names
// and addresses within them. The frame's own addresses and translated texts are escaped here.
QString pageFrame(const QString& linkPart, const std::optional<QString>& songList, bool backup,
                  const PageLinks& links) {
    QStringList lines = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, minimum-scale=1, "
                       "maximum-scale=1\" />"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"),
        QStringLiteral("<title>Zorvi Pro</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral(".help {"),
        QStringLiteral("font-size: small;"),
        QStringLiteral("color: #999999;"),
        QStringLiteral("}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral(
            "<body style=\"color: rgb(230, 227, 218); background-color: rgb(27, 39, 48); "
            "font-family: Helvetica,Arial,sans-serif;\" alink=\"#b2e0ff\" "
            "link=\"#94d5ff\" vlink=\"#b2e0ff\">"),
        QStringLiteral("<br /><br /><h3>%1</h3><br />").arg(linkPart),
    };
    // Only an absent list drops the paragraph; an empty playlist passes an empty string and keeps
    // it.
    if (songList) {
        lines.append(QStringLiteral("<p>%1</p><br />").arg(*songList));
    }
    lines.append(
        QStringLiteral("<br />Made with Zorvi Pro<a href=\"%1\"><img src=\"%2\" width=\"25\" "
                       "height=\"25\" hspace=\"10\" alt=\"\" /></a>")
            .arg(escapedHtml(links.site), escapedHtml(links.logo)));
    lines.append(QStringLiteral("<br /><br /><span class=\"help\">%1</span><br />")
                     .arg(escapedHtml(foundation::tr(QStringLiteral("HTML_INSTRUCTIONS")))));
    if (backup) {
        lines.append(
            QStringLiteral("<span class=\"help\">%1</span><br />")
                .arg(escapedHtml(foundation::tr(QStringLiteral("HTML_BACKUP_INSTRUCTIONS")))));
    }
    lines.append(QStringLiteral("</body>"));
    lines.append(QStringLiteral("</html>"));
    return indented(lines);
}

// Frees the whole tree with the document, so no node may be used after its owner is gone.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The next node of a depth-first walk below `top`, without recursion (a hostile page
// may nest deep).
xmlNode* nextInWalk(xmlNode* node, const xmlNode* top) {
    // The children of an entity reference belong to the entity's declaration, not to this branch;
    // entering them would lead the climb through `parent` out of the walk.
    if (node->children && node->type != XML_ENTITY_REF_NODE) {
        return node->children;
    }
    // Without children, the walk goes to the next sibling, or to that of the nearest ancestor that
    // has one: after the last node inside a paragraph comes whatever follows the paragraph.
    // Reaching `top` ends it.
    while (node && node != top) {
        if (node->next) {
            return node->next;
        }
        node = node->parent;
    }
    return nullptr;
}

}  // namespace

PageLinks defaultPageLinks() {
    return {QStringLiteral("https://zorvi.example/"),
            QStringLiteral("https://zorvi.example/images/logo.png")};
}

// One pass over the source characters, so the "&" of a replacement is not escaped again: "<" gives
// "&lt;", not "&amp;lt;". With both kinds of quote replaced, the result fits an attribute quoted
// either way.
QString escapedHtml(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                escaped += QLatin1StringView("&amp;");
                break;
            case u'<':
                escaped += QLatin1StringView("&lt;");
                break;
            case u'>':
                escaped += QLatin1StringView("&gt;");
                break;
            case u'"':
                escaped += QLatin1StringView("&quot;");
                break;
            case u'\'':
                escaped += QLatin1StringView("&#39;");
                break;
            default:
                escaped += c;
                break;
        }
    }
    return escaped;
}

QString forumCodeForSong(const LibraryData& data, const model::Song& song,
                         const QString& playlist) {
    // All values must go into one arg() call. An escaped record may hold sequences such as "%20",
    // which a further chained arg() would take for a place marker and overwrite.
    return QStringLiteral("[url=zorvib://%1]%2[/url] - %3\n")
        .arg(song_link::escapedSongString(data, song, playlist, false), displayTitle(song),
             song.flippedComposerNames());
}

std::optional<QString> forumCodeForPlaylist(const LibraryData& data, const QString& name) {
    const std::optional<QStringList> titles = songs::playlistTitles(data, name);
    if (!titles) {
        return std::nullopt;
    }
    QString records;
    QString lines;
    // Counts the titles listed, including those whose song is not found.
    const bool linked = titles->size() <= kMostLinkedForumLines;
    for (qsizetype i = 0; i < titles->size(); ++i) {
        const auto song = data.songs.constFind(titles->at(i));
        // A title without a song gives no record and no line, but the numbering and the total
        // still count it: with the second of three missing, an unlinked list would read 1, 3 and
        // the total (3).
        if (song == data.songs.cend()) {
            continue;
        }
        // The same record serves twice: joined into the playlist's link and, in a linked list, as
        // the address of the song's own line.
        const QString record = song_link::escapedSongString(data, *song, name, true);
        records += record;
        lines += linked ? QStringLiteral("[url=zorvib://%1]%2[/url] - %3\n")
                              .arg(record, song->title, song->flippedComposerNames())
                        : QStringLiteral("%1. %2 - %3\n")
                              .arg(QString::number(i + 1), song->titleWithArticleInTheFront(),
                                   song->flippedComposerNames());
    }
    return QStringLiteral("[url=zorvib://%1%2]%3[/url] (%4)\n\nIndividual songs:\n%5\n")
        .arg(records, nameTail(name), name, QString::number(titles->size()), lines);
}

QString htmlLinkFromPlaylist(const LibraryData& data, const QStringList& titles,
                             const QString& name) {
    // The records get the name as passed, where empty means the main library's settings. The shown
    // name closes the address, so the main list ends in "BACKUP" and its import makes no playlist.
    const QString shown = name.isEmpty() ? QString(kBackupName) : name;
    QString address = QString(song_link::kScheme);
    bool records = false;
    for (const QString& title : titles) {
        const auto song = data.songs.constFind(title);
        if (song != data.songs.cend()) {
            address += song_link::escapedSongString(data, *song, name, true);
            records = true;
        }
    }
    // A list of no song still closes its (empty) records: its name is then read as a
    // name, and the link is not taken for a record cut short.
    if (!records) {
        address += model::escapedStringForURL(song_link::kClosingToken);
    }
    address += nameTail(shown);
    // The count is that of the list, so titles without a song are included although the address
    // holds no record for them.
    return QStringLiteral("<a href=\"%1\">%2</a>  (%3)<br />")
        .arg(escapedHtml(address), escapedHtml(shown), QString::number(titles.size()));
}

QString htmlCodeForSong(const LibraryData& data, const model::Song& song, const QString& playlist,
                        const PageLinks& links) {
    const QString address =
        song_link::kScheme + song_link::escapedSongString(data, song, playlist, false);
    // The address is escaped twice: for the URL inside the record, then for the attribute. Parsing
    // the page undoes the outer step, and the link import the inner one.
    const QString anchor = QStringLiteral("<a href=\"%1\">%2</a> - %3<br />")
                               .arg(escapedHtml(address), escapedHtml(displayTitle(song)),
                                    escapedHtml(song.flippedComposerNames()));
    return pageFrame(anchor, std::nullopt, false, links);
}

std::optional<QString> htmlPageForPlaylist(const LibraryData& data, const QString& name,
                                           const PageLinks& links) {
    const std::optional<QStringList> titles = songs::playlistTitles(data, name);
    if (!titles) {
        return std::nullopt;
    }
    QString list;
    for (qsizetype i = 0; i < titles->size(); ++i) {
        const auto song = data.songs.constFind(titles->at(i));
        // Unlike in the forum text, a title without a song keeps its line here, with an empty
        // composer.
        const QString composer =
            song == data.songs.cend() ? QString() : song->flippedComposerNames();
        list += QStringLiteral("%1. %2 - %3<br />")
                    .arg(QString::number(i + 1), escapedHtml(titles->at(i)), escapedHtml(composer));
    }
    return pageFrame(htmlLinkFromPlaylist(data, *titles, name), list, false, links);
}

QString htmlPageForBackup(const LibraryData& data, const PageLinks& links) {
    // The main list stands first. An import takes the links in page order, so it meets these songs
    // before the playlists that name them.
    QString part = QStringLiteral("\n\n") + htmlLinkFromPlaylist(data, data.mainLibrary, {}) +
                   QStringLiteral("\n<br />Playlists:<br /><br />\n");
    // Every playlist, empty ones too: a backup gives back all it holds.
    for (const QString& name : songs::playlistNames(data)) {
        if (const std::optional<QStringList> titles = songs::playlistTitles(data, name)) {
            part += htmlLinkFromPlaylist(data, *titles, name) + QStringLiteral("\n\n");
        }
    }
    return pageFrame(part, std::nullopt, true, links);
}

QStringList songLinksInPage(const QByteArray& page) {
    // The parser takes the length as an int, so a larger page has to be turned away before the
    // cast.
    if (page.isEmpty() || page.size() > std::numeric_limits<int>::max()) {
        return {};
    }
    // RECOVER keeps what can be read of broken mark-up, NONET forbids fetching anything over the
    // network, and the other two keep the parser from printing messages. The encoding given here
    // takes precedence over the one the page declares.
    const std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
        page.constData(), static_cast<int>(page.size()), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc) {
        return {};
    }
    QStringList found;
    // Used only for comparison: the outermost nodes have the document as their parent, so the
    // walk's climb ends there.
    const auto* top = reinterpret_cast<const xmlNode*>(doc.get());
    for (xmlNode* node = doc->children; node; node = nextInWalk(node, top)) {
        if (node->type != XML_ELEMENT_NODE ||
            xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>("a")) != 0) {
            continue;
        }
        // Returns a new string with the entities resolved, or null for an anchor without the
        // attribute. It must be released with xmlFree, which is why the text is copied first.
        xmlChar* href = xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"));
        if (!href) {
            continue;
        }
        const QString address = QString::fromUtf8(reinterpret_cast<const char*>(href)).trimmed();
        xmlFree(href);
        // The comparison is case-sensitive. Repeated addresses are kept, so a link's place in this
        // list is its number among the page's song links.
        if (address.startsWith(song_link::kScheme) ||
            address.startsWith(song_link::kLegacyScheme)) {
            found.append(address);
        }
    }
    return found;
}

}  // namespace library::song_link_page
