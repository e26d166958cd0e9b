#include "model/chord_spelling.h"

#include "model/catalogues.h"
#include "model/text_helpers.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace model {
namespace {

bool isChartQuality(const QString& quality) {
    return chordQualitiesArray().contains(quality);
}

// A spelling of the generic families that is one of the chart's qualities.
std::optional<QString> genericChartQuality(const QString& written) {
    const QString generic = genericQualityFromQuality(written);
    if (generic != written && isChartQuality(generic)) {
        return generic;
    }
    return std::nullopt;
}

// Signs of other fonts and keyboards (the minus sign and the en dash for minor), and the
// parentheses of "m(maj7)" with the commas and blanks between the tensions in them
// ("7(b9, #11)").
constexpr std::pair<const char16_t*, const char16_t*> kSpellingSigns[] = {
    {u"\u0394", u"^"}, {u"\u2206", u"^"}, {u"\u00f8", u"h"}, {u"\u00b0", u"o"},
    {u"\u266d", u"b"}, {u"\u266f", u"#"}, {u"\u2212", u"-"}, {u"\u2013", u"-"},
    {u"(", u""},       {u")", u""},       {u",", u""},       {u" ", u""},
};

// Words anywhere in the quality; a capital "M" left is major ("CmM7", "CM7").
constexpr std::pair<const char16_t*, const char16_t*> kSpellingWords[] = {
    {u"MAJ", u"^"}, {u"Maj", u"^"},    {u"maj", u"^"},  {u"min", u"-"}, {u"dim", u"o"},
    {u"aug", u"+"}, {u"sus4", u"sus"}, {u"sus2", u"2"}, {u"M", u"^"},
};

// Short forms at the quality's start only: "m" stands for minor there ("Cm7"), "ma" and
// "mi" for major and minor ("Cma7", "Cmi7").
constexpr std::pair<const char16_t*, const char16_t*> kSpellingStarts[] = {
    {u"ma", u"^"},
    {u"mi", u"-"},
    {u"m", u"-"},
};

QString keyboardSpelling(const QString& written) {
    QString text = written;
    for (const auto& [sign, chart] : kSpellingSigns) {
        text.replace(QString::fromUtf16(sign), QString::fromUtf16(chart));
    }
    for (const auto& [word, chart] : kSpellingWords) {
        text.replace(QString::fromUtf16(word), QString::fromUtf16(chart));
    }
    for (const auto& [start, chart] : kSpellingStarts) {
        const QString prefix = QString::fromUtf16(start);
        if (text.startsWith(prefix)) {
            text.replace(0, prefix.size(), QString::fromUtf16(chart));
            break;
        }
    }
    return text;
}

// The tensions after the quality's base in the order the chart writes them: "7#11b9"
// -> "7b9#11". The base runs to the first "#" or "b" before a digit; the rest must be
// such tensions alone.
std::optional<QString> reorderedTensions(const QString& text) {
    qsizetype start = 0;
    while (start + 1 < text.size() &&
           !((text[start] == u'#' || text[start] == u'b') && text[start + 1].isDigit())) {
        ++start;
    }
    QStringList tensions;
    for (qsizetype i = start; i < text.size();) {
        if ((text[i] != u'#' && text[i] != u'b') || i + 1 >= text.size() ||
            !text[i + 1].isDigit()) {
            return std::nullopt;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text[end].isDigit()) {
            ++end;
        }
        tensions.append(text.mid(i, end - i));
        i = end;
    }
    constexpr qsizetype kMostTensions = 3;  // the chart's qualities hold two at most
    if (tensions.size() < 2 || tensions.size() > kMostTensions) {
        return std::nullopt;
    }
    std::sort(tensions.begin(), tensions.end());
    do {
        const QString candidate = text.left(start) + tensions.join(QString());
        if (isChartQuality(candidate)) {
            return candidate;
        }
    } while (std::next_permutation(tensions.begin(), tensions.end()));
    return std::nullopt;
}

}  // namespace

std::optional<QString> chartQualityOf(const QString& written) {
    if (written.isEmpty()) {
        return QStringLiteral("");
    }
    if (written.startsWith(u'*')) {
        return std::nullopt;
    }
    if (isChartQuality(written)) {
        return written;
    }
    if (std::optional<QString> generic = genericChartQuality(written)) {
        return generic;
    }
    const QString spelled = keyboardSpelling(written);
    if (isChartQuality(spelled)) {
        return spelled;
    }
    if (std::optional<QString> generic = genericChartQuality(spelled)) {
        return generic;
    }
    return reorderedTensions(spelled);
}

}  // namespace model
