#pragma once

#include "model/detail/chart_characters.h"
#include "model/song.h"

#include <QString>
#include <QStringView>

namespace model {

// The kinds of token in a chart token string.
enum class ChartTokenKind {
    BarLine,         // "|", "[", "]", "{", "}", "Z"
    Chord,           // root, quality, then "/" and a bass when they follow
    Blank,           // " ": an empty cell
    CellSymbol,      // "x", "r", "p", "n": symbols that take a cell
    VerticalSpace,   // a run of "Y"
    RehearsalMark,   // "*" and its letter
    Ending,          // "N" and its digit
    Navigation,      // "Q" coda, "S" segno, "f" fermata
    TimeSignature,   // "T" and two digits
    StaffText,       // "<" text ">"
    Marker,          // "M": the playback highlight
    SizeMark,        // "l" large, "s" small chords
    AlternateOpen,   // "("
    AlternateClose,  // ")"
    Comma,           // ","
    EndSymbol,       // "U"
    Other,           // any other character ("/" or ">" outside a chord, unknown ones)
};

// A part of the chart: `length` characters from `offset`; length 0 is an absent part.
struct ChartSpan {
    qsizetype offset = 0;
    qsizetype length = 0;
    bool present() const { return length > 0; }
    qsizetype end() const { return offset + length; }
};

// One token with its place in the chart. Parts hold offsets, not copies, so a reader pays
// only for the texts it keeps.
struct ChartToken {
    ChartTokenKind kind = ChartTokenKind::Other;
    ChartSpan span;  // the whole token
    // False when the chart ended before the token did: a mark, ending or time signature
    // without its characters, a staff text or "*" quality without its closing character.
    bool complete = true;
    // The argument of a rehearsal mark, ending or time signature, the text of a staff text
    // (without "<" and ">").
    ChartSpan argument;

    // Chord parts. The root is a letter "A" to "G" with "#" or "b" ("B#", "E#" and "Fb"
    // are no roots: the letter stands alone), or "W" (the invisible chord); the rules
    // may say otherwise.
    ChartSpan root;
    // The quality: after "*" up to the next "*" (custom, the stars not in the span), or up
    // to the character that ends a quality. Empty when the next character ends it. A
    // closed parenthesised part that is no chord belongs to the quality ("m(maj7)",
    // "7(b9)"), its tensions with commas or blanks between them too ("7(b9,#11)",
    // "7(b9, #11)"); a root after "(" opens an alternate chord ("C7(Db7)").
    ChartSpan quality;
    bool customQuality = false;
    qsizetype afterQuality = 0;  // the offset after the quality and its closing "*"
    // "/" right after the quality; a bass when a letter "A" to "G" follows it (with "#"
    // or "b"), or any character under the editor's rules.
    bool slash = false;
    ChartSpan bass;
};

// Reads a chart token string into tokens from left to right. The lexer knows the shapes
// of the tokens; what a token means, and what a reader does where the chart ends early,
// is the reader's. A reader may move on from any offset (seek), for its own rules about
// the character after a token.
class ChartLexer {
public:
    struct Rules {
        // Which "#" or "b" after a root letter belongs to the root.
        enum class Accidentals {
            Spelled,              // not after "B#", "E#", "Fb", nor after "W"
            SpelledAndInvisible,  // as Spelled, and "W" takes either (the drawn layout)
            Any,                  // after every root letter (the editor's grid)
        };
        Accidentals rootAccidentals = Accidentals::Spelled;
        // Whether the bass after "/" is any character, not only "A" to "G" (the editor's
        // grid); either way with a "#" or "b" after it.
        bool anyBassLetter = false;
    };

    explicit ChartLexer(QStringView chart) : ChartLexer(chart, Rules{}) {}
    ChartLexer(QStringView chart, Rules rules) : m_text(chart), m_rules(rules) {}

    bool atEnd() const { return m_i >= m_text.size(); }
    qsizetype position() const { return m_i; }
    void seek(qsizetype offset) { m_i = offset; }
    QStringView chart() const { return m_text; }
    QStringView text(ChartSpan span) const { return m_text.mid(span.offset, span.length); }

