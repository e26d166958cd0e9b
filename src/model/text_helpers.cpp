/*
 * Collects text operations for titles, file names, links, styles, volumes and chord symbols. Most
 * are independent and without state; the shared parts are the trimming functions, codePointAt()
 * for characters outside the basic plane, and lookup() for the chord tables. The two normalizing
 * functions for qualities try their own table first and send qualities starting with "*" to
 * genericQualityFromQuality(). Texts are not changed in place: each function returns a new value,
 * and several take care to return an empty text rather than a null one.
 */
#include "model/text_helpers.h"

#include "model/chart_lexer.h"
#include "model/platform_text.h"
#include "model/song.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace model {
namespace {

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

// First match wins: the first row whose key equals `text`.
QString lookup(Pairs table, const QString& text) {
    for (const auto& [from, to] : table) {
        if (text == QLatin1String(from)) {
            return QString::fromLatin1(to);
        }
    }
    // Null means that no row matched; callers test isNull() and then keep their input.
    return {};
}

bool isBreak(QChar c) {
    return c.isSpace() || c == u'\u0085' || c == u'\u2028' || c == u'\u2029';
}

char32_t codePointAt(const QString& text, qsizetype i) {
    // Needs i inside the text. A surrogate without its partner is returned as it stands, so
    // callers advance by one unit.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
    }
    return text.at(i).unicode();
}

// The length of the composed character sequence at i: a code point and its marks.
qsizetype composedLength(const QString& text, qsizetype i) {
    // Counts UTF-16 units, not characters: "e" followed by a combining accent gives 2. Joiners and
    // variation selectors are taken in too, but a base character after a joiner starts a new
    // sequence.
    qsizetype end = i + (codePointAt(text, i) > 0xFFFF ? 2 : 1);
    while (end < text.size()) {
        const char32_t next = codePointAt(text, end);
        if (!QChar::isMark(next) && next != 0x200D && !(next >= 0xFE00 && next <= 0xFE0F)) {
            break;
        }
        end += next > 0xFFFF ? 2 : 1;
    }
    return end - i;
}

}  // namespace

bool contains(const QString& text, const QString& part) {
    // An empty part counts as not contained, whereas QString::contains() would find it in every
    // text.
    return !part.isEmpty() && text.contains(part);
}

bool containsAnyOfTheStringsInArray(const QString& text, const QStringList& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&text](const QString& part) { return contains(text, part); });
}

QString removeTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    return text.left(end);
}

QString stringByTrimmingSpaces(const QString& text) {
    const QString trimmed = stringByTrimmingPreceedingSpaces(text);
    return removeTrailingSpaces(trimmed);
}

QString stringByTrimmingPreceedingSpaces(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u' ') {
        ++start;
    }
    const QString rest = text.mid(start);
    // Null or all-blank input gives an empty, non-null text, so the result still reads as set.
    // Tabs and line breaks are not trimmed.
    return rest.isNull() ? QStringLiteral("") : rest;
}

QString safeFilename(const QString& text) {
    QString name = text;
    // Each character is replaced one for one, so the length stays the same, but different titles
    // can end up equal: "Why?" and "Why*" both become "Why_".
    for (const QChar c : QStringLiteral("?:/=*&+")) {
        name.replace(c, u'_');
    }
    return name;
}

QString zorviCapitalizedString(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // The loop runs one step past the last character to close the final word, so the end test
        // must come before text.at(i).
        if (i == text.size() || isBreak(text.at(i))) {
            words.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    QString result;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words.at(w);
        if (!word.isEmpty()) {
            const qsizetype first = codePointAt(word, 0) > 0xFFFF ? 2 : 1;
            // Only the first character changes and the rest keeps its case, unlike
            // capitalizedString(): "mcCOY" becomes "McCOY".
            result += capitalizedFirstCharacter(word.left(first)) + word.mid(first);
        }
        if (w + 1 < words.size()) {
            // Each break becomes one blank, and neighbouring breaks leave empty words between
            // them, so two tabs become two blanks.
            result += u' ';
        }
    }
    return result;
}

QString firstLetterOfSongTitle(const QString& title) {
    if (title.isEmpty()) {
        return {};
    }
    const QChar first = title.at(0);
    // All titles starting with a digit share the "#" entry; other signs stand for themselves.
    if (first >= u'0' && first <= u'9') {
        return QStringLiteral("#");
    }
    return capitalizedFirstCharacter(title.left(codePointAt(title, 0) > 0xFFFF ? 2 : 1));
}

int valueOfGlobalTranspositionString(const QString& setting) {
    // Each value is the distance in semitones from the named note up to C: Bb to C is 2, Eb to C
    // is 9, F to C is 7 and G to C is 5. Any other text, or another spelling, means no
    // transposition.
    if (setting == u"Bb") {
        return 2;
    }
    if (setting == u"Eb") {
        return 9;
    }
    if (setting == u"F") {
        return 7;
    }
    if (setting == u"G") {
        return 5;
    }
    return 0;
}

