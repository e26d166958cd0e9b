/*
 * Checks the forum's plain decision functions with fixed inputs and without a browser, engine or
 * network: which hosts and pages are accepted, which address is shared, how text is escaped for a
 * script and when the engine refuses to start. Four of the tests walk a table and print the
 * failing row's input. The tests that judge whole URLs share the values built by addresses().
 */
#include <QUrl>

#include <gtest/gtest.h>

#include "ui/forums/forum_addresses.h"
#include "ui/forums/login_scripts.h"
#include "ui/forums/navigation_filter.h"
#include "ui/forums/web_engine_sandbox.h"

namespace ui::forums {
namespace {

// The home page uses the bare domain and the login pages its www host, so both forms are covered.
// Each call returns a new value, which a test may change.
ForumAddresses addresses() {
    ForumAddresses a;
    a.forumDomain = QStringLiteral("forum.example");
    a.productSiteDomain = QStringLiteral("product.example");
    a.webSearchDomain = QStringLiteral("www.search.example");
    a.home = QUrl(QStringLiteral("https://forum.example/forums/forum.php?styleid=13"));
    a.login = QUrl(QStringLiteral("https://www.forum.example/forums/login.php?do=login"));
    a.mobileLogin = QUrl(QStringLiteral("https://www.forum.example/forums/mobile.php?do=login"));
    return a;
}

TEST(ForumDomains, WholeHostNamesOnly) {
    struct Case {
        const char* host;
        const char* domain;
        bool inside;
    };
    // A match has to cover the whole host or begin after a dot: badforum.example ends in the same
    // letters and is still outside. Case is ignored, a leading dot on the domain is allowed, and
    // an empty host or domain matches nothing.
    const Case cases[] = {
        {"forum.example", "forum.example", true},
        {"www.forum.example", "forum.example", true},
        {"WWW.Forum.Example", "forum.example", true},
        {"a.b.forum.example", ".forum.example", true},
        {"badforum.example", "forum.example", false},
        {"forum.example.evil.net", "forum.example", false},
        {"evil.net", "forum.example", false},
        {"forum.example", "", false},
        {"", "forum.example", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostIsInDomain(QString::fromLatin1(c.host), QString::fromLatin1(c.domain)),
                  c.inside)
            << c.host << " in " << c.domain;
    }
}

TEST(ForumNavigation, FirstRuleThatApplies) {
    using D = NavigationDecision;
    struct Case {
        const char* url;
        D decision;
    };
    const Case cases[] = {
        {"zorvib://abc", D::ImportSongLink},
        {"zorvibook://abc", D::ImportLegacySongLink},
        {"https://forum.example/forums/showthread.php?t=1", D::Allow},
        {"http://www.forum.example/", D::Allow},
        {"https://shop.product.example/", D::Allow},
        {"https://badforum.example/", D::Refuse},
        {"https://forum.example.evil.net/", D::Refuse},
        {"https://evil.net/?forum.example", D::Refuse},
        {"https://www.search.example/cse?q=x", D::Allow},
        {"https://www.search.example/url?q=https://forum.example/thread", D::Allow},
        {"https://www.search.example/url?q=https://evil.net/forum.example", D::Refuse},
        {"https://www.search.example/search?q=forum.example", D::Refuse},
        {"https://evil.net/www.search.example/cse", D::Refuse},
        {"file:///etc/passwd", D::Refuse},
        {"ftp://forum.example/", D::Refuse},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideNavigation(QUrl(QString::fromLatin1(c.url)), addresses()), c.decision)
            << c.url;
    }
}

TEST(ForumShare, StyleIsAQueryItemOfForumPagesOnly) {
    const ForumAddresses a = addresses();
    EXPECT_EQ(shareAddressFor(QUrl(), a), a.home);
    // The item joins an existing query with & and starts a new one with ?, as this check and the
    // next show.
    EXPECT_EQ(shareAddressFor(QUrl(QStringLiteral("https://forum.example/t.php?t=5")), a),
              QUrl(QStringLiteral("https://forum.example/t.php?t=5&styleid=13")));
    EXPECT_EQ(shareAddressFor(QUrl(QStringLiteral("https://forum.example/t.php")), a),
              QUrl(QStringLiteral("https://forum.example/t.php?styleid=13")));
    // The home address already has it: once, not twice.
    EXPECT_EQ(shareAddressFor(a.home, a), a.home);
    EXPECT_EQ(shareAddressFor(QUrl(QStringLiteral("https://shop.product.example/x?a=1")), a),
              QUrl(QStringLiteral("https://shop.product.example/x?a=1")));
}

TEST(ForumLoginPages, FilledOnlyOnTheForumsOwnSafeLoginPages) {
    const ForumAddresses a = addresses();
    const auto mobile = loginFieldsForPage(a.mobileLogin, a);
    ASSERT_TRUE(mobile);
    EXPECT_EQ(mobile->userNameId, QStringLiteral("vb_login_username"));
    EXPECT_EQ(mobile->passwordId, QStringLiteral("vb_login_password"));
    const auto full = loginFieldsForPage(a.login, a);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->userNameId, QStringLiteral("vb_login_username_std_err"));

