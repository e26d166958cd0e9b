#include "model/zorvi_coder.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace model::ZorviCoder {
namespace {

// "~" starts no chart and is no chart token; the tag, the substitutes and the
// permutation below are fixed for good: stored files and sent links depend on them.
constexpr char16_t kTag[] = u"~zvbChart~";
constexpr qsizetype kTagLength = 10;
constexpr qsizetype kBlockLength = 50;

struct Substitution {
    const char16_t* plain;
    const char16_t* substitute;
    qsizetype length;
};

// Tested in this order. Each substitute starts with "~", which chart tokens never use
// outside staff texts and free qualities, and holds no other "~", so a substitute can
// only be found where one was put.
constexpr std::array<Substitution, 3> kSubstitutions = {{
    {u"T44", u"~4!", 3},
    {u"*A[", u"~a(", 3},
    {u"| ", u"~)", 2},
}};

// Nested stretches [begin, end) of a block, reversed in this order; the inverse
// applies them in the opposite order.
constexpr std::array<std::pair<int, int>, 5> kReversals = {{
    {0, 50},
    {4, 46},
    {9, 31},
    {31, 44},
    {13, 27},
}};

// Replaces every `from` sequence starting at positions 0 to size - 5 by `to`, on the
// text's units directly (the load unscrambles every chart of the library).
void substitute(QString& text, bool forward) {
    const qsizetype last = text.size() - 5;
    if (last < 0) {
        return;
    }
    std::array<char16_t, kSubstitutions.size()> firsts{};
    for (size_t k = 0; k < kSubstitutions.size(); ++k) {
        firsts[k] = (forward ? kSubstitutions[k].plain : kSubstitutions[k].substitute)[0];
    }
    char16_t* const units = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i <= last; ++i) {
        // Most units start no sequence.
        if (std::find(firsts.begin(), firsts.end(), units[i]) == firsts.end()) {
            continue;
        }
        for (const Substitution& s : kSubstitutions) {
            const char16_t* from = forward ? s.plain : s.substitute;
            const char16_t* to = forward ? s.substitute : s.plain;
            if (units[i] == from[0] && std::equal(from, from + s.length, units + i)) {
                std::copy(to, to + s.length, units + i);
                i += s.length - 1;
                break;
            }
        }
    }
}

// The text as its elements: a surrogate pair is one element, any other unit one.
// Permuting elements instead of units keeps pairs whole; a text without surrogates
// has one element per unit, so it is permuted exactly unit by unit.
QList<QStringView> elementsOf(const QString& text) {
    QList<QStringView> elements;
    elements.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        elements.append(QStringView(text).mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return elements;
}

template <typename Iterator>
void permuteBlocks(Iterator begin, qsizetype count, bool forward) {
    for (qsizetype start = 0; start + kBlockLength + 2 <= count; start += kBlockLength) {
        const Iterator block = begin + start;
        if (forward) {
            for (const auto& [b, e] : kReversals) {
                std::reverse(block + b, block + e);
            }
        } else {
            for (auto it = kReversals.rbegin(); it != kReversals.rend(); ++it) {
                std::reverse(block + it->first, block + it->second);
            }
        }
    }
}

bool hasSurrogates(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Taken by value: a text the caller hands over is permuted in its own buffer.
QString permuted(QString text, bool forward) {
    if (!hasSurrogates(text)) {
        permuteBlocks(text.begin(), text.size(), forward);
        return text;
    }
    QList<QStringView> elements = elementsOf(text);
    permuteBlocks(elements.begin(), elements.size(), forward);
    QString result;
    result.reserve(text.size());
    for (const QStringView element : elements) {
        result.append(element);
    }
    return result;
}

}  // namespace

QString tag() {
    return QString::fromUtf16(kTag, kTagLength);
}

QString nascondi(const QString& plain) {
    if (plain.size() < 5) {
        return plain;
    }
    QString text = plain;
    substitute(text, true);
    return tag() + permuted(std::move(text), true);
}

QString sbroglia(const QString& stored) {
    if (stored.size() <= kTagLength || !stored.startsWith(QStringView(kTag, kTagLength))) {
        return stored;
    }
    QString text = permuted(stored.mid(kTagLength), false);
    substitute(text, false);
    return text;
}

}  // namespace model::ZorviCoder
