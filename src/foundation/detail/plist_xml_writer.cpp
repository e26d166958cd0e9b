#include "foundation/detail/plist_xml_writer.h"

#include "foundation/detail/plist_value_kind.h"

#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <cmath>
#include <limits>

namespace foundation::detail {
namespace {

constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr char kFooter[] = "</plist>\n";

enum class Outcome { Written, Fallback, Unsupported, TooDeep };

class XmlWriter {
public:
    explicit XmlWriter(int maxDepth) : m_maxDepth(maxDepth) {}

    Outcome write(const QVariant& value, int depth) {
        if (depth > m_maxDepth) {
            return Outcome::TooDeep;
        }
        switch (plistValueKind(value)) {
            case PlistValueKind::Array:
                return array(value.toList(), depth);
            case PlistValueKind::StringArray: {
                const QStringList strings = value.toStringList();
                return array(QVariantList(strings.begin(), strings.end()), depth);
            }
            case PlistValueKind::Dict:
                return dict(value.toMap(), depth);
            case PlistValueKind::Hash:
                return dict(value.toHash(), depth);
            case PlistValueKind::String:
                indent(depth);
                m_out.append("<string>");
                if (!escaped(value.toString())) {
                    return Outcome::Unsupported;
                }
                m_out.append("</string>\n");
                return Outcome::Written;
            case PlistValueKind::Bool:
                indent(depth);
                m_out.append(value.toBool() ? "<true/>\n" : "<false/>\n");
                return Outcome::Written;
            case PlistValueKind::Real:
                return real(value.toDouble(), depth);
            case PlistValueKind::Unsigned:
                if (value.toULongLong() >
                    static_cast<quint64>(std::numeric_limits<qint64>::max())) {
                    m_detail = QStringLiteral("unsigned integer above the qint64 range");
                    return Outcome::Unsupported;
                }
                return integer(static_cast<qint64>(value.toULongLong()), depth);
            case PlistValueKind::Integer:
                return integer(value.toLongLong(), depth);
            case PlistValueKind::Data:
            case PlistValueKind::Date:
            case PlistValueKind::Uid:
            case PlistValueKind::None:
                // libplist's path decides these, including the error of a value with no form.
                break;
        }
        return Outcome::Fallback;
    }

    QByteArray& bytes() { return m_out; }
    const QString& detail() const { return m_detail; }

private:
    void indent(int depth) { m_out.append(depth, '\t'); }

    Outcome array(const QVariantList& list, int depth) {
        indent(depth);
        if (list.isEmpty()) {
            m_out.append("<array/>\n");
            return Outcome::Written;
        }
        m_out.append("<array>\n");
        for (const QVariant& item : list) {
            if (const Outcome o = write(item, depth + 1); o != Outcome::Written) {
                return o;
            }
        }
        indent(depth);
        m_out.append("</array>\n");
        return Outcome::Written;
    }

    template <typename Map>
    Outcome dict(const Map& map, int depth) {
        indent(depth);
        if (map.isEmpty()) {
            m_out.append("<dict/>\n");
            return Outcome::Written;
        }
        m_out.append("<dict>\n");
        for (auto it = map.begin(); it != map.end(); ++it) {
            indent(depth + 1);
            m_out.append("<key>");
            if (!escaped(it.key())) {
                return Outcome::Unsupported;
            }
            m_out.append("</key>\n");
            if (const Outcome o = write(it.value(), depth + 1); o != Outcome::Written) {
                return o;
            }
        }
        indent(depth);
        m_out.append("</dict>\n");
        return Outcome::Written;
    }

    Outcome integer(qint64 number, int depth) {
        indent(depth);
        m_out.append("<integer>");
        m_out.append(QByteArray::number(number));
        m_out.append("</integer>\n");
        return Outcome::Written;
    }

    // libplist writes zero as "0.0" and every other finite real as "%.17g" does in the C
    // locale; std::to_chars gives those digits under any locale.
    Outcome real(double number, int depth) {
        if (!std::isfinite(number)) {
            return Outcome::Fallback;
        }
        indent(depth);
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
        return Outcome::Written;
    }

    // The three characters libplist escapes; everything else goes through as UTF-8.
    bool escaped(const QString& text) {
        if (text.contains(QChar(u'\0'))) {
            m_detail = QStringLiteral("text holds U+0000");
            return false;
        }
        const QByteArray utf8 = text.toUtf8();
        qsizetype run = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const char* entity = nullptr;
            switch (utf8[i]) {
                case '&':
                    entity = "&amp;";
                    break;
                case '<':
                    entity = "&lt;";
                    break;
                case '>':
                    entity = "&gt;";
                    break;
                default:
                    continue;
            }
            m_out.append(utf8.constData() + run, i - run);
            m_out.append(entity);
            run = i + 1;
        }
        m_out.append(utf8.constData() + run, utf8.size() - run);
        return true;
    }

    int m_maxDepth;
    QByteArray m_out;
    QString m_detail;
};

}  // namespace

std::optional<Result<QByteArray>> writeXmlDirectly(const QVariant& value, int maxDepth) {
    XmlWriter writer(maxDepth);
    writer.bytes().reserve(1 << 16);
    writer.bytes().append(kHeader);
    switch (writer.write(value, 0)) {
        case Outcome::Written:
            writer.bytes().append(kFooter);
            return std::move(writer.bytes());
        case Outcome::Fallback:
            return std::nullopt;
        case Outcome::Unsupported:
            return Result<QByteArray>(
                makeError(QStringLiteral("error.plist.unsupported"), writer.detail()));
        case Outcome::TooDeep:
            break;
    }
    return Result<QByteArray>(
        makeError(QStringLiteral("error.plist.too_deep"), QStringLiteral("nesting too deep")));
}

}  // namespace foundation::detail
