#include "foundation/plist_xml_reader.h"

#include <QDateTime>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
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

enum class Element { Plist, Array, Dict, Key, String, Integer, Real, Date, Data, True, False };

std::optional<Element> elementNamed(const char* name) {
    struct Named {
        const char* name;
        Element element;
    };
    static constexpr Named kNames[] = {
        {"string", Element::String}, {"key", Element::Key},         {"dict", Element::Dict},
        {"array", Element::Array},   {"integer", Element::Integer}, {"true", Element::True},
        {"false", Element::False},   {"real", Element::Real},       {"date", Element::Date},
        {"data", Element::Data},     {"plist", Element::Plist},
    };
    for (const Named& named : kNames) {
        if (std::strcmp(named.name, name) == 0) {
            return named.element;
        }
    }
    return std::nullopt;
}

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
        if (digit < 0) {
            break;
        }
        if (value > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base)) {
            overflow = true;
            value = std::numeric_limits<quint64>::max();
            continue;
        }
        value = value * quint64(base) + quint64(digit);
    }
    if (negative) {
        constexpr quint64 kMagnitudeOfMin = quint64(std::numeric_limits<qint64>::max()) + 1;
        return overflow || value >= kMagnitudeOfMin ? std::numeric_limits<qint64>::min()
                                                    : -static_cast<qint64>(value);
    }
    return static_cast<qint64>(value);
}

double realFrom(const QByteArray& raw) {
    bool ok = false;
    const double value = trimmed(raw).toDouble(&ok);
    return ok ? value : 0.0;
}

// "YYYY-MM-DDTHH:MM:SSZ", kept within the seconds the writers can store again.
QDateTime dateFrom(const QByteArray& raw) {
    QDateTime date = QDateTime::fromString(QString::fromLatin1(trimmed(raw)), Qt::ISODate);
    qint64 seconds = date.isValid() ? date.toSecsSinceEpoch() - kReferenceDateSeconds : 0;
    seconds = std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max());
    return QDateTime::fromSecsSinceEpoch(kReferenceDateSeconds + seconds, Qt::UTC);
}

class SaxReader {
public:
    explicit SaxReader(PlistXmlEvents& events) : m_events(events) {}

    Result<PlistReadEnd> run(const QByteArray& bytes);

private:
    struct Container {
        Element element;
        bool expectsValue = false;  // a dictionary whose key has been read
    };

    static SaxReader& self(void* context) { return *static_cast<SaxReader*>(context); }
    static void onStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*,
                        int, const xmlChar**, int, int, const xmlChar**) {
        self(context).start(reinterpret_cast<const char*>(localName));
    }
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        self(context).end();
    }
    static void onText(void* context, const xmlChar* text, int length) {
        SaxReader& reader = self(context);
        if (reader.m_inText) {
            reader.m_text.append(reinterpret_cast<const char*>(text), length);
        }
    }
    static void onError(void*, xmlErrorPtr) {}
    static void onGenericError(void*, const char*, ...) {}

    void start(const char* name);
    void end();
    // A value (or the start of a container) may stand here: checks and takes the key.
    bool placeValue();
    void valueDone();
    void finishText();
    void fail(const char* key, const QString& detail);
    void report(bool keepGoing);

    PlistXmlEvents& m_events;
    xmlParserCtxtPtr m_parser = nullptr;
    std::vector<Container> m_containers;
    std::vector<Element> m_open;  // every open element, text ones included
    bool m_haveRoot = false;
    bool m_inText = false;
    QByteArray m_text;
    std::optional<Error> m_error;
    bool m_stopped = false;
};

void SaxReader::fail(const char* key, const QString& detail) {
    if (!m_error && !m_stopped) {
        m_error = makeError(QString::fromLatin1(key), detail);
        xmlStopParser(m_parser);
    }
}

void SaxReader::report(bool keepGoing) {
    if (!keepGoing && !m_error && !m_stopped) {
        m_stopped = true;
        xmlStopParser(m_parser);
    }
}

bool SaxReader::placeValue() {
    if (m_containers.empty()) {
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
        top.expectsValue = false;
    }
    return true;
}

