#include "foundation/plist_xml_writer.h"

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
    m_out.reserve(reserveBytes);
    m_out.append(kHeader);
}

void PlistXmlWriter::fail(Error error) {
    if (ok()) {
        m_error = std::move(error);
    }
}

void PlistXmlWriter::indent() {
    m_out.append(static_cast<qsizetype>(m_open.size()), '\t');
}

void PlistXmlWriter::beforeValue() {
    if (!m_open.empty() && !m_open.back().written) {
        m_open.back().written = true;
        m_out.append(static_cast<qsizetype>(m_open.size() - 1), '\t');
        m_out.append('<');
        m_out.append(m_open.back().tag);
        m_out.append(">\n");
    }
    if (static_cast<qsizetype>(m_open.size()) > PropertyList::kMaxDepth) {
        fail(makeError(QStringLiteral("error.plist.too_deep"), QStringLiteral("nesting too deep")));
    }
}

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
    m_open.pop_back();
    indent();
    m_out.append(written ? "</" : "<");
    m_out.append(tag);
    m_out.append(written ? ">\n" : "/>\n");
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

void PlistXmlWriter::key(const QString& key) {
    beforeValue();
    indent();
    m_out.append("<key>");
    escaped(key);
    m_out.append("</key>\n");
}

void PlistXmlWriter::string(const QString& text) {
    beforeValue();
    indent();
    m_out.append("<string>");
    escaped(text);
    m_out.append("</string>\n");
}

void PlistXmlWriter::integer(qint64 number) {
    beforeValue();
    indent();
    m_out.append("<integer>");
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), number);
    m_out.append(digits, result.ptr - digits);
    m_out.append("</integer>\n");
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
    m_out.append("<real>");
    if (number == 0.0) {
        m_out.append("0.0");
    } else {
        char digits[32];
        const auto result = std::to_chars(std::begin(digits), std::end(digits), number,
                                          std::chars_format::general, 17);
        m_out.append(digits, result.ptr - digits);
    }
    m_out.append("</real>\n");
}

void PlistXmlWriter::boolean(bool value) {
    beforeValue();
    indent();
    m_out.append(value ? "<true/>\n" : "<false/>\n");
}

// UTF-16 straight to UTF-8 in the output, with the three characters libplist escapes
// ("&", "<", ">") as entities; a lone surrogate becomes U+FFFD, as QString::toUtf8 has it.
void PlistXmlWriter::escaped(const QString& text) {
    const qsizetype start = m_out.size();
    // At most five bytes a unit ("&amp;"; three for a BMP character, four for a pair).
    m_out.resize(start + text.size() * 5);
    char* out = m_out.data() + start;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = in + text.size();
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
                    m_out.truncate(start);
                    fail(makeError(QStringLiteral("error.plist.unsupported"),
                                   QStringLiteral("text holds U+0000")));
                    return;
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
                    *out++ = char(c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            const char32_t point = QChar::surrogateToUcs4(c, *in++);
            *out++ = char(0xF0 | (point >> 18));
            *out++ = char(0x80 | ((point >> 12) & 0x3F));
            *out++ = char(0x80 | ((point >> 6) & 0x3F));
            *out++ = char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            put3(0xFFFD);
        } else {
            put3(c);
        }
    }
    m_out.truncate(out - m_out.constData());
}

Result<QByteArray> PlistXmlWriter::finish() && {
    if (ok() && !m_open.empty()) {
        fail(makeError(QStringLiteral("error.plist.unsupported"),
                       QStringLiteral("a container left open")));
    }
    if (!ok()) {
        return m_error;
    }
    m_out.append(kFooter);
    return std::move(m_out);
}

}  // namespace foundation
