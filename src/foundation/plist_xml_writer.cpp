/*
 * Builds the text of an XML property list in one growing buffer, without a tree of values. An
 * opened container is first just an entry on a stack, and its opening tag is written when a child
 * or key arrives, so that a container closed before that becomes one self-closing tag. Calls have
 * to nest as the document does, with the end call matching the innermost open container. The first
 * error is kept while later calls go on writing, and finish() then returns that error instead of
 * the bytes.
 */
#include "foundation/plist_xml_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/property_list.h"

namespace foundation {
namespace {

constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr char kFooter[] = "</plist>\n";

}  // namespace

PlistXmlWriter::PlistXmlWriter(qsizetype reserveBytes) {
    m_out.resize(std::max<qsizetype>(reserveBytes, 1024));
    put(kHeader);
}

// Hands out the next bytes of the buffer and counts them as written at once, so the caller must
// fill them or set m_size back. The pointer holds until the next call, which may move the buffer.
// With 1000 of 1024 bytes used, asking for 100 grows it to 2048; a piece larger than the doubled
// size gets exactly what it needs.
char* PlistXmlWriter::room(qsizetype bytes) {
    if (m_size + bytes > m_out.size()) {
        m_out.resize(std::max(m_out.size() * 2, m_size + bytes));
    }
    char* const at = m_out.data() + m_size;
    m_size += bytes;
    return at;
}

// Later errors are dropped, since they often follow from the first. The error needs a key that is
// not empty, because ok() looks at nothing else.
void PlistXmlWriter::fail(Error error) {
    if (ok()) {
        m_error = std::move(error);
    }
}

void PlistXmlWriter::indent() {
    const auto tabs = static_cast<qsizetype>(m_open.size());
    std::memset(room(tabs), '\t', size_t(tabs));
}

// Writes the opening tag the innermost container still owes. No outer one can owe its tag, since
// open() comes through here for the parent before it adds the child.
void PlistXmlWriter::beforeValue() {
    if (!m_open.empty() && !m_open.back().written) {
        m_open.back().written = true;
        // The container is on the stack itself, so its own tag sits one tab less deep than its
        // children.
        const auto tabs = static_cast<qsizetype>(m_open.size() - 1);
        std::memset(room(tabs), '\t', size_t(tabs));
        put('<');
        put(m_open.back().tag, qsizetype(std::strlen(m_open.back().tag)));
        put(">\n");
    }
    // The root value has depth 0 and a value inside n open containers has depth n, the same count
    // toNode uses in property_list.cpp. An empty container at exactly kMaxDepth still passes.
    if (static_cast<qsizetype>(m_open.size()) > PropertyList::kMaxDepth) {
        fail(makeError(QStringLiteral("error.plist.too_deep"), QStringLiteral("nesting too deep")));
    }
}

// The parent's tag must be written before the push, or beforeValue() would take the new container
// for the parent. Just the pointer is stored, so the tag has to outlive the entry, as a literal
// does.
void PlistXmlWriter::open(const char* tag) {
    beforeValue();
    m_open.push_back({tag});
}

void PlistXmlWriter::close(const char* tag) {
    if (m_open.empty() || std::strcmp(m_open.back().tag, tag) != 0) {
        fail(makeError(QStringLiteral("error.plist.unsupported"),
                       QStringLiteral("</%1> closes no open <%1>").arg(tag)));
        return;
    }
    const bool written = m_open.back().written;
    // Popped before indenting, so that the closing tag lines up with the opening one.
    m_open.pop_back();
    indent();
    if (written) {
        put("</");
    } else {
        put('<');
    }
    put(tag, qsizetype(std::strlen(tag)));
    if (written) {
        put(">\n");
    } else {
        put("/>\n");
    }
}

void PlistXmlWriter::beginArray() {
    open("array");
}

void PlistXmlWriter::endArray() {
    close("array");
}

void PlistXmlWriter::beginDict() {
    open("dict");
}

void PlistXmlWriter::endDict() {
    close("dict");
}

// The caller must follow each key with one value; the key and its value stand on separate lines at
// the same indent.
void PlistXmlWriter::key(const QString& key) {
    beforeValue();
    indent();
    put("<key>");
    escaped(key);
    put("</key>\n");
}

void PlistXmlWriter::string(const QString& text) {
    beforeValue();
    indent();
    put("<string>");
    escaped(text);
    put("</string>\n");
}

void PlistXmlWriter::integer(qint64 number) {
    beforeValue();
    indent();
    put("<integer>");
    // The longest qint64, -9223372036854775808, takes 20 characters. to_chars adds no terminator,
    // so the length comes from result.ptr.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    put(digits, result.ptr - digits);
    put("</integer>\n");
}

// libplist writes zero as "0.0" and every other finite real as "%.17g" does in the C
// locale; std::to_chars gives those digits under any locale.
void PlistXmlWriter::real(double number) {
    beforeValue();
    if (!std::isfinite(number)) {
        fail(makeError(QStringLiteral("error.plist.unsupported"),
                       QStringLiteral("a real that is not finite")));
        return;
    }
    indent();
    put("<real>");
    // Negative zero compares equal to 0.0 and is written the same way.
    if (number == 0.0) {
        put("0.0");
    } else {
        // Seventeen significant digits bring back the same double: 0.1 becomes
        // 0.10000000000000001. Sign, point and exponent fit in the rest of the array.
        char digits[32];
        const auto result = std::to_chars(std::begin(digits), std::end(digits), number,
                                          std::chars_format::general, 17);
        put(digits, result.ptr - digits);
    }
    put("</real>\n");
}

void PlistXmlWriter::boolean(bool value) {
    beforeValue();
    indent();
    if (value) {
        put("<true/>\n");
    } else {
        put("<false/>\n");
    }
}

// A character XML has no form for, not even as a reference: a file holding it would
// not be read again.
void PlistXmlWriter::refuse(char16_t c) {
    fail(makeError(QStringLiteral("error.plist.unsupported"),
                   QStringLiteral("text holds U+%1, which XML cannot hold")
                       .arg(QString::number(int(c), 16).toUpper().rightJustified(4, u'0'))));
}

// UTF-16 straight to UTF-8 in the output, with the three characters libplist escapes
// ("&", "<", ">") as entities; a lone surrogate becomes U+FFFD, as QString::toUtf8 has it.
void PlistXmlWriter::escaped(const QString& text) {
    // Kept so that a refused character can take back the whole reservation below.
    const qsizetype start = m_size;
    // At most five bytes a unit ("&amp;"; three for a BMP character, four for a pair).
    char* out = room(text.size() * 5);
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = in + text.size();
    // The three-byte UTF-8 form: U+20AC gives E2 82 AC.
    const auto put3 = [&out](char32_t c) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    };
    while (in < end) {
        const char16_t c = *in++;
        if (c < 0x80) {
            switch (c) {
                case u'\0':
                    m_size = start;
                    fail(makeError(QStringLiteral("error.plist.unsupported"),
                                   QStringLiteral("text holds U+0000")));
                    return;
                case u'\t':
                case u'\n':
                case u'\r':
                    *out++ = char(c);
                    break;
                case u'&':
                    std::memcpy(out, "&amp;", 5);
                    out += 5;
                    break;
                case u'<':
                    std::memcpy(out, "&lt;", 4);
                    out += 4;
                    break;
                case u'>':
                    std::memcpy(out, "&gt;", 4);
                    out += 4;
                    break;
                default:
                    if (c < 0x20) {
                        m_size = start;
                        refuse(c);
                        return;
                    }
                    *out++ = char(c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            // `in` already stands on the low half here. The pair D83D DE00 is U+1F600 and becomes
            // F0 9F 98 80.
            const char32_t point = QChar::surrogateToUcs4(c, *in++);
            *out++ = char(0xF0 | (point >> 18));
            *out++ = char(0x80 | ((point >> 12) & 0x3F));
            *out++ = char(0x80 | ((point >> 6) & 0x3F));
            *out++ = char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            put3(0xFFFD);
        } else if (c == 0xFFFE || c == 0xFFFF) {
            m_size = start;
            refuse(c);
            return;
        } else {
            put3(c);
        }
    }
    // Gives back the unused part of the reservation: "a&b" reserves 15 bytes and keeps 7. `out` is
    // still valid because room() was not called since.
    m_size = out - m_out.constData();
}

// Callable on an rvalue only, as the buffer is moved out and the writer is spent afterwards. The
// truncation drops the spare room past m_size.
Result<QByteArray> PlistXmlWriter::finish() && {
    if (ok() && !m_open.empty()) {
        fail(makeError(QStringLiteral("error.plist.unsupported"),
                       QStringLiteral("a container left open")));
    }
    if (!ok()) {
        return m_error;
    }
    put(kFooter);
    m_out.truncate(m_size);
    return std::move(m_out);
}

}  // namespace foundation
