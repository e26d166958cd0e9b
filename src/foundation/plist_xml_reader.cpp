/*
 * Reads an XML property list and reports its values to an event consumer, which can end the read
 * by returning false. Normally a small scanner checks the whole document first; one it accepts is
 * scanned again to deliver events, and the others are parsed by libxml2. Both routes feed the same
 * SaxReader calls for starts, text and ends, which enforce the property-list grammar and convert
 * gathered text to typed values. The first error or stop is kept in the reader, later elements are
 * ignored, and finish() turns that state into the result.
 */
#include "foundation/plist_xml_reader.h"

#include <QDateTime>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/property_list.h"

namespace foundation {
namespace {

// 2001-01-01 00:00:00 UTC, the property lists' date origin, in Unix seconds.
constexpr qint64 kReferenceDateSeconds = 978307200;

// True and False count as text elements, so their value is reported at the end tag like that of a
// string or a number.
enum class Element { Plist, Array, Dict, Key, String, Integer, Real, Date, Data, True, False };

// Byte comparisons inline: the scanner makes several for every element.
bool sameBytes(QByteArrayView a, QByteArrayView b) {
    // The size test comes first, so memcmp never reads past the shorter view.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

// Matches whole names, case included. The empty result makes start() refuse the document.
std::optional<Element> elementNamed(QByteArrayView name) {
    // By length first: one comparison for any name.
    switch (name.size()) {
        case 3:
            return sameBytes(name, "key") ? std::optional(Element::Key) : std::nullopt;
        case 4:
            if (sameBytes(name, "dict")) {
                return Element::Dict;
            }
            if (sameBytes(name, "true")) {
                return Element::True;
            }
            if (sameBytes(name, "real")) {
                return Element::Real;
            }
            if (sameBytes(name, "date")) {
                return Element::Date;
            }
            return sameBytes(name, "data") ? std::optional(Element::Data) : std::nullopt;
        case 5:
            if (sameBytes(name, "array")) {
                return Element::Array;
            }
            if (sameBytes(name, "false")) {
                return Element::False;
            }
            return sameBytes(name, "plist") ? std::optional(Element::Plist) : std::nullopt;
        case 6:
            return sameBytes(name, "string") ? std::optional(Element::String) : std::nullopt;
        case 7:
            return sameBytes(name, "integer") ? std::optional(Element::Integer) : std::nullopt;
        default:
            return std::nullopt;
    }
}

// True for the elements whose value is built at the end tag from gathered text. Including <true/>
// and <false/> lets finishText() refuse anything but blanks inside them.
bool holdsText(Element element) {
    return element != Element::Plist && element != Element::Array && element != Element::Dict;
}

QByteArray trimmed(const QByteArray& text) {
    return text.trimmed();
}

// As libplist reads an <integer>: a sign, then decimal digits (or "0x" and hex digits);
// negative values saturate at the qint64 minimum, positive ones keep their 64 bits.
qint64 integerFrom(const QByteArray& raw) {
    const QByteArray text = trimmed(raw);
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    int base = 10;
    // Needs a character after the zero, so a lone "0" stays decimal while "0x1F" goes on in base
    // 16 and gives 31.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        // Reading ends at the first character that is no digit of the base: "12abc" gives 12, and
        // an empty text gives 0.
        if (digit < 0) {
            break;
        }
        // Tests value * base + digit against the maximum without computing it. In decimal,
        // 1844674407370955161 may still take the digit 5, which gives exactly the 64-bit maximum;
        // for the digit 6 the bound drops to 1844674407370955160 and the test reports overflow.
        if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base)) {
            overflow = true;
            // Held at the maximum, the value fails the test for each further digit as well, so the
            // loop just runs through the rest of the number.
            value = std::numeric_limits<quint64>::max();
            continue;
        }
        value = value * quint64(base) + quint64(digit);
    }
    if (negative) {
        // This magnitude, 2^63, does not fit a qint64, so the comparison is made unsigned. Values
        // that reach it give the minimum, and the negation is left with smaller ones that cannot
        // overflow.
        constexpr quint64 kMagnitudeOfMin = quint64(std::numeric_limits<qint64>::max()) + 1;
        return overflow || value >= kMagnitudeOfMin ? std::numeric_limits<qint64>::min()
                                                    : -static_cast<qint64>(value);
    }
    // Past the qint64 maximum the bits are kept and the sign changes: "18446744073709551615" comes
    // back as -1, and so does a positive number too large for 64 bits.
    return static_cast<qint64>(value);
}

