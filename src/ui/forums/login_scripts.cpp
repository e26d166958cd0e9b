/*
 * Decides whether a page is one of the forum's two login pages and builds the JavaScript that
 * fills its fields or reports what the user does there. loginFieldsForPage() answers with field
 * ids only after the transport, the forum address and the exact page have matched. Those ids and
 * the stored values pass through fillScript(), which escapes both before they become script text.
 * bridgeScript() works the other way, sending clicks and logins from the page to the "forumBridge"
 * channel object.
 */
#include "ui/forums/login_scripts.h"

#include <QHostAddress>

namespace ui::forums {
namespace {

// Scheme and host are compared without regard to case, path and query exactly, and a fragment is
// ignored. port() is -1 when an address names none, so one with ":443" written out does not equal
// the same address without it.
bool sameAddress(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port() == b.port() &&
           a.path() == b.path() && a.query() == b.query();
}

bool isTrustedTransport(const QUrl& page) {
    if (page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress host(page.host());
    return page.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
           (host.isLoopback() ||
            page.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}

}  // namespace

// The ids returned here are the same pairs that bridgeScript() looks for on submission. Change
// both together, or a login could be reported but not filled in again, or the reverse.
std::optional<LoginFields> loginFieldsForPage(const QUrl& page, const ForumAddresses& addresses) {
    if (!isTrustedTransport(page) || !isForumAddress(page, addresses)) {
        return std::nullopt;
    }
    if (sameAddress(page, addresses.mobileLogin)) {
        return LoginFields{QStringLiteral("vb_login_username"),
                           QStringLiteral("vb_login_password")};
    }
    if (sameAddress(page, addresses.login)) {
        return LoginFields{QStringLiteral("vb_login_username_std_err"),
                           QStringLiteral("vb_login_password_std_err")};
    }
    return std::nullopt;
}

QString escapedForScriptString(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                out += QLatin1String("\\\\");
                break;
            case u'\'':
                out += QLatin1String("\\'");
                break;
            case u'"':
                out += QLatin1String("\\\"");
                break;
            case u'\r':
                out += QLatin1String("\\r");
                break;
            case u'\n':
                out += QLatin1String("\\n");
                break;
            // Written as an escape, "<" keeps its value inside the string, but the text can no
            // longer contain a closing script tag.
            case u'<':
                out += QLatin1String("\\x3C");
                break;
            // JavaScript before ES2019 treats U+2028 and U+2029 as line ends inside a string
            // literal, where they would be a syntax error.
            case 0x2028:
                out += QLatin1String("\\u2028");
                break;
            case 0x2029:
                out += QLatin1String("\\u2029");
                break;
            default:
                // The remaining control characters are padded to two hex digits because \x takes
                // exactly two: a tab (9) becomes \x09.
                if (c.unicode() < 0x20) {
                    out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// Both values go into one arg() call, which replaces the markers in a single pass. With two
// chained calls, a field id containing "%2" would have been replaced by the value. When the page
// has no such field the script does nothing.
QString fillScript(const QString& fieldId, const QString& value) {
    return QStringLiteral(
               "(function(){var f=document.getElementById('%1');if(f){f.value='%2';}})()")
        .arg(escapedForScriptString(fieldId), escapedForScriptString(value));
}

// Reports made before the web channel has connected wait in `queued` and are sent in order once it
// has. The listeners use the capture phase, so they run before handlers on the clicked element can
// stop the event. A click on something inside a link climbs to the enclosing "a" element. A login
// is reported only when the "remember me" box of its pair is checked and both fields exist, so
// submitting any other form sends nothing.
QString bridgeScript() {
    // Runs in the browser's own script world: the page's scripts can neither see the
    // channel nor fake the events, and only trusted (user) events are reported.
    return QStringLiteral(R"JS(
(function () {
  if (window.__zorviForumBridge) { return; }
  window.__zorviForumBridge = true;
  var bridge = null;
  var queued = [];
  function send(fn) { if (bridge) { fn(bridge); } else { queued.push(fn); } }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.forumBridge;
    queued.forEach(function (fn) { fn(bridge); });
    queued = [];
  });
  function field(id) { return document.getElementById(id); }
  document.addEventListener('click', function (event) {
    if (!event.isTrusted) { return; }
    var node = event.target;
    while (node && !(node.tagName && node.tagName.toLowerCase() === 'a')) { node = node.parentNode; }
    if (node && node.href) {
      var attribute = node.getAttribute('href') || '';
      var resolved = String(node.href);
      send(function (b) { b.linkClicked(attribute, resolved); });
    }
  }, true);
  document.addEventListener('keydown', function (event) {
    if (!event.isTrusted || event.key !== 'Enter') { return; }
    var node = document.activeElement;
    if (node && node.tagName && node.tagName.toLowerCase() === 'a' && node.href) {
      var attribute = node.getAttribute('href') || '';
      var resolved = String(node.href);
      send(function (b) { b.linkClicked(attribute, resolved); });
    }
  }, true);
  document.addEventListener('submit', function (event) {
    if (!event.isTrusted) { return; }
    var form = event.target;
    var pairs = [['cb_cookieuser', 'vb_login_username', 'vb_login_password'],
                 ['cb_cookieuser_std_err', 'vb_login_username_std_err', 'vb_login_password_std_err']];
    for (var i = 0; i < pairs.length; ++i) {
      var box = field(pairs[i][0]);
      if (box && box.checked && field(pairs[i][1]) && field(pairs[i][2])) {
        var user = field(pairs[i][1]).value;
        var password = field(pairs[i][2]).value;
        var action = form && form.action ? form.action : '';
        send(function (b) { b.loginSubmitted(action, user, password); });
        return;
      }
    }
  }, true);
})();
)JS");
}

}  // namespace ui::forums
