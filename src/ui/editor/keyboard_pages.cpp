/*
 * Defines the two key pages as arrays of short codes and answers what a code looks like, is called
 * and does. A page is a plain list in key order, and a key's code is the link between the lookups:
 * keyImageName finds its picture, keyAccessibleName its spoken name, keyTitle its caption.
 * keyPress starts from a page and an index and decides whether the code is sent to the editor or
 * text is typed. The pages and the image table are built on first use and then stay unchanged, so
 * references to them remain valid.
 */
#include "ui/editor/keyboard_pages.h"

#include "foundation/localization.h"

#include <QStringList>

#include <algorithm>

namespace ui::editor {
namespace {

// Has to be the same character as the dash on the chord page, because keyTitle finds the minor key
// by comparing with it.
const QString kDash = QStringLiteral("\u2013");

// Copies the codes in order without checking their number, so a list may hold at most
// kKeyboardKeyCount of them. A shorter list leaves the last keys empty, which keyPress treats as
// hidden.
KeyboardPage pageOf(std::initializer_list<const char16_t*> codes) {
    KeyboardPage page;
    std::transform(codes.begin(), codes.end(), page.begin(),
                   [](const char16_t* code) { return QString::fromUtf16(code); });
    return page;
}

// Codes the editor applies to the cursor cell; everything else is typed.
bool isSymbolCode(const QString& text) {
    static const QStringList codes = {
        QStringLiteral("ending"),    QStringLiteral("Q"),        QStringLiteral("S"),
        QStringLiteral("f"),         QStringLiteral("U"),        QStringLiteral("spaceY"),
        QStringLiteral("open"),      QStringLiteral("close"),    QStringLiteral("open_dbl"),
        QStringLiteral("close_dbl"), QStringLiteral("open_rpt"), QStringLiteral("close_rpt"),
        QStringLiteral("final"),     QStringLiteral("n"),        QStringLiteral("%"),
        QStringLiteral("x"),         QStringLiteral("s")};
    // The two prefixes cover the meters and rehearsal marks; other codes must match whole and in
    // case, so "s" is sent while "sus" is typed. "W" is left out on purpose of keyPress, which
    // types it.
    return text.startsWith(u'T') || text.startsWith(u'*') || codes.contains(text);
}

}  // namespace

const KeyboardPage& chordPage() {
    // Three rows of eleven. The empty code at index 22 is the hidden key; it holds a place so that
    // the keys after it keep their index.
    static const KeyboardPage page = pageOf({
        u"C", u"D",   u"E",   u"F",   u"G", u"A", u"B", u"\u266D", u"\u266F", u"+", u"\u2013",  //
        u"1", u"2",   u"3",   u"4",   u"5", u"6", u"7", u"9",      u"\u00F8", u"o", u"\u2206",  //
        u"",  u"sus", u"add", u"alt", u"/", u"n", u"%", u"x",      u"open",   u"s", u"W",
    });
    return page;
}

const KeyboardPage& symbolPage() {
    static const KeyboardPage page = pageOf({
        u"T22",       u"T32",    u"T24",  u"T34",   u"T44",      u"T54",       u"T64",
        u"T74",       u"T38",    u"T58",  u"T68",   u"spaceY",   u"U",         u"*i",
        u"*A",        u"*B",     u"*C",   u"*D",    u"*v",       u"T78",       u"T98",
        u"T12",       u"ending", u"open", u"close", u"open_dbl", u"close_dbl", u"open_rpt",
        u"close_rpt", u"final",  u"Q",    u"S",     u"f",
    });
    return page;
}

// The 38 entries are the 33 of the symbol page and the five added at the end for the chord page;
// "open" is on both pages but listed once. The entries are written through an unchecked iterator,
// so the size has to grow with any code added.
const std::array<std::pair<QString, QString>, 38>& keyImageNames() {
    static const std::array<std::pair<QString, QString>, 38> names = [] {
        std::array<std::pair<QString, QString>, 38> all;
        auto out = all.begin();
        for (const QString& code : symbolPage()) {
            QString image;
            // "T44" becomes "time_signature_44w" and "*A" becomes "rehearsal_mark_Aw". Other codes
            // keep an empty image here and get theirs from the table below.
            if (code.startsWith(u'T')) {
                image = QStringLiteral("time_signature_") + code.mid(1) + u'w';
            } else if (code.startsWith(u'*')) {
                image = QStringLiteral("rehearsal_mark_") + code.mid(1) + u'w';
            }
            *out++ = {code, image};
        }
        const std::pair<const char*, const char*> named[] = {
            {"spaceY", "editor_spaceY"},
            {"U", "editor_end_play_mark"},
            {"ending", "1st_ending_short_w"},
            {"open", "editor_single_barline_open"},
            {"close", "editor_single_barline_close"},
            {"open_dbl", "editor_double_barline_open"},
            {"close_dbl", "editor_double_barline_close"},
            {"open_rpt", "editor_double_barline_open_repeat"},
            {"close_rpt", "editor_double_barline_close_repeat"},
            {"final", "editor_double_barline_final"},
            {"Q", "codaw"},
            {"S", "segnow"},
            {"f", "fermataw"},
        };
        // The last five entries are still blank at this point and match no name; `out` stays at
        // the first of them, ready for the additions below.
        for (auto& [code, image] : all) {
            for (const auto& [c, i] : named) {
                if (code == QLatin1String(c)) {
                    image = QLatin1String(i);
                }
            }
        }
        *out++ = {QStringLiteral("W"), QStringLiteral("editor_invisible_root")};
        *out++ = {QStringLiteral("n"), QStringLiteral("root_nw")};
        *out++ = {QStringLiteral("%"), QStringLiteral("rootbig_xw")};
        *out++ = {QStringLiteral("x"), QStringLiteral("rootbig_rw")};
        *out++ = {QStringLiteral("s"), QStringLiteral("editor_chords_size")};
        return all;
    }();
    return names;
}

std::optional<QString> keyImageName(const QString& code) {
    // The codes in the table are unique, so the first match is the only one. The hidden key's
    // empty code finds nothing.
    for (const auto& [c, image] : keyImageNames()) {
        if (c == code) {
            return image;
        }
    }
    return std::nullopt;
}

QString keyAccessibleName(const QString& code) {
    // The length test makes sure there are two digits to split; "T44" gives "4" + "/" + "4".
    if (code.startsWith(u'T') && code.size() >= 3) {
        // "T44" four-four, "T12" twelve-eight: the beat unit is the last digit but for 12/8.
        const QString meter = code == QStringLiteral("T12")
                                  ? QStringLiteral("12/8")
                                  : code.mid(1, code.size() - 2) + u'/' + code.right(1);
        return foundation::trFormat(QStringLiteral("editor.key.time_signature"), meter);
    }
    // Only capital letters name a mark by its letter; "*i" and "*v" fall through to the table,
    // where they have names of their own.
    if (code.size() == 2 && code.startsWith(u'*') && code.at(1).isUpper()) {
        return foundation::trFormat(QStringLiteral("editor.key.rehearsal_mark"), code.mid(1));
    }
    static const std::pair<const char*, const char*> named[] = {
        {"*i", "editor.key.intro"},
        {"*v", "editor.key.verse"},
        {"spaceY", "editor.key.row_space"},
        {"U", "editor.key.end_mark"},
        {"ending", "editor.key.ending"},
        {"open", "editor.key.open_barline"},
        {"close", "editor.key.close_barline"},
        {"open_dbl", "editor.key.open_double"},
        {"close_dbl", "editor.key.close_double"},
        {"open_rpt", "editor.key.open_repeat"},
        {"close_rpt", "editor.key.close_repeat"},
        {"final", "editor.key.final"},
        {"Q", "editor.key.coda"},
        {"S", "editor.key.segno"},
        {"f", "editor.key.fermata"},
        {"W", "editor.key.invisible_root"},
        {"n", "editor.key.no_chord"},
        {"%", "editor.key.repeat_bar"},
        {"x", "editor.key.repeat_two_bars"},
        {"s", "editor.key.chord_size"},
    };
    for (const auto& [c, key] : named) {
        if (code == QLatin1String(c)) {
            return foundation::tr(QLatin1String(key));
        }
    }
    return {};
}

QString keyTitle(const QString& code, bool useMForMinor) {
    // The whole code has to be the dash, so no other key changes with the setting.
    if (code == kDash && useMForMinor) {
        return QStringLiteral("m");
    }
    return code;
}

std::optional<KeyPress> keyPress(const KeyboardPage& page, int index, bool useMForMinor) {
    // The range is tested first, because std::array does not check an index in square brackets.
    if (index < 0 || index >= kKeyboardKeyCount || page[index].isEmpty()) {
        return std::nullopt;
    }
    const QString& code = page[index];
    // Tested before any title is made, so a code reaches the editor exactly as the page spells it.
    if (isSymbolCode(code)) {
        return KeyPress{true, code};
    }
    // The invisible root starts a bass note at once.
    if (code == u'W') {
        return KeyPress{false, QStringLiteral("W/")};
    }
    // Typing goes through keyTitle, so the minor key enters the same "m" or dash that it shows.
    return KeyPress{false, keyTitle(code, useMForMinor)};
}

}  // namespace ui::editor
