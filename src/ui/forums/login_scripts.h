#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include "ui/forums/forum_addresses.h"

namespace ui::forums {

// The ids of a login form's name and password fields.
struct LoginFields {
    QString userNameId;
    QString passwordId;
};

// The fields to fill on `page` when it is one of the forum's two login pages, reached
// over https (or on the loopback host, which browsers trust as well); else nothing. A
// login page on any other host, or over plain http, is never filled.
std::optional<LoginFields> loginFieldsForPage(const QUrl& page, const ForumAddresses& addresses);

// `value` written as the content of a single-quoted script string: backslash, both
// quotes, carriage return, line feed, "<" and the line and paragraph separators become
// escape sequences, so no stored text can end the string, the script or add script.
QString escapedForScriptString(const QString& value);

// The script that sets the field with id `fieldId` to `value`.
QString fillScript(const QString& fieldId, const QString& value);

// The script injected (isolated from the page's own scripts) into every page of the
// forum's host: it reports each trusted click on a link and the login form's submission
// through the web channel object "forumBridge".
QString bridgeScript();

}  // namespace ui::forums