void SaxReader::valueDone() {
    if (m_containers.empty()) {
        m_haveRoot = true;
    }
}

void SaxReader::start(const char* name) {
    if (m_error || m_stopped) {
        return;
    }
    const std::optional<Element> element = elementNamed(name);
    if (!element) {
        fail("error.plist.malformed", QStringLiteral("unknown element <%1>").arg(name));
        return;
    }
    if (m_inText) {
        fail("error.plist.malformed", QStringLiteral("<%1> inside a text element").arg(name));
        return;
    }
    if (*element == Element::Plist) {
        if (!m_open.empty()) {
            fail("error.plist.malformed", QStringLiteral("<plist> inside the document"));
            return;
        }
        m_open.push_back(*element);
        return;
    }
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
        m_text.clear();
        return;
    }
    if (static_cast<int>(m_containers.size()) >= PropertyList::kMaxDepth) {
        fail("error.plist.too_deep", QStringLiteral("nesting too deep"));
        return;
    }
    m_containers.push_back({*element});
    report(*element == Element::Array ? m_events.beginArray() : m_events.beginDict());
}

void SaxReader::finishText() {
    m_inText = false;
    const Element element = m_open.back();
    if (m_text.contains('\0')) {
        fail("error.plist.malformed", QStringLiteral("text holds U+0000"));
        return;
    }
    switch (element) {
        case Element::Key:
            m_containers.back().expectsValue = true;
            report(m_events.key(QString::fromUtf8(m_text)));
            return;
        case Element::String:
            report(m_events.string(QString::fromUtf8(m_text)));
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
            report(m_events.scalar(QVariant(QByteArray::fromBase64(m_text))));
            break;
        case Element::True:
        case Element::False:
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
        if (element == Element::Dict && m_containers.back().expectsValue) {
            fail("error.plist.malformed", QStringLiteral("a key without a value"));
            return;
        }
        m_containers.pop_back();
        report(element == Element::Array ? m_events.endArray() : m_events.endDict());
        valueDone();
    }
    m_open.pop_back();
}

std::once_flag g_libxmlInit;

Result<PlistReadEnd> SaxReader::run(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("empty"));
    }
    if (bytes.size() > PropertyList::kMaxBytes) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("too large"));
    }
    std::call_once(g_libxmlInit, [] { xmlInitParser(); });
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &SaxReader::onStart;
    sax.endElementNs = &SaxReader::onEnd;
    sax.characters = &SaxReader::onText;
    sax.cdataBlock = &SaxReader::onText;
    sax.serror = &SaxReader::onError;
    // The memory parser reads the whole buffer in one go (the push parser would look
    // for chunk ends). It runs our callbacks with this reader as their context.
    m_parser = xmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (m_parser == nullptr) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("no parser"));
    }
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
    xmlSetGenericErrorFunc(previousContext, previousHandler);
    const bool wellFormed = code == 0 && m_parser->wellFormed != 0;
    QString detail;
    if (!wellFormed && !m_error && !m_stopped) {
        const xmlError* last = xmlCtxtGetLastError(m_parser);
        detail = last != nullptr && last->message != nullptr
                     ? QString::fromUtf8(last->message).trimmed()
                     : QStringLiteral("not well-formed XML");
    }
    m_parser->sax = nullptr;  // ours, on the stack
    xmlFreeParserCtxt(m_parser);
    m_parser = nullptr;
    if (m_error) {
        return *m_error;
    }
    if (m_stopped) {
        return PlistReadEnd::Stopped;
    }
    if (!wellFormed) {
        return makeError(QStringLiteral("error.plist.malformed"), detail);
    }
    if (!m_haveRoot) {
        return makeError(QStringLiteral("error.plist.malformed"), QStringLiteral("no value"));
    }
    return PlistReadEnd::Finished;
}

}  // namespace

Result<PlistReadEnd> readXmlPlist(const QByteArray& bytes, PlistXmlEvents& events) {
    SaxReader reader(events);
    return reader.run(bytes);
}

}  // namespace foundation
