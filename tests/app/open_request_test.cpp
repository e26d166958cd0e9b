/*
 * Checks how one opened argument, a string read against a working folder, becomes a request with a
 * kind and a target. A table runs links, file URLs, paths and foreign schemes through
 * routeOpenedArgument, and a second test checks the list absoluteOpenArguments makes for handing
 * arguments on. The tests create no files, so the expected results rest on the text of the
 * arguments.
 */
#include "app/open_request.h"

#include <gtest/gtest.h>

namespace app {

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace. A
// failed comparison then shows the kind and target.
void PrintTo(const OpenRequest& request, std::ostream* out) {
    *out << "{kind " << static_cast<int>(request.kind) << ", " << request.target.toStdString()
         << "}";
}

namespace {

const QString kHere = "/home/me/Downloads";

TEST(OpenRequest, EveryArgumentFormGoesToItsImport) {
    struct Case {
        const char* name;
        QString argument;
        OpenRequest expected;
    };
    // An expected `{}` is a default request: the argument goes to no import. Links keep their
    // escapes, while file URLs become plain paths, so `Set%20List.zvb` is expected as `Set
    // List.zvb`.
    const Case cases[] = {
        {"link", "zorvib://Wave%3DJobim", {OpenKind::SongLink, "zorvib://Wave%3DJobim"}},
        {"legacy link",
         "zorvibook://Wave=Jobim",
         {OpenKind::LegacySongLink, "zorvibook://Wave=Jobim"}},
        {"file URL of a song file",
         "file:///home/me/Set%20List.zvb",
         {OpenKind::SongFile, "/home/me/Set List.zvb"}},
        {"file URL typed with a space",
         "file:///home/me/Set List.zvb",
         {OpenKind::SongFile, "/home/me/Set List.zvb"}},
        {"file URL of a page",
         "file:///tmp/songs.html",
         {OpenKind::SongLinkPage, "/tmp/songs.html"}},
        {"absolute path", "/tmp/a b.zvb", {OpenKind::SongFile, "/tmp/a b.zvb"}},
        {"relative path", "../Music/x.zvb", {OpenKind::SongFile, "/home/me/Music/x.zvb"}},
        {"relative page", "page.htm", {OpenKind::SongLinkPage, kHere + "/page.htm"}},
        // Case as written: the song-file import decides what it makes of this one.
        {"upper-case page suffix", "/tmp/PAGE.HTML", {OpenKind::SongFile, "/tmp/PAGE.HTML"}},
        {"other kind of file", "/tmp/notes.txt", {OpenKind::SongFile, "/tmp/notes.txt"}},
        {"missing file", "/nowhere/x.zvb", {OpenKind::SongFile, "/nowhere/x.zvb"}},
        {"unknown scheme", "https://example.org/a.zvb", {}},
        {"file URL of another host", "file://elsewhere/tmp/a.zvb", {}},
        {"scheme in the other case", "ZORVIB://Wave", {}},
        {"empty argument", "", {}},
        {"other URL without slashes", "mailto:me@example.org", {}},
        {"relative name with a colon", "./a:b.zvb", {OpenKind::SongFile, kHere + "/a:b.zvb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(routeOpenedArgument(c.argument, kHere), c.expected);
    }
}

TEST(OpenRequest, HandedOverArgumentsNoLongerDependOnTheWorkingFolder) {
    EXPECT_EQ(
        absoluteOpenArguments({"x.zvb", "zorvib://A", "file:///t/p.html", "https://a"}, kHere),
        (QStringList{kHere + "/x.zvb", "zorvib://A", "file:///t/p.html", "https://a"}));
}

}  // namespace
}  // namespace app