double realFrom(const QByteArray& raw) {
    bool ok = false;
    const double value = trimmed(raw).toDouble(&ok);
    // Text that is no number reads as zero; it does not fail the document.
    return ok ? value : 0.0;
}

// "YYYY-MM-DDTHH:MM:SSZ", kept within the seconds the writers can store again.
QDateTime dateFrom(const QByteArray& raw) {
    QDateTime date = QDateTime::fromString(QString::fromLatin1(trimmed(raw)), Qt::ISODate);
    // An unreadable date counts as zero seconds and so becomes the reference date itself.
    qint64 seconds = date.isValid() ? date.toSecsSinceEpoch() - kReferenceDateSeconds : 0;
    // The 32-bit range is counted from 2001 and not from 1970, so dates are held between December
    // 1932 and January 2069.
    seconds = std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max());
    return QDateTime::fromSecsSinceEpoch(kReferenceDateSeconds + seconds, Qt::UTC);
}

// Holds the state of one read: the containers that decide where a value may stand, the open
// elements and the text being gathered. Use one object per document, since nothing resets the root
// flag, the error or the stop.
class SaxReader {
public:
    explicit SaxReader(PlistXmlEvents& events) : m_events(events) {}

    // Through libxml2, or through the plain-form scanner (a document isPlainXmlPlist takes).
    Result<PlistReadEnd> run(const QByteArray& bytes);
    Result<PlistReadEnd> runPlain(const QByteArray& bytes);

    // The scanner's calls: an element starts or ends, text (decoded) is met.
    void start(QByteArrayView name);
    void end();
    // One text may arrive in several pieces, as the scanner breaks it at references, so pieces are
    // appended until the end tag. Text outside a text element, such as indentation, is dropped.
    void text(const char* text, qsizetype length) {
        if (m_inText) {
            // The buffer is this reader's own and keeps its room between texts.
            const qsizetype at = m_text.size();
            m_text.resize(at + length);
            std::memcpy(m_text.data() + at, text, size_t(length));
        }
    }
    // An error or the consumer has ended the read.
    bool halted() const { return m_error.has_value() || m_stopped; }

private:
    Result<PlistReadEnd> finish(bool wellFormed, const QString& detail);
    // In <dict><key>a</key><integer>1</integer></dict> the flag turns true at </key> and false
    // again when <integer> starts.
    struct Container {
        Element element;
        bool expectsValue = false;  // a dictionary whose key has been read
    };

    static SaxReader& self(void* context) { return *static_cast<SaxReader*>(context); }
    // Only the local name is passed on; prefix, namespace and attributes have no influence on the
    // read.
    static void onStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*,
                        int, const xmlChar**, int, int, const xmlChar**) {
        self(context).start(QByteArrayView(reinterpret_cast<const char*>(localName)));
    }
    // The name is not needed, because m_open knows which element is closing.
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        self(context).end();
    }
    static void onText(void* context, const xmlChar* text, int length) {
        self(context).text(reinterpret_cast<const char*>(text), length);
    }
    // Kept silent, as run() takes the message from the parser's last error afterwards.
    static void onError(void*, xmlErrorPtr) {}
    static void onGenericError(void*, const char*, ...) {}

    // A value (or the start of a container) may stand here: checks and takes the key.
    bool placeValue();
    void valueDone();
    void finishText();
    void fail(const char* key, const QString& detail);
    void report(bool keepGoing);

    PlistXmlEvents& m_events;
    // Set only while run() is parsing. It stays null in a plain scan, where the scanner asks
    // halted() instead of being stopped.
    xmlParserCtxtPtr m_parser = nullptr;
    std::vector<Container> m_containers;
    std::vector<Element> m_open;  // every open element, text ones included
    bool m_haveRoot = false;
    bool m_inText = false;
    // The scanner's form holds no U+0000 (it refuses the byte and its references).
    bool m_plain = false;
    QByteArray m_text;
    std::optional<Error> m_error;
    bool m_stopped = false;
};

