#pragma once

namespace model::detail {

// The characters that end a chord quality: a blank, "/", ",", parentheses, "<", the bar
// and section lines, "Y", "Z" and "p". Inline, as the parser asks it of every character
// of every quality.
constexpr bool isBarLineSpaceOrEdgeSymbol(char16_t c) {
    switch (c) {
        case u' ':
        case u'/':
        case u',':
        case u')':
        case u'(':
        case u'<':
        case u'|':
        case u'[':
        case u']':
        case u'{':
        case u'}':
        case u'Y':
        case u'Z':
        case u'p':
            return true;
        default:
            return false;
    }
}

}  // namespace model::detail