QString stringByRemovingPositionMarkers(const QString& text) {
    // Read as the chart's tokens: "|M" inside a staff text or a free quality is text.
    QString result;
    result.reserve(text.size());
    ChartLexer lexer(text);
    bool afterOpening = false;
    while (!lexer.atEnd()) {
        const ChartToken token = lexer.next();
        const bool marker = token.kind == ChartTokenKind::Marker;
        // A marker is dropped only directly after an opening bar line; elsewhere it is copied like
        // any other token.
        if (!(marker && afterOpening)) {
            result.append(lexer.text(token.span));
        }
        const QChar c = text.at(token.span.offset);
        // Set anew for every token, dropped markers included, so a second marker in a row is kept.
        afterOpening =
            token.kind == ChartTokenKind::BarLine && (c == u'|' || c == u'[' || c == u'{');
    }
    return result;
}

QString escapedStringForURL(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("");
    }
    // Left as they are: the unreserved characters and the reserved ones a URL may hold,
    // less "?=&+(),", which are escaped although they are legal.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*';/:@$")));
}

QString cleanedStringForURL(const QString& text) {
    if (text.isEmpty()) {
        return QStringLiteral("");
    }
    return QString(text).remove(u'=');
}

QString styleAsClassName(const QString& styleName) {
    QString name = styleName;
    // Turns "Jazz-Medium Swing" into "JazzMediumSwing"; both the hyphen and the en dash go.
    for (const QChar c : QStringLiteral(" -\u2013/:")) {
        name.remove(c);
    }
    return name;
}

QString stringOfMaxLength(const QString& text, qsizetype n) {
    // The length is counted in UTF-16 units.
    return text.size() > n ? text.left(n) : text;
}

QString changeHexVolumeBy(const QString& hexVolume, int n) {
    bool ok = false;
    const qint64 value = hexVolume.toLongLong(&ok, 16);
    // Text that is not hexadecimal counts as 0, and the result is held between 0 and 127. "5a"
    // moved by 10 is 90 + 10 = 100, written "64"; "7f" moved up stays "7f".
    const qint64 moved = std::clamp<qint64>((ok ? value : 0) + n, 0, 127);
    return QString::number(moved, 16).rightJustified(2, u'0');
}

QString stringByRemovingEmoji(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = composedLength(text, i);
        const char16_t unit = text.at(i).unicode();
        const char32_t codePoint = codePointAt(text, i);
        const bool symbol = unit >= 0x2100 && unit <= 0x26FF;
        const bool emoji = codePoint > 0xFFFF && codePoint >= 0x1D000 && codePoint <= 0x1F77F;
        // The first code point decides for the whole sequence, so a variation selector goes
        // together with its symbol. The lower range also covers signs such as "♭" and "♯", which
        // are removed as well.
        if (!symbol && !emoji) {
            result.append(QStringView(text).mid(i, length));
        }
        i += length;
    }
    return result;
}

QString cleanTitleForSearchOnTheWeb(const QString& title) {
    // The article is moved before the cut at the parenthesis because it is recognised only at the
    // very end of the title.
    QString text = Song::titleWithArticleInTheFront(title);
    const qsizetype parenthesis = text.indexOf(u'(');
    if (parenthesis >= 0) {
        text = text.left(parenthesis);
    }
    for (char d = '1'; d <= '9'; ++d) {
        // Removes a separate closing number, so "Tune 2" becomes "Tune". "Take 12" stays because
        // no blank precedes its last digit, and "So 2" stays because it has fewer than five
        // characters.
        if (text.size() >= 5 && text.endsWith(QString(u' ') + QLatin1Char(d))) {
            text.chop(2);
        }
    }
    return stringByTrimmingSpaces(text);
}

QString chordDiagramNormalizedRoot(const QString& root) {
    if (root.isNull()) {
        return QStringLiteral("");
    }
    // Brings enharmonic roots to one spelling, flats except for "F#". A root not listed, such as
    // "B#", passes unchanged.
    const QString mapped = lookup(
        {{"C#", "Db"}, {"D#", "Eb"}, {"Gb", "F#"}, {"G#", "Ab"}, {"A#", "Bb"}, {"Cb", "B"}}, root);
    return mapped.isNull() ? root : mapped;
}

QString chordDiagramNormalizedQuality(const QString& quality) {
    if (quality.isNull()) {
        return {};
    }
    const QString mapped = lookup({{"^", "^7"},
                                   {"h", "h7"},
                                   {"-7b5", "h7"},
                                   {"11", "7sus"},
                                   {"7b13", "7#5"},
                                   {"7b5", "7#11"},
                                   {"9b5", "9#11"},
                                   {"7#9b5", "7#9#11"},
                                   {"7b9b5", "7b9#11"},
                                   {"7b9b13", "7b9#5"}},
                                  quality);
    if (!mapped.isNull()) {
        return mapped;
    }
    if (quality.startsWith(u'*')) {
        // The asterisks are removed before the generic lookup: "*min7*" becomes "min7" and then
        // "-7". The result does not return to the table above, so "11" gives "7sus" but "*11*"
        // gives "9sus".
        return genericQualityFromQuality(QString(quality).remove(u'*'));
    }
    return quality;
}