// The first outcome stands: a later error, or one raised after the consumer stopped the read, is
// dropped.
void SaxReader::fail(const char* key, const QString& detail) {
    if (!m_error && !m_stopped) {
        m_error = makeError(QString::fromLatin1(key), detail);
        if (m_parser != nullptr) {
            xmlStopParser(m_parser);
        }
    }
}

// Turns a consumer's false into a stop, which is a result of its own and no error.
void SaxReader::report(bool keepGoing) {
    if (!keepGoing && !m_error && !m_stopped) {
        m_stopped = true;
        if (m_parser != nullptr) {
            xmlStopParser(m_parser);
        }
    }
}

bool SaxReader::placeValue() {
    if (m_containers.empty()) {
        // The flag may wait until the root ends: until then the root is either on the container
        // stack or a text element, in which start() allows no other element.
        if (m_haveRoot) {
            fail("error.plist.malformed", QStringLiteral("more than one root value"));
            return false;
        }
        return true;
    }
    Container& top = m_containers.back();
    if (top.element == Element::Dict) {
        if (!top.expectsValue) {
            fail("error.plist.malformed", QStringLiteral("a dictionary value without a key"));
            return false;
        }
        // Cleared as the value starts, so a second value after the same key is refused above.
        top.expectsValue = false;
    }
    return true;
}

void SaxReader::valueDone() {
    // An empty stack means that the value just completed was the root, so containers must be
    // popped before this is called.
    if (m_containers.empty()) {
        m_haveRoot = true;
    }
}

void SaxReader::start(QByteArrayView name) {
    if (m_error || m_stopped) {
        return;
    }
    const std::optional<Element> element = elementNamed(name);
    if (!element) {
        fail("error.plist.malformed",
             QStringLiteral("unknown element <%1>").arg(QString::fromUtf8(name)));
        return;
    }
    if (m_inText) {
        fail("error.plist.malformed",
             QStringLiteral("<%1> inside a text element").arg(QString::fromUtf8(name)));
        return;
    }
    // <plist> is an optional wrapper: it produces no event and does not enter m_containers, so the
    // value inside it still counts as the root.
    if (*element == Element::Plist) {
        if (!m_open.empty()) {
            fail("error.plist.malformed", QStringLiteral("<plist> inside the document"));
            return;
        }
        m_open.push_back(*element);
        return;
    }
    // A key is not a value and skips placeValue(). It needs a dictionary on top that is not
    // already waiting for a value, so two keys in a row are refused.
    if (*element == Element::Key) {
        if (m_containers.empty() || m_containers.back().element != Element::Dict ||
            m_containers.back().expectsValue) {
            fail("error.plist.malformed", QStringLiteral("a key out of place"));
            return;
        }
    } else if (!placeValue()) {
        return;
    }
    m_open.push_back(*element);
    if (holdsText(*element)) {
        m_inText = true;
        // Resizing to zero keeps the allocated room for the next text, where clear() would release
        // it.
        m_text.resize(0);
        return;
    }
    // Counts the containers already open, so kMaxDepth of them may nest; one more is refused
    // before the consumer hears of it.
    if (static_cast<int>(m_containers.size()) >= PropertyList::kMaxDepth) {
        fail("error.plist.too_deep", QStringLiteral("nesting too deep"));
        return;
    }
    m_containers.push_back({*element});
    report(*element == Element::Array ? m_events.beginArray() : m_events.beginDict());
}

// Converts the gathered text by the type of the innermost open element and reports it. That
// element must still be on m_open; end() pops it afterwards.
void SaxReader::finishText() {
    m_inText = false;
    const Element element = m_open.back();
    if (m_text.isEmpty()) {
        m_text = QByteArray();  // an empty text reads as it did when nothing was appended
    }
    if (!m_plain && m_text.contains('\0')) {
        fail("error.plist.malformed", QStringLiteral("text holds U+0000"));
        return;
    }
    switch (element) {
        case Element::Key:
            // Leaves the dictionary waiting for a value. The return below bypasses valueDone(),
            // because a key completes nothing.
            m_containers.back().expectsValue = true;
            report(m_events.keyUtf8(m_text));
            return;
        case Element::String:
            report(m_events.stringUtf8(m_text));
            break;
        case Element::Integer:
            report(m_events.scalar(QVariant(integerFrom(m_text))));
            break;
        case Element::Real:
            report(m_events.scalar(QVariant(realFrom(m_text))));
            break;
        case Element::Date:
            report(m_events.scalar(QVariant(dateFrom(m_text))));
            break;
        case Element::Data:
            // fromBase64() by default skips characters outside its alphabet, so line breaks and
            // indentation within the data do not matter.
            report(m_events.scalar(QVariant(QByteArray::fromBase64(m_text))));
            break;
        case Element::True:
        case Element::False:
            // Blanks are let through, so "<true> </true>" reads as true while "<true>x</true>" is
            // an error.
            if (!trimmed(m_text).isEmpty()) {
                fail("error.plist.malformed", QStringLiteral("text inside <true/> or <false/>"));
                return;
            }
            report(m_events.scalar(QVariant(element == Element::True)));
            break;
        default:
            break;
    }
    valueDone();
}

