/*
 * Parses leading integers, changes letter case, orders names and formats numbers. Integer parsing
 * and word splitting share isWhiteSpace(), so a character added there affects both.
 * capitalizedString() walks the text and hands the first character of each word to
 * capitalizedFirstCharacter(), which also works alone. The only state kept between calls is one
 * collator per thread.
 */
#include "model/platform_text.h"

#include <QCollator>
#include <QLocale>

#include <limits>

namespace model {
namespace {

bool isWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

}  // namespace

qint64 integerValue(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isWhiteSpace(text.at(i))) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    constexpr quint64 kLimit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const auto digit = static_cast<quint64>(text.at(i).unicode() - u'0');
        // The magnitude stops at kLimit + 1, which is 9223372036854775808, the size of the lowest
        // qint64. The test comes before the multiplication, so value cannot wrap, and once at the
        // cap it stays there.
        value = value > (kLimit + 1 - digit) / 10 ? kLimit + 1 : value * 10 + digit;
    }
    if (negative) {
        // The lowest value is returned directly because its magnitude does not fit a qint64 and
        // could not be negated.
        return value > kLimit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(value);
    }
    return value > kLimit ? std::numeric_limits<qint64>::max() : static_cast<qint64>(value);
}

QString capitalizedFirstCharacter(const QString& character) {
    if (character.isEmpty()) {
        return character;
    }
    const qsizetype firstLength = character.at(0).isHighSurrogate() && character.size() > 1 ? 2 : 1;
    const char32_t codePoint = firstLength == 2
                                   ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                   : character.at(0).unicode();
    // The upper-case text is used when the character has no differing title-case form. It is a
    // string because one character can become several, as "ß" becomes "SS".
    QString result = QString::fromUcs4(&codePoint, 1).toUpper();
    const char32_t title = QChar::toTitleCase(codePoint);
    if (title != codePoint) {
        result = QString::fromUcs4(&title, 1);
    }
    return result + character.mid(firstLength);
}

QString capitalizedString(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isWhiteSpace(c)) {
            result.append(c);
            atWordStart = true;
            continue;
        }
        // A surrogate pair is handled as one piece, since its halves have no case of their own.
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, length);
        result.append(atWordStart ? capitalizedFirstCharacter(piece.toLower()) : piece.toLower());
        atWordStart = false;
        i += length - 1;
    }
    return result;
}

int localizedCaseInsensitiveCompare(const QString& a, const QString& b) {
    // Built on the first call in each thread, so threads do not share a collator.
    thread_local QCollator collator = [] {
        QCollator c(QLocale::system());
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int order = collator.compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QString formatFloat(double value) {
    // QString::asprintf formats with the C locale, unlike snprintf under LC_NUMERIC.
    return QString::asprintf("%f", value);
}

}  // namespace model
