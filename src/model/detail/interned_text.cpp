// Shared texts of the tokens every chart repeats: copies of literals need no
// reference counting and no allocation, which keeps a parse cheap.
#include "model/detail/interned_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace model::detail {
namespace {

// Must stay above the 62 entries of kQualities: a lookup of an unknown text stops only at a free
// slot, so a full table would make it loop forever.
constexpr std::size_t kSlots = 256;

// Mixes each UTF-16 unit into an unsigned number that may wrap. With 256 slots only its lowest
// byte counts, so a 32-bit and a 64-bit size_t give the same slot. For "5" the start's low byte
// 197 becomes 240 after the exclusive or with 53, and 240 times 147, the multiplier's low byte,
// leaves slot 208.
std::size_t slotOf(QStringView text) {
    std::size_t hash = 2166136261u;
    for (const QChar c : text) {
        hash = (hash ^ c.unicode()) * 16777619u;
    }
    return hash % kSlots;
}

// The qualities of the chart grammar and the no-chord "n".
const QString kQualities[] = {
    QStringLiteral("5"),      QStringLiteral("2"),      QStringLiteral("add9"),
    QStringLiteral("+"),      QStringLiteral("o"),      QStringLiteral("h"),
    QStringLiteral("sus"),    QStringLiteral("^"),      QStringLiteral("-"),
    QStringLiteral("^7"),     QStringLiteral("-7"),     QStringLiteral("7"),
    QStringLiteral("7sus"),   QStringLiteral("h7"),     QStringLiteral("o7"),
    QStringLiteral("^9"),     QStringLiteral("^13"),    QStringLiteral("6"),
    QStringLiteral("69"),     QStringLiteral("^7#11"),  QStringLiteral("^9#11"),
    QStringLiteral("^7#5"),   QStringLiteral("-6"),     QStringLiteral("-69"),
    QStringLiteral("-^7"),    QStringLiteral("-^9"),    QStringLiteral("-9"),
    QStringLiteral("-11"),    QStringLiteral("-7b5"),   QStringLiteral("h9"),
    QStringLiteral("-b6"),    QStringLiteral("-#5"),    QStringLiteral("9"),
    QStringLiteral("7b9"),    QStringLiteral("7#9"),    QStringLiteral("7#11"),
    QStringLiteral("7b5"),    QStringLiteral("7#5"),    QStringLiteral("9#11"),
    QStringLiteral("9b5"),    QStringLiteral("9#5"),    QStringLiteral("7b13"),
    QStringLiteral("7#9#5"),  QStringLiteral("7#9b5"),  QStringLiteral("7#9#11"),
    QStringLiteral("7b9#11"), QStringLiteral("7b9b5"),  QStringLiteral("7b9#5"),
    QStringLiteral("7b9#9"),  QStringLiteral("7b9b13"), QStringLiteral("7alt"),
    QStringLiteral("13"),     QStringLiteral("13#11"),  QStringLiteral("13b9"),
    QStringLiteral("13#9"),   QStringLiteral("7b9sus"), QStringLiteral("7susadd3"),
    QStringLiteral("9sus"),   QStringLiteral("13sus"),  QStringLiteral("7b13sus"),
    QStringLiteral("11"),     QStringLiteral("n")};

// Open addressing over kQualities; -1 marks a free slot.
const std::array<int, kSlots>& qualitySlots() {
    // Built on the first call and only read afterwards. The slots hold indices into kQualities,
    // not texts.
    static const std::array<int, kSlots> slots = [] {
        std::array<int, kSlots> table;
        table.fill(-1);
        for (int q = 0; q < static_cast<int>(std::size(kQualities)); ++q) {
            std::size_t slot = slotOf(kQualities[q]);
            // A taken slot sends the entry to the next one, wrapping from 255 to 0.
            // internedQuality walks the same way, so the two steps must stay alike.
            while (table[slot] >= 0) {
                slot = (slot + 1) % kSlots;
            }
            table[slot] = q;
        }
        return table;
    }();
    return slots;
}

}  // namespace

QString internedNote(QStringView note) {
    static const QString kNotes[] = {
        QStringLiteral("A"),  QStringLiteral("A#"), QStringLiteral("Ab"), QStringLiteral("B"),
        QStringLiteral("B#"), QStringLiteral("Bb"), QStringLiteral("C"),  QStringLiteral("C#"),
        QStringLiteral("Cb"), QStringLiteral("D"),  QStringLiteral("D#"), QStringLiteral("Db"),
        QStringLiteral("E"),  QStringLiteral("E#"), QStringLiteral("Eb"), QStringLiteral("F"),
        QStringLiteral("F#"), QStringLiteral("Fb"), QStringLiteral("G"),  QStringLiteral("G#"),
        QStringLiteral("Gb"),
    };
    if (note.size() >= 1 && note.size() <= 2 && note.at(0) >= u'A' && note.at(0) <= u'G') {
        // kNotes holds three texts per letter, natural, sharp and flat in that order, so no search
        // is needed: "Gb" is 6 * 3 + 2 = 20, the last entry.
        const std::size_t base = (note.at(0).unicode() - u'A') * 3;
        if (note.size() == 1) {
            return kNotes[base];
        }
        if (note.at(1) == u'#' || note.at(1) == u'b') {
            return kNotes[base + (note.at(1) == u'#' ? 1 : 2)];
        }
    }
    return note.toString();
}

QString internedCharacter(QChar c) {
    constexpr char16_t kFirst = u' ';
    constexpr char16_t kLast = u'~';
    // One text for each of the 95 characters from blank to "~". They are allocated once and are no
    // literals, so copies share them through Qt's reference count.
    static const std::array<QString, kLast - kFirst + 1> kCharacters = [] {
        std::array<QString, kLast - kFirst + 1> texts;
        for (char16_t u = kFirst; u <= kLast; ++u) {
            texts[u - kFirst] = QString(QChar(u));
        }
        return texts;
    }();
    const char16_t u = c.unicode();
    return u >= kFirst && u <= kLast ? kCharacters[u - kFirst] : QString(c);
}

QString internedQuality(QStringView quality) {
    const auto& slots = qualitySlots();
    for (std::size_t slot = slotOf(quality);; slot = (slot + 1) % kSlots) {
        const int index = slots[slot];
        // A free slot proves the text is in no later slot either, because entries are never
        // removed. The empty quality ends here too, as kQualities has no empty entry.
        if (index < 0) {
            return quality.toString();
        }
        const QString& candidate = kQualities[index];
        // Different texts can meet on one path, so the text itself decides. Sizes come first
        // because std::equal reads as many characters of the candidate as the quality has.
        if (candidate.size() == quality.size() &&
            std::equal(quality.begin(), quality.end(), candidate.constBegin())) {
            return candidate;
        }
    }
}

}  // namespace model::detail