void SaxReader::end() {
    if (m_error || m_stopped || m_open.empty()) {
        return;
    }
    const Element element = m_open.back();
    if (m_inText) {
        finishText();
    } else if (element == Element::Array || element == Element::Dict) {
        // Catches a dictionary that closes right after a key, as in <dict><key>a</key></dict>.
        if (element == Element::Dict && m_containers.back().expectsValue) {
            fail("error.plist.malformed", QStringLiteral("a key without a value"));
            return;
        }
        // Popped before valueDone(), which would otherwise not see that the root is complete.
        m_containers.pop_back();
        report(element == Element::Array ? m_events.endArray() : m_events.endDict());
        valueDone();
    }
    m_open.pop_back();
}

// The plain form: what the property-list writers (ours, libplist's, Python's) make. A
// scan of that form checks a document whole first, reporting nothing; only a document
// it takes is scanned again with the events. Anything outside the form, well-formed or
// not, goes to libxml2, which then decides, so a document reads the same either way:
// the scanner takes a subset of what libxml2 takes and gives it the same meaning
// (no line ends to normalise, no entity but the predefined ones and character
// references, no name with a namespace prefix).
namespace plain {

// Compared byte for byte: single quotes or a different spelling of the encoding already send a
// document to libxml2.
constexpr QByteArrayView kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
constexpr QByteArrayView kDoctype = R"(<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" )"
                                    R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";
