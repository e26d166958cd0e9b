#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "library/per_song_settings.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library_world.h"
#include "model/text_helpers.h"
#include "model/zorvi_coder.h"

// Every link form cut at every byte: a cut link brings in the whole link's songs or
// none, and a refused one says it was cut. The few cuts that leave a valid shorter link
// (song_link.h lists them) are marked in each form as spans of the escaped link; a cut
// there may bring in what that shorter link holds, and no more.
namespace library {
namespace {

using testing::LibraryWorld;

const QString kCutChart = "*A[T44C7   |F7   |Bb^7  |E-7 A7 Z";

// One song as it travels: the fields a link sets, in the library's words.
struct Sent {
    QString title, composer, style, key, chart;
    QString choruses = "0";  // current links only
};

bool arrivedWhole(const model::Song& song, const Sent& sent) {
    return song.title == sent.title && song.composer == sent.composer && song.style == sent.style &&
           song.keySignature == sent.key && song.chordProgression == sent.chart;
}

QString escaped(const QString& text) {
    return model::escapedStringForURL(text);
}

QString currentRecord(const Sent& s, bool fieldsEscaped = false) {
    QStringList fields{
        s.title, s.composer, "",        s.style, s.key, "", model::ZorviCoder::nascondi(s.chart),
        "",      "0",        s.choruses};
    if (!fieldsEscaped) {
        return fields.join('=');
    }
    for (QString& field : fields) {
        field.replace("%", "%25").replace("=", "%3D");
    }
    return fields.join('=') + "=esc";
}

QString legacyGroup(const Sent& s) {
    return QStringList{s.title, s.composer, s.style, s.key, "44", s.chart}.join('=');
}

// A span [from, to] of a form's text (unescaped, after the scheme), both ends included:
// a cut there leaves a valid shorter link, of this many whole songs from the start.
struct Span {
    qsizetype from = 0, to = 0;
    qsizetype wholeSongs = 0;
    bool escapesAsText = false;  // the record read with its escapes as text
    bool cutChart = false;       // the last song's chart cut: an older one-song link
};

struct Form {
    const char* name;
    QString scheme;
    QString text;  // escaped character by character, so a cut of it is a cut of the link
    std::vector<Sent> songs;
    std::vector<Span> shorterLinks;