    // Changed in its scheme alone, so the refusal can have no other cause: the login is not filled
    // into a page that came unencrypted.
    QUrl plain = a.login;
    plain.setScheme(QStringLiteral("http"));
    EXPECT_FALSE(loginFieldsForPage(plain, a));
    EXPECT_FALSE(loginFieldsForPage(
        QUrl(QStringLiteral("https://www.forum.example.evil.net/forums/login.php?do=login")), a));
    EXPECT_FALSE(
        loginFieldsForPage(QUrl(QStringLiteral("https://forum.example/forums/forum.php")), a));

    // The loopback host counts as safe, as browsers count it.
    ForumAddresses local = a;
    local.forumDomain = QStringLiteral("127.0.0.1");
    local.login = QUrl(QStringLiteral("http://127.0.0.1:8080/forums/login.php?do=login"));
    EXPECT_TRUE(loginFieldsForPage(local.login, local));
}

TEST(ForumLoginScripts, EveryCharacterThatCouldEndTheStringIsEscaped) {
    struct Case {
        QString value;
        QString escaped;
    };
    // A backslash is itself escaped, or it would swallow the character after it. U+2028 and U+2029
    // count as line ends in scripts, and < becomes \x3C so that the text cannot form a closing
    // script tag. Letters beyond ASCII pass unchanged.
    const Case cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("o'neil"), QStringLiteral("o\\'neil")},
        {QStringLiteral("back\\slash"), QStringLiteral("back\\\\slash")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\\r\\nb")},
        {QString(QChar(0x2028)) + QChar(0x2029), QStringLiteral("\\u2028\\u2029")},
        {QStringLiteral("</script>"), QStringLiteral("\\x3C/script>")},
        {QStringLiteral("tab\there"), QStringLiteral("tab\\x09here")},
        {QStringLiteral("ünï"), QStringLiteral("ünï")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapedForScriptString(c.value), c.escaped) << c.value.toStdString();
    }
    // The quote inside the value comes out as \', so the rest stays text within the string and
    // alert(1) does not run. On a page without the element the script does nothing.
    EXPECT_EQ(fillScript(QStringLiteral("f"), QStringLiteral("x')+alert(1)//")),
              QStringLiteral("(function(){var f=document.getElementById('f');if(f){f.value='x\\')+"
                             "alert(1)//';}})()"));
}

TEST(WebEngineSandbox, RootWithTheSandboxOnIsRefusedAndOnlyTheUserTurnsItOff) {
    struct Case {
        unsigned user;
        const char* disableVariable;
        const char* flags;
        bool refused;
    };
    // User 0 is root. The variable turns the sandbox off with 1 but not with 0, and flags are
    // compared as whole words, so --no-sandboxes does not match.
    const Case cases[] = {
        {1000, "", "", false},
        {0, "", "", true},
        {0, "0", "--disable-gpu", true},
        {0, "1", "", false},
        {0, "", "--disable-gpu  --no-sandbox", false},
        {0, "", "--no-sandboxes", true},
        {0, "", "--disable-gpu", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(webEngineRefusesToStart(c.user, c.disableVariable, c.flags), c.refused)
            << c.user << " '" << c.disableVariable << "' '" << c.flags << "'";
    }
}

}  // namespace
}  // namespace ui::forums