// Deeper documents go to libxml2 (the reader refuses them past PropertyList::kMaxDepth).
constexpr size_t kMaxOpen = 600;
// Far longer than a property list needs, whose longest element name, "integer", has 7 letters; a
// longer name goes to libxml2.
constexpr qsizetype kMaxNameLength = 64;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
// The bytes that may start a name, and those that may follow (looked up, not tested:
// the scanner reads every element name twice).
constexpr std::array<bool, 256> kNameStart = [] {
    std::array<bool, 256> start{};
    for (int c = 0; c < 256; ++c) {
        start[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    }
    return start;
}();
// A colon is in neither table, so a prefixed name breaks off there and its tag is refused.
constexpr std::array<bool, 256> kNameChar = [] {
    std::array<bool, 256> name = kNameStart;
    for (int c = '0'; c <= '9'; ++c) {
        name[size_t(c)] = true;
    }
    name['-'] = true;
    name['.'] = true;
    return name;
}();
bool isNameStart(char c) {
    // Without the cast, bytes from 0x80 up would be negative indexes where char is signed.
    return kNameStart[static_cast<unsigned char>(c)];
}
bool isNameChar(char c) {
    return kNameChar[static_cast<unsigned char>(c)];
}
// XML 1.0's Char production.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The UTF-8 of one code point.
qsizetype encodeUtf8(char32_t c, char* out) {
    // Needs room for four bytes at `out` and a code point up to U+10FFFF, which reference() has
    // made sure of with isXmlChar().
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    // U+00E9 comes through here: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

// Bytes a text holds as they are: tabs, line feeds and printable ASCII but the markup
// and ']' (of "]]>").
constexpr std::array<bool, 256> kPlainByte = [] {
    // Entries left false, such as bytes from 0x80 up, are not refused by this table; they only end
    // the tight loop and get a closer look.
    std::array<bool, 256> plain{};
    plain['\t'] = true;
    plain['\n'] = true;
    for (int c = 0x20; c < 0x7F; ++c) {
        plain[size_t(c)] = c != '<' && c != '&' && c != ']';
    }
    return plain;
}();

// Walks the document once from front to back. With Deliver false it only judges, and the reader
// may be null. With Deliver true it also drives the reader and must be given bytes the check has
// accepted, since text inside the root is then passed on without being tested again. The bytes
// must outlive the scanner, which keeps pointers into them.
template <bool Deliver>
class Scanner {
public:
    Scanner(const QByteArray& bytes, SaxReader* reader)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_reader(reader) {}

    // Checks (Deliver false) or reports (Deliver true) the whole document; false for
    // one outside the form or not well-formed.
    bool document() {
        // The declaration has to be the very first bytes, so a byte order mark or a leading blank
        // leads to libxml2.
        if (!skip(kDeclaration)) {
            return false;
        }
        skipSpaces();
        // The doctype may be left out, but whatever starts with "<!" here must be exactly that
        // one; a comment also leaves the form.
        if (startsWith("<!")) {
            if (!skip(kDoctype)) {
                return false;
            }
        }
        bool rootDone = false;
        while (m_p < m_end) {
            if (*m_p != '<') {
                // Before and after the root no element is open, and textRun() then accepts only
                // blanks.
                if (!textRun(m_open.empty())) {
                    return false;
                }
                continue;
            }
            if (rootDone) {
                return false;
            }
            ++m_p;
            if (m_p < m_end && *m_p == '/') {
                ++m_p;
                if (!endTag()) {
                    return false;
                }
            } else if (!startTag()) {
                return false;
            }
            // Becomes true when the root closes, a self-closed one included, so another tag at the
            // top level is refused in the next round.
            rootDone = m_open.empty();
            if constexpr (Deliver) {
                // The scan itself has not failed; the reader holds the error or the stop, and
                // finish() reports it.
                if (m_reader->halted()) {
                    return true;
                }
            }
        }
        // Input that ran out before the root closed, or that had no root, ends here with false.
        return rootDone;
    }

private:
    bool startsWith(QByteArrayView text) const {
        return m_end - m_p >= text.size() &&
               std::memcmp(m_p, text.data(), size_t(text.size())) == 0;
    }
    bool skip(QByteArrayView text) {
        if (!startsWith(text)) {
            return false;
        }
        m_p += text.size();
        return true;
    }
    void skipSpaces() {
        while (m_p < m_end && isSpace(*m_p)) {
            ++m_p;
        }
    }
    std::optional<QByteArrayView> name() {
        const char* const begin = m_p;
        if (m_p >= m_end || !isNameStart(*m_p)) {
            return std::nullopt;
        }
        while (m_p < m_end && isNameChar(*m_p)) {
            ++m_p;
        }
        // The result is a view into the document, without a copy; what must follow the name is
        // left to the caller to test.
        if (m_p - begin > kMaxNameLength) {
            return std::nullopt;
        }
        return QByteArrayView(begin, m_p - begin);
    }

    bool startTag() {
        const std::optional<QByteArrayView> element = name();
        if (!element) {
            return false;
        }
        // Attribute names are kept only to find duplicates, and the values are checked and
        // dropped. A fifth attribute sends the document to libxml2.
        std::array<QByteArrayView, 4> attributes;
        int attributeCount = 0;
        for (;;) {
            if (m_p >= m_end) {
                return false;
            }
            if (*m_p == '>') {
                ++m_p;
                if (m_open.size() >= kMaxOpen) {
                    return false;
                }
                m_open.push_back(*element);
                if constexpr (Deliver) {
                    m_reader->start(*element);
                }
                return true;
            }
            // A self-closed element never enters m_open. Its start and end are reported back to
            // back, so <string/> delivers an empty string.
            if (skip("/>")) {
                if constexpr (Deliver) {
                    m_reader->start(*element);
                    if (!m_reader->halted()) {
                        m_reader->end();
                    }
                }
                return true;
            }
            // A blank must come before each attribute, so a="1"b="2" is refused.
            if (!isSpace(*m_p)) {
                return false;
            }
            skipSpaces();
            // Only blanks stood before the tag's end, so the loop's head deals with it. A '/'
            // without its '>' matches neither test there and fails as a missing blank.
            if (m_p < m_end && (*m_p == '>' || *m_p == '/')) {
                continue;
            }
            const std::optional<QByteArrayView> attribute = name();
            if (!attribute || attributeCount == 4) {
                return false;
            }
            // XML allows an attribute name once per element; the linear search is short, with four
            // names at most.
            for (int i = 0; i < attributeCount; ++i) {
                if (attributes[size_t(i)] == *attribute) {
                    return false;
                }
            }
            attributes[size_t(attributeCount++)] = *attribute;
            skipSpaces();
            if (m_p >= m_end || *m_p != '=') {
                return false;
            }
            ++m_p;
            skipSpaces();
            if (m_p >= m_end || (*m_p != '"' && *m_p != '\'')) {
                return false;
            }
            const char quote = *m_p++;
            while (m_p < m_end && *m_p != quote) {
                // A raw '<' is forbidden in attribute values. References are checked too, with
                // null because the decoded text is not wanted.
                if (*m_p == '<' || !character(nullptr)) {
                    return false;
                }
            }
            if (m_p >= m_end) {
                return false;
            }
            ++m_p;
        }
    }

    bool endTag() {
        const std::optional<QByteArrayView> element = name();
        if (!element) {
            return false;
        }
        skipSpaces();
        // The name must be that of the innermost open element, which refuses crossed tags such as
        // <a><b></a>. Blanks before the '>' are allowed, as in "</dict >".
        if (m_p >= m_end || *m_p != '>' || m_open.empty() || !sameBytes(m_open.back(), *element)) {
            return false;
        }
        ++m_p;
        m_open.pop_back();
        if constexpr (Deliver) {
            m_reader->end();
        }
        return true;
    }

    // Text up to the next tag; outside the root element only blanks.
    bool textRun(bool outside) {
        // Text inside the root was tested by the first scan, so delivery takes the short way;
        // blanks outside it still go through the loop below.
        if constexpr (Deliver) {
            if (!outside) {
                deliverCheckedText();
                return true;
            }
        }
        const char* run = m_p;
        // When delivering, blanks outside the root pass through here as well, and the reader drops
        // them because no text element is open.
        const auto flush = [&] {
            if constexpr (Deliver) {
                if (m_p > run) {
                    m_reader->text(run, m_p - run);
                }
            }
        };
        while (m_p < m_end && *m_p != '<') {
            if (!outside) {
                // The common case: printable ASCII that needs no look, in a tight loop.
                const char* p = m_p;
                while (p < m_end && kPlainByte[static_cast<unsigned char>(*p)]) {
                    ++p;
                }
                m_p = p;
                if (m_p == m_end || *m_p == '<') {
                    break;
                }
            }
            const char c = *m_p;
            if (outside && !isSpace(c)) {
                return false;
            }
            // A single ']' is ordinary text and only "]]>" is forbidden. Moving on by one byte
            // still finds it in "]]]>", at the second bracket.
            if (c == ']') {
                if (startsWith("]]>")) {
                    return false;
                }
                ++m_p;
                continue;
            }
            if (c == '&') {
                flush();
                char decoded[4];
                if (!character(decoded)) {
                    return false;
                }
                if constexpr (Deliver) {
                    m_reader->text(decoded, m_decodedLength);
                }
                run = m_p;
                continue;
            }
            if (!character(nullptr)) {
                return false;
            }
        }
        flush();
        return true;
    }

    // Text the check has taken already: only the references need a look, so the runs
    // between them are found with memchr.
    void deliverCheckedText() {
        const auto* const tag =
            static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
        const char* const end = tag != nullptr ? tag : m_end;
        while (m_p < end) {
            // For "a&amp;b" the reader gets three pieces in order: "a", "&" and "b".
            const auto* const amp =
                static_cast<const char*>(std::memchr(m_p, '&', size_t(end - m_p)));
            const char* const runEnd = amp != nullptr ? amp : end;
            if (runEnd > m_p) {
                m_reader->text(m_p, runEnd - m_p);
            }
            m_p = runEnd;
            if (amp == nullptr) {
                return;
            }
            // Four bytes is the longest sequence encodeUtf8() writes.
            char decoded[4];
            (void)character(decoded);  // checked before
            m_reader->text(decoded, m_decodedLength);
        }
    }

    // One character at m_p (a reference when it starts with '&'), checked and passed;
    // a reference's UTF-8 goes to `decoded` (m_decodedLength bytes).
    bool character(char* decoded) {
        // Callers must have checked that m_p is before the end, since byte 0 is read at once.
        // Further bytes are read only after the length test below.
        const auto byte = [this](qsizetype i) { return static_cast<unsigned char>(m_p[i]); };
        const unsigned char c = byte(0);
        if (c == '&') {
            return reference(decoded);
        }
        if (c < 0x80) {
            // No carriage return: libxml2 would normalise line ends.
            if (c < 0x20 && c != '\t' && c != '\n') {
                return false;
            }
            ++m_p;
            return true;
        }
        qsizetype length = 0;
        char32_t code = 0;
        char32_t least = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and bytes from 0xF5 up would lead past
        // U+10FFFF, so none of them may start a character.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
            least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
            least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (m_end - m_p < length) {
            return false;
        }
        for (qsizetype i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 and then to 0x20AC,
            // the euro sign.
            code = (code << 6) | (byte(i) & 0x3F);
        }
        // The lower bound refuses overlong forms: E0 80 80 decodes to 0, below 0x800. isXmlChar()
        // refuses the surrogates, which UTF-8 may not encode either.
        if (code < least || !isXmlChar(code)) {
            return false;
        }
        m_p += length;
        return true;
    }

    bool reference(char* decoded) {
        struct Named {
            QByteArrayView name;
            char value;
        };
        static constexpr Named kNamed[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        // The names include '&' and ';', so an entity matches only as a whole; "&ampx;" falls
        // through and is refused.
        for (const Named& named : kNamed) {
            if (skip(named.name)) {
                if (decoded != nullptr) {
                    decoded[0] = named.value;
                    m_decodedLength = 1;
                }
                return true;
            }
        }
        // Only character references are left. Another entity would need a definition, so the
        // document goes to libxml2.
        if (!skip("&#")) {
            return false;
        }
        // XML takes only the small 'x' as the mark of hexadecimal; "&#X41;" fails at the 'X',
        // which is no decimal digit.
        const bool hex = m_p < m_end && *m_p == 'x';
        m_p += hex ? 1 : 0;
        char32_t code = 0;
        int digits = 0;
        for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
            const char d = *m_p;
            int value = -1;
            if (d >= '0' && d <= '9') {
                value = d - '0';
            } else if (hex && d >= 'a' && d <= 'f') {
                value = d - 'a' + 10;
            } else if (hex && d >= 'A' && d <= 'F') {
                value = d - 'A' + 10;
            }
            // Seven digits, leading zeros included, are enough for U+10FFFF in decimal (1114111)
            // and keep the code within 32 bits, at most 0xFFFFFFF in hexadecimal.
            if (value < 0 || digits >= 7) {
                return false;
            }
            code = code * (hex ? 16 : 10) + char32_t(value);
        }
        // Refuses "&#;", a reference cut off by the end of the input and code points that XML
        // forbids, U+0000 among them. "&#65;" passes with 65 and decodes to "A".
        if (digits == 0 || m_p >= m_end || !isXmlChar(code)) {
            return false;
        }
        ++m_p;
        if (decoded != nullptr) {
            m_decodedLength = encodeUtf8(code, decoded);
        }
        return true;
    }

    const char* m_p;
    const char* const m_end;
    // Null when the scanner only checks.
    SaxReader* const m_reader;
    std::vector<QByteArrayView> m_open;
    qsizetype m_decodedLength = 0;
};

}  // namespace plain

Result<PlistReadEnd> SaxReader::runPlain(const QByteArray& bytes) {
    // Spares finishText() the search for U+0000 in each text.
    m_plain = true;
    plain::Scanner<true> scanner(bytes, this);
    const bool scanned = scanner.document();
    // A halted read may not have reached the document's end, but finish() looks at the error and
    // the stop before it looks at this argument.
    return finish(scanned || halted(), QStringLiteral("not well-formed XML"));
}

// Makes the first reads on several threads share a single run of libxml2's global setup.
std::once_flag g_libxmlInit;

Result<PlistReadEnd> SaxReader::run(const QByteArray& bytes) {
    std::call_once(g_libxmlInit, [] { xmlInitParser(); });
    // libxml2 passes over callbacks left null, so comments, processing instructions and DTD
    // declarations go unreported.
    xmlSAXHandler sax{};
    // Without this mark libxml2 would not use the namespace-aware element callbacks set below.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &SaxReader::onStart;
    sax.endElementNs = &SaxReader::onEnd;
    sax.characters = &SaxReader::onText;
    // A CDATA section counts as ordinary text and joins the characters around it.
    sax.cdataBlock = &SaxReader::onText;
    sax.serror = &SaxReader::onError;
    // The memory parser reads the whole buffer in one go (the push parser would look
    // for chunk ends). It runs our callbacks with this reader as their context.
    m_parser = xmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (m_parser == nullptr) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("no parser"));
    }
    // The context is created with a handler table of its own, which must be freed here because the
    // pointer to it is about to be replaced.
    if (m_parser->sax != nullptr) {
        xmlFree(m_parser->sax);
    }
    m_parser->sax = &sax;
    m_parser->userData = this;
    // Never load a DTD or anything from the network; the depth limit is ours.
    xmlCtxtUseOptions(m_parser, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR |
                                    XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
    // Encoding errors go to libxml2's generic handler, which prints to the terminal; the
    // reason reaches the caller through the result instead. The handler is per thread.
    const xmlGenericErrorFunc previousHandler = xmlGenericError;
    void* const previousContext = xmlGenericErrorContext;
    xmlSetGenericErrorFunc(nullptr, &SaxReader::onGenericError);
    const int code = xmlParseDocument(m_parser);
    // Restored right after the parse, so other users of libxml2 on this thread get their own
    // handler back.
    xmlSetGenericErrorFunc(previousContext, previousHandler);
    const bool wellFormed = code == 0 && m_parser->wellFormed != 0;
    QString detail;
    // After an error or a stop of the reader's own, libxml2's message is not needed, as finish()
    // answers from the reader's state.
    if (!wellFormed && !m_error && !m_stopped) {
        // The message belongs to the parser context, so it is copied into a QString before the
        // context is freed.
        const xmlError* last = xmlCtxtGetLastError(m_parser);
        detail = last != nullptr && last->message != nullptr
                     ? QString::fromUtf8(last->message).trimmed()
                     : QStringLiteral("not well-formed XML");
    }
    // xmlFreeParserCtxt() frees the handler table it finds, so the pointer has to be cleared
    // first.
    m_parser->sax = nullptr;  // ours, on the stack
    xmlFreeParserCtxt(m_parser);
    m_parser = nullptr;
    return finish(wellFormed, detail);
}