    bool legacy() const { return scheme == "zorvibook://"; }
    QString link() const { return scheme + escaped(text); }
};

const Sent kAgua{"\u00c1gua de Beber", "Jobim", "Bossa Nova", "A-", kCutChart, "12"};
const Sent kWave{"Wave", "Jobim", "Bossa Nova", "D", kCutChart, "0"};
const Sent kSo{"So What", "Davis", "Medium Swing", "D-", "[T44D-7   |p   |p   |p   Z", "3"};
const Sent kEquals{"A=B", "Some=One", "Bossa Nova", "C", kCutChart, "0"};

std::vector<Form> forms() {
    std::vector<Form> all;
    {
        // One song; a cut inside its chorus count of two digits leaves a smaller count.
        const QString record = currentRecord(kAgua);
        all.push_back({"one song",
                       "zorvib://",
                       record,
                       {kAgua},
                       {{record.size() - 1, record.size() - 1, 1}}});
    }
    {
        // One song whose fields travel escaped one by one, "=esc" after them.
        const QString record = currentRecord(kEquals, true);
        const qsizetype beforeMark = record.size() - 4;
        all.push_back({"one song, fields escaped",
                       "zorvib://",
                       record,
                       {kEquals},
                       {{beforeMark, beforeMark, 1, true}}});
    }
    {
        // A playlist: every record closed by "===", its name last. Right before the
        // first closing token a cut reads as a one-song link; right after a closing
        // token, and through the next title, as a playlist of the records before it.
        const std::vector<Sent> songs{kWave, kAgua, kSo};
        QString text;
        const qsizetype firstRecord = currentRecord(songs[0]).size();
        std::vector<Span> spans{{firstRecord, firstRecord, 1}};
        for (size_t i = 0; i < songs.size(); ++i) {
            text += currentRecord(songs[i]) + "===";
            const qsizetype next =
                i + 1 < songs.size() ? songs[i + 1].title.size() : QString("Gig Night").size();
            spans.push_back({text.size(), text.size() + next, qsizetype(i + 1)});
        }
        text += "Gig Night";
        all.push_back({"playlist", "zorvib://", text, songs, spans});
    }
    {
        // An older one-song link: six fields, the plain chart last, which no mark ends.
        const QString group = legacyGroup(kWave);
        all.push_back({"older one song",
                       "zorvibook://",
                       group,
                       {kWave},
                       {{group.lastIndexOf('=') + 1, group.size(), 1, false, true}}});
    }
    {
        // An older playlist: groups of six, then the name. Inside the first chart it
        // reads as an older one-song link; right after a group and through the next
        // title, as the groups before it with a name.
        const std::vector<Sent> songs{kWave, kAgua, kSo};
        QStringList groups;
        for (const Sent& s : songs) {
            groups << legacyGroup(s);
        }
        const QString text = groups.join('=') + "=Gig Night";
        std::vector<Span> spans{{groups[0].lastIndexOf('=') + 1, groups[0].size(), 1, false, true}};
        qsizetype end = 0;
        for (qsizetype i = 0; i < groups.size(); ++i) {
            end += groups[i].size() + 1;
            const qsizetype next =
                i + 1 < groups.size() ? songs[size_t(i + 1)].title.size() : text.size() - end;
            spans.push_back({end, end + next, i + 1});
        }
        all.push_back({"older playlist", "zorvibook://", text, songs, spans});
    }
    return all;
}

TEST(SongLinkCuts, EveryCutOfEveryFormBringsInWholeSongsOrNone) {
    LibraryWorld world;
    world.writeLibraryFile({testing::record("Other", "Someone", "Medium Swing", "F")});
    const LibraryData base = world.open()->snapshot();
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        const QString link = form.link();
        // Where each character of the text ends in the link: the cuts between two
        // characters. A cut anywhere else falls inside an escape.
        QHash<qsizetype, qsizetype> boundaries;
        for (qsizetype length = 0; length <= form.text.size(); ++length) {
            boundaries.insert(form.scheme.size() + escaped(form.text.left(length)).size(), length);
        }
        qsizetype refusedCuts = 0;
        qsizetype refusedInChart = 0;
        for (qsizetype length = form.scheme.size(); length <= link.size(); ++length) {
            const QString cut = link.left(length);
            SCOPED_TRACE(cut.toStdString());
            LibraryData data = base;
            input::RefusedRecords refused;
            const int result =
                form.legacy() ? song_link::importLegacySongLink(data, cut, 0, {}, &refused)
                              : song_link::importSongLink(data, cut, true, 0, {}, true, &refused);
            const Span* shorter = nullptr;
            if (const auto logical = boundaries.constFind(length); logical != boundaries.cend()) {
                for (const Span& span : form.shorterLinks) {
                    if (*logical >= span.from && *logical <= span.to) {
                        shorter = &span;
                    }
                }
            }
            const bool whole = length == link.size();
            // An older one-song chart cut where no writer ends one (empty, inside a
            // token) is told; a shorter chart of whole tokens cannot be.
            const bool toldInChart = shorter && shorter->cutChart && song_link::isCutLink(cut);
            refusedInChart += toldInChart ? 1 : 0;
            if ((!whole && !shorter) || toldInChart) {
                // Refused whole, for being cut, and nothing of it stays.
                EXPECT_EQ(result, 0);
                EXPECT_TRUE(song_link::isCutLink(cut));
                ASSERT_EQ(refused.size(), 1);
                EXPECT_EQ(refused.first().refusal.reason, input::Refusal::Reason::Cut);
                EXPECT_EQ(data.userSongTitles, base.userSongTitles);
                EXPECT_EQ(data.lastImport, base.lastImport);
                EXPECT_EQ(data.playlists, base.playlists);
                EXPECT_EQ(data.playerPersistence, base.playerPersistence);
                ++refusedCuts;
                continue;
            }
            EXPECT_FALSE(song_link::isCutLink(cut));
            const qsizetype expected = whole ? qsizetype(form.songs.size()) : shorter->wholeSongs;
            ASSERT_EQ(data.lastImport.size() - base.lastImport.size(), expected);
            if (shorter && shorter->escapesAsText) {
                // As a song whose fields hold "%3D" as text would arrive.
                EXPECT_TRUE(data.songs.contains("A%3DB"));
                continue;
            }
            for (qsizetype i = 0; i < expected; ++i) {
                const Sent& sent = form.songs[size_t(i)];
                ASSERT_TRUE(data.songs.contains(sent.title)) << sent.title.toStdString();
                const model::Song song = data.songs.value(sent.title);
                if (shorter && shorter->cutChart && i + 1 == expected) {
                    EXPECT_TRUE(sent.chart.startsWith(song.chordProgression));
                    continue;
                }
                EXPECT_TRUE(arrivedWhole(song, sent)) << sent.title.toStdString();
                if (!form.legacy() && !shorter) {
                    EXPECT_EQ(settings::playerSetting(data, "ZVB_PLAYER_PERSISTENCE_CHORUSES",
                                                      sent.title, {})
                                  .value_or("0"),
                              sent.choruses);
                }
            }
        }
        // Most cuts are told; the spans are the rest.
        EXPECT_GT(refusedCuts, (link.size() - form.scheme.size()) / 2);
        if (std::any_of(form.shorterLinks.cbegin(), form.shorterLinks.cend(),
                        [](const Span& span) { return span.cutChart; })) {
            EXPECT_GT(refusedInChart, 0);
        }
    }
}

// The text rules alone, at the marks each form's writer leaves.
TEST(SongLinkCuts, TheMarksOfAWholeRecordAndLink) {
    struct Case {
        const char* name;
        QString link;
        bool cut;
    };
    const QString record = currentRecord(kWave);
    const Case cases[] = {
        {"a whole record", "zorvib://" + escaped(record), false},
        {"a record of nine fields", "zorvib://" + escaped(record.section('=', 0, 8)), true},
        {"a record with its chorus count cut off",
         "zorvib://" + escaped(record.left(record.size() - 1)), true},
        {"a record cut inside its marker",
         "zorvib://" + escaped(currentRecord(kEquals, true).chopped(1)), true},
        {"a record with a further field of a newer writer", "zorvib://" + escaped(record + "=x"),
         false},
        {"an escape without its digits", "zorvib://" + escaped(record) + "%2", true},
        {"a character without its last byte", "zorvib://" + escaped(record) + "%C3", true},
        {"a character whole", "zorvib://" + escaped(record) + "%C3%81", false},
        {"an older link of one group", "zorvibook://" + escaped(legacyGroup(kWave)), false},
        {"an older link of two groups and a name",
         "zorvibook://" + escaped(legacyGroup(kWave) + "=" + legacyGroup(kSo) + "=Gig"), false},
        {"an older link of two groups without a name",
         "zorvibook://" + escaped(legacyGroup(kWave) + "=" + legacyGroup(kSo)), true},
        {"an older link short of a group's fields",
         "zorvibook://" + escaped(legacyGroup(kWave) + "=So What=Davis"), true},
    };
    // An older one-song link ends in its chart: cut where no writer ends a chart, it
    // tells; cut after a whole token, it cannot.
    const auto older = [](const QString& chart) {
        return "zorvibook://" + escaped(legacyGroup({"Wave", "Jobim", "Bossa Nova", "D", chart}));
    };
    const Case charts[] = {
        {"an older chart, whole", older(kCutChart), false},
        {"an older chart cut to nothing", older(""), true},
        {"cut inside a rehearsal mark", older("*"), true},
        {"cut inside a time signature", older("*A[T4"), true},
        {"cut inside an ending", older("[T44N"), true},
        {"cut inside a staff text", older("[T44C7 <intro"), true},
        {"cut inside a starred quality", older("[T44C*maj"), true},
        {"cut before a bass", older("[T44C7/"), true},
        {"cut inside a quality that is no spelling", older("[T44C7b"), true},
        {"cut after a rehearsal mark", older("*A"), true},
        {"cut after a section's opening line", older("*A["), true},
        {"cut after a time signature", older("*A[T44"), true},
        {"cut after a repeat's opening line", older("*A{"), true},
        {"cut after an alternate chord's opening", older("[T44C7("), true},
        {"cut after a chord", older("*A[T44C7   |F7"), false},
        {"cut after a bar line", older("*A[T44C7   |"), false},
        {"cut inside a quality, a spelling left", older("*A[T44C7   |F7   |Bb^"), false},
        {"cut inside blanks", older("*A[T44C7 "), false},
    };
    for (const auto& table : {std::span<const Case>(cases), std::span<const Case>(charts)}) {
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(song_link::isCutLink(c.link), c.cut);
        }
    }
}

}  // namespace
}  // namespace library