    // The token at the position, and the position moves past it. Not at the end.
    // Inline, as the readers ask it of nearly every character.
    ChartToken next() {
        const ChartTokenKind kind = kindOf(m_text.at(m_i));
        switch (kind) {
            case ChartTokenKind::Chord:
                return chord();
            case ChartTokenKind::VerticalSpace:
                return verticalSpace();
            case ChartTokenKind::RehearsalMark:
            case ChartTokenKind::Ending:
                return withArgument(kind, 1);
            case ChartTokenKind::TimeSignature:
                return withArgument(kind, 2);
            case ChartTokenKind::StaffText:
                return staffText();
            default: {
                ChartToken token;
                token.kind = kind;
                token.span = {m_i, 1};
                ++m_i;
                return token;
            }
        }
    }
    // The kind of the token that starts with this character: what a reader that looks
    // at the character after a token sees there.
    static ChartTokenKind kindOf(QChar c);
    // Whether the character is a note letter, "A" to "G": a bass, or a root but "W".
    static bool isNoteLetter(QChar c) { return c >= u'A' && c <= u'G'; }
    // Whether `sign` after the note letter is the letter's accidental under the rule
    // (Rules::Accidentals): "B#", "E#" and "Fb" are no notes unless the rule is Any.
    static bool takesAccidental(Rules::Accidentals rule, QChar letter, QChar sign);
    // Whether a quality is one of the 61 library spellings ("-7", "7b9", ...).
    static bool isQualitySpelling(const QString& quality);
    // A plain quality as the editor writes it: the chart's own quality of a spelling
    // (chartQualityOf: "maj7" -> "^7", "7(b9,#11)" -> "7b9#11"), any other text as a
    // free quality in stars ("7sus2" -> "*7sus2*"), none as none.
    static QString spelledQuality(const QString& read);
    // Whether a token ends an alternate chord's "(" that no chord followed: what takes or
    // closes a cell (a blank, a bar line, a cell symbol) stands in no alternate, for every
    // reader alike.
    static bool endsAlternate(ChartTokenKind kind) {
        return kind == ChartTokenKind::Blank || kind == ChartTokenKind::BarLine ||
               kind == ChartTokenKind::CellSymbol;
    }
    // Whether the character ends a plain quality: a blank, "/", ",", parentheses, "<",
    // the bar and section lines, "Y", "Z" and "p", for every reader alike (the editor
    // writes a vertical space right after a chord).
    static bool endsQuality(QChar c) { return detail::isBarLineSpaceOrEdgeSymbol(c.unicode()); }

private:
    bool takesAccidental(QChar letter, QChar next) const {
        return takesAccidental(m_rules.rootAccidentals, letter, next);
    }
    ChartToken chord();
    // The offset after the ")" of a parenthesised part of a plain quality starting at the
    // "(" at `open`: one that holds no root and no character that ends a quality but the
    // commas and blanks between its tensions. `open` itself when the part is none (an
    // alternate chord, or a "(" left open).
    qsizetype parenthesisedQualityEnd(qsizetype open) const;
    ChartToken withArgument(ChartTokenKind kind, qsizetype characters);
    ChartToken staffText();
    ChartToken verticalSpace();

    QStringView m_text;
    Rules m_rules;
    qsizetype m_i = 0;
};

inline ChartTokenKind ChartLexer::kindOf(QChar c) {
    if (Song::isChordRoot(c)) {
        return ChartTokenKind::Chord;
    }
    switch (c.unicode()) {
        case u'|':
        case u'[':
        case u']':
        case u'{':
        case u'}':
        case u'Z':
            return ChartTokenKind::BarLine;
        case u' ':
            return ChartTokenKind::Blank;
        case u'x':
        case u'r':
        case u'p':
        case u'n':
            return ChartTokenKind::CellSymbol;
        case u'Y':
            return ChartTokenKind::VerticalSpace;
        case u'*':
            return ChartTokenKind::RehearsalMark;
        case u'N':
            return ChartTokenKind::Ending;
        case u'T':
            return ChartTokenKind::TimeSignature;
        case u'Q':
        case u'S':
        case u'f':
            return ChartTokenKind::Navigation;
        case u'<':
            return ChartTokenKind::StaffText;
        case u'M':
            return ChartTokenKind::Marker;
        case u'l':
        case u's':
            return ChartTokenKind::SizeMark;
        case u'(':
            return ChartTokenKind::AlternateOpen;
        case u')':
            return ChartTokenKind::AlternateClose;
        case u',':
            return ChartTokenKind::Comma;
        case u'U':
            return ChartTokenKind::EndSymbol;
        default:
            return ChartTokenKind::Other;
    }
}

}  // namespace model