// The order matters: halting leaves a document unread to its end, so the error and the stop must
// be looked at before wellFormed.
Result<PlistReadEnd> SaxReader::finish(bool wellFormed, const QString& detail) {
    if (m_error) {
        return *m_error;
    }
    if (m_stopped) {
        return PlistReadEnd::Stopped;
    }
    if (!wellFormed) {
        return makeError(QStringLiteral("error.plist.malformed"), detail);
    }
    // "<plist></plist>" is well-formed and gets this far, but holds no value to report.
    if (!m_haveRoot) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("no value"));
    }
    return PlistReadEnd::Finished;
}

// Answers for both entry points before a byte is parsed. A document of exactly kMaxBytes still
// passes.
std::optional<Error> sizeError(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("empty"));
    }
    if (bytes.size() > PropertyList::kMaxBytes) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("too large"));
    }
    return std::nullopt;
}

}  // namespace

Result<PlistReadEnd> readXmlPlist(const QByteArray& bytes, PlistXmlEvents& events) {
    if (std::optional<Error> error = sizeError(bytes)) {
        return *error;
    }
    SaxReader reader(events);
    // The check reports no events, so the route is settled before the consumer hears anything and
    // no value is delivered twice.
    return detail::isPlainXmlPlist(bytes) ? reader.runPlain(bytes) : reader.run(bytes);
}

namespace detail {

Result<PlistReadEnd> readXmlPlistThroughLibxml2(const QByteArray& bytes, PlistXmlEvents& events) {
    if (std::optional<Error> error = sizeError(bytes)) {
        return *error;
    }
    SaxReader reader(events);
    // Takes the libxml2 route even for a document in the plain form.
    return reader.run(bytes);
}

bool isPlainXmlPlist(const QByteArray& bytes) {
    // A dry run that needs no reader. The answer true is what allows runPlain() to deliver text
    // without testing it again.
    return plain::Scanner<false>(bytes, nullptr).document();
}

}  // namespace detail

}  // namespace foundation