QString chordScalesNormalizedQuality(const QString& quality) {
    if (quality.isNull()) {
        return {};
    }
    // Fewer rows than for the diagrams, so altered chords keep their own name: "7b5" stays here,
    // while chordDiagramNormalizedQuality() turns it into "7#11".
    const QString mapped =
        lookup({{"^", "^7"}, {"h", "h7"}, {"-7b5", "h7"}, {"11", "7sus"}}, quality);
    if (!mapped.isNull()) {
        return mapped;
    }
    if (quality.startsWith(u'*')) {
        return genericQualityFromQuality(QString(quality).remove(u'*'));
    }
    return quality;
}

QString genericQualityFromQuality(const QString& quality) {
    // No quality at all means a major chord, so "*" alone also ends up as "maj" once its asterisk
    // is removed.
    if (quality.isEmpty()) {
        return QStringLiteral("maj");
    }
    // Matches the whole text with its case and substitutes once; unknown qualities come back
    // unchanged.
    const QString mapped =
        lookup({{"m7b5", "h7"},      {"h", "h7"},         {"-7b5", "h7"},      {"m", "-"},
                {"min", "-"},        {"m6", "-6"},        {"min6", "-6"},      {"m7", "-7"},
                {"min7", "-7"},      {"min9", "-9"},      {"m9", "-9"},        {"min11", "-11"},
                {"m11", "-11"},      {"m+5", "-#5"},      {"m#5", "-#5"},      {"-+5", "-#5"},
                {"-^", "-^7"},       {"m^", "-^7"},       {"aug", "+"},        {"add2", "add9"},
                {"add6", "6"},       {"dim", "o"},        {"dim7", "o7"},      {"maj7", "^7"},
                {"^", "^7"},         {"maj9", "^9"},      {"maj13", "^13"},    {"7b5", "7#11"},
                {"7+", "7#5"},       {"+7", "7#5"},       {"7b13", "7#5"},     {"9b5", "9#11"},
                {"7#9b5", "7#9#11"}, {"7b9b5", "7b9#11"}, {"7b9#5", "7b9b13"}, {"11", "9sus"},
                {"sus4", "sus"},     {"7sus4", "7sus"},   {"sus7", "7sus"}},
               quality);
    return mapped.isNull() ? quality : mapped;
}

QString chordDiagrmInversionNormalizedToRoot(const QString& note, const QString& root) {
    // Built once, on the first call. Each row is a root, a colon and blank-separated pairs
    // "from>to", so the parser below depends on single blanks.
    static const QHash<QString, QHash<QString, QString>> kRespellings = [] {
        const char* rows[] = {
            "C:F#>Gb Ab>G#",
            "C#:C>B# F>E# Ab>G# A>G##",
            "Db:E>Fb F#>Gb G>Abb B>Cb",
            "D:Db>C# Bb>A#",
            "D#:Db>C# D>C## G>F## Ab>G# Bb>A# B>A##",
            "Eb:F#>Gb A>Bbb",
            "E:C>B# Eb>D# Ab>G#",
            "F:Db>C# B>Cb",
            "F#:Db>C# D>C## F>E# Bb>A#",
            "Gb:C>Dbb E>Fb A>Bbb B>Cb",
            "G:Eb>D#",
            "G#:C>B# Db>C# Eb>D# E>D## G>F##",
            "Ab:D>Ebb F#>Gb B>Cb",
            "A:Db>C# F>E# Ab>G#",
            "A#:Db>C# D>C## Eb>D# F>E# F#>E## Ab>G# A>G##",
            "Bb:E>Fb",
            "B:Eb>D# G>F## Bb>A#",
        };
        QHash<QString, QHash<QString, QString>> table;
        for (const char* row : rows) {
            const QString line = QString::fromLatin1(row);
            const qsizetype colon = line.indexOf(u':');
            // The reference is used only within this pass, since adding the next root may move the
            // entries of the hash.
            QHash<QString, QString>& pairs = table[line.left(colon)];
            for (const QString& pair : line.mid(colon + 1).split(u' ')) {
                pairs.insert(pair.section(u'>', 0, 0), pair.section(u'>', 1, 1));
            }
        }
        return table;
    }();
    const auto row = kRespellings.constFind(root);
    if (row == kRespellings.constEnd()) {
        return note;
    }
    // For root "E" the note "Ab" becomes "G#", the third of the chord. A note without a pair is
    // returned as given, like any note over a root without a row.
    return row->value(note, note);
}

}  // namespace model
