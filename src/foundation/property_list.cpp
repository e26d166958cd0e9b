/*
 * Converts QVariant values to and from property lists, in XML and in binary. Reading feeds XML
 * events into a PlistVariantBuilder or hands binary data to readBinaryPlist; the two detail
 * readers instead parse with libplist and turn its nodes into values through fromNode. Writing
 * tries the direct XML writer first and otherwise builds a libplist tree with toNode for libplist
 * to serialize. Normalizing uses toNode and fromNode back to back for the less common scalars. The
 * recursive walks count depth from 0 at the root and fail past kMaxDepth, and failures travel back
 * as Result or Status values.
 */
#include "foundation/property_list.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <plist/plist.h>

#include <locale.h>
#include <clocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "foundation/detail/libplist_xml.h"
#include "foundation/detail/plist_binary_reader.h"
#include "foundation/detail/plist_shape_check.h"
#include "foundation/detail/plist_value_kind.h"
#include "foundation/detail/plist_xml_writer.h"
#include "foundation/plist_variant_builder.h"
#include "foundation/plist_xml_reader.h"

namespace foundation {
namespace {

// 2001-01-01 00:00:00 UTC, the property lists' date origin, in Unix milliseconds.
constexpr qint64 kReferenceDateMs = 978307200000;

// libplist formats and parses reals with the C library, which follows the numeric locale
// (QCoreApplication adopts the user's): pin this thread to "C" around libplist calls so
// a decimal comma never reaches a file.
class CNumericLocale {
public:
    // uselocale changes the calling thread alone, so a guard must be destroyed on the thread that
    // made it. If newlocale fails, the thread keeps its locale and the destructor has nothing to
    // undo.
    CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {
        if (m_c != nullptr) {
            m_previous = uselocale(m_c);
        }
    }
    ~CNumericLocale() {
        if (m_c != nullptr) {
            // The previous locale goes back first, because a locale still in use by a thread must
            // not be freed.
            uselocale(m_previous);
            freelocale(m_c);
        }
    }
    // A copy would restore and free the same locale a second time.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = nullptr;
};

// plist_free releases a node together with its children, so one owner at the root is enough for a
// whole tree. The pointer type is void because plist_t is itself a void pointer.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

Error unsupported(const QString& detail) {
    return makeError(QStringLiteral("error.plist.unsupported"), detail);
}

Error malformed(const QString& detail) {
    return makeError(QStringLiteral("error.plist.malformed"), detail);
}

Error tooDeep() {
    return makeError(QStringLiteral("error.plist.too_deep"), QStringLiteral("nesting too deep"));
}

// libplist strings end at the first NUL; text holding one cannot be stored whole.
Result<QByteArray> utf8Text(const QString& text) {
    if (text.contains(QChar(u'\0'))) {
        return unsupported(QStringLiteral("text holds U+0000"));
    }
    return text.toUtf8();
}

Result<PlistPtr> toNode(const QVariant& value, int depth);

// Splits a date into whole seconds since 2001 and a microsecond part that is never negative.
Result<PlistPtr> dateNode(const QDateTime& date) {
    if (!date.isValid()) {
        return unsupported(QStringLiteral("invalid date"));
    }
    const qint64 ms = date.toMSecsSinceEpoch() - kReferenceDateMs;
    // Rounds down, also before 2001, where plain division would round towards zero. For -1500 ms
    // this gives -((1500 + 999) / 1000) = -2 seconds, and the next line gives (-1500 + 2000) *
    // 1000 = 500000 microseconds.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const qint64 micros = (ms - seconds * 1000) * 1000;
    // Tested before the casts below, which would otherwise wrap. The int32_t range reaches about
    // 68 years to either side of 2001.
    if (seconds < std::numeric_limits<int32_t>::min() ||
        seconds > std::numeric_limits<int32_t>::max()) {
        return unsupported(QStringLiteral("date out of range"));
    }
    return PlistPtr(plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>(micros)));
}

Result<PlistPtr> arrayNode(const QVariantList& list, int depth) {
    PlistPtr array(plist_new_array());
    for (const QVariant& item : list) {
        Result<PlistPtr> child = toNode(item, depth + 1);
        if (!child) {
            return child.error();
        }
        // release() hands the child to the array, which frees it from then on. On the error return
        // above, the array's own pointer frees the children added so far.
        plist_array_append_item(array.get(), child->release());
    }
    return array;
}

// Serves QVariantMap and QVariantHash alike. A map is walked in key order, a hash in its own
// unspecified order, and the entries are added to the node in that order.
template <typename Map>
Result<PlistPtr> dictNode(const Map& map, int depth) {
    PlistPtr dict(plist_new_dict());
    for (auto it = map.begin(); it != map.end(); ++it) {
        const Result<QByteArray> key = utf8Text(it.key());
        if (!key) {
            return key.error();
        }
        Result<PlistPtr> child = toNode(it.value(), depth + 1);
        if (!child) {
            return child.error();
        }
        // The dictionary takes over the child as an array does; the key bytes stay with this
        // function and are freed at the end of the loop body.
        plist_dict_set_item(dict.get(), key->constData(), child->release());
    }
    return dict;
}

// Builds the libplist node for one value and, through arrayNode and dictNode, for what it holds.
// The caller owns the node it gets; a value without a form gives an error and leaves no node
// behind.
Result<PlistPtr> toNode(const QVariant& value, int depth) {
    if (depth > PropertyList::kMaxDepth) {
        return tooDeep();
    }
    switch (detail::plistValueKind(value)) {
        case detail::PlistValueKind::Array:
            return arrayNode(value.toList(), depth);
        case detail::PlistValueKind::StringArray: {
            const QStringList strings = value.toStringList();
            // The strings become variants so that arrayNode can serve them too, with the same
            // depth and U+0000 checks per item.
            return arrayNode(QVariantList(strings.begin(), strings.end()), depth);
        }
        case detail::PlistValueKind::Dict:
            return dictNode(value.toMap(), depth);
        case detail::PlistValueKind::Hash:
            return dictNode(value.toHash(), depth);
        case detail::PlistValueKind::String: {
            const Result<QByteArray> text = utf8Text(value.toString());
            if (!text) {
                return text.error();
            }
            return PlistPtr(plist_new_string(text->constData()));
        }
        case detail::PlistValueKind::Data: {
            const QByteArray data = value.toByteArray();
            return PlistPtr(plist_new_data(data.constData(), static_cast<uint64_t>(data.size())));
        }
        case detail::PlistValueKind::Bool:
            return PlistPtr(plist_new_bool(value.toBool() ? 1 : 0));
        case detail::PlistValueKind::Real:
            return PlistPtr(plist_new_real(value.toDouble()));
        case detail::PlistValueKind::Unsigned:
            // fromNode reads integers back as qint64, so 9223372036854775808 would return as a
            // negative number. The largest value accepted is 9223372036854775807.
            if (value.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
                return unsupported(QStringLiteral("unsigned integer above the qint64 range"));
            }
            return PlistPtr(plist_new_uint(value.toULongLong()));
        case detail::PlistValueKind::Integer:
            // Negative values travel as their two's complement, as libplist reads them back.
            return PlistPtr(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
        case detail::PlistValueKind::Date:
            return dateNode(value.toDateTime());
        case detail::PlistValueKind::Uid:
            return PlistPtr(plist_new_uid(value.value<PlistUid>().value));
        case detail::PlistValueKind::None:
            break;
    }
    // An invalid QVariant has no type name, so the message says "null" for it.
    return unsupported(QStringLiteral("no property-list form for %1")
                           .arg(QString::fromLatin1(value.isValid() ? value.typeName() : "null")));
}

// Takes over a string libplist allocated and frees it after the copy. A null pointer gives an
// empty QString.
QString takeString(char* text) {
    QString result = QString::fromUtf8(text != nullptr ? text : "");
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): libplist allocates with malloc
    return result;
}

Result<QVariant> fromNode(plist_t node, int depth);

// Reads an array or, for whatever else it is given, a dictionary; fromNode passes it just these
// two. The nodes still belong to the tree, so nothing but the iterator and the keys is freed here.
Result<QVariant> fromContainer(plist_t node, int depth) {
    if (plist_get_node_type(node) == PLIST_ARRAY) {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        list.reserve(size);
        for (uint32_t i = 0; i < size; ++i) {
            // An item libplist cannot give comes as null, which fromNode reports as a malformed
            // list.
            Result<QVariant> item = fromNode(plist_array_get_item(node, i), depth + 1);
            if (!item) {
                return item.error();
            }
            list.append(std::move(*item));
        }
        return QVariant(list);
    }
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        // A null item marks the end of the dictionary. The key is freed here too, in case it was
        // set; freeing null does nothing.
        if (item == nullptr) {
            std::free(key);  // NOLINT(cppcoreguidelines-no-malloc)
            break;
        }
        // The key is taken over before the value is converted, so the error return below has just
        // the iterator left to free.
        const QString name = takeString(key);
        Result<QVariant> value = fromNode(item, depth + 1);
        if (!value) {
            std::free(iter);  // NOLINT(cppcoreguidelines-no-malloc)
            return value.error();
        }
        // If a key comes twice, the later value replaces the earlier one.
        map.insert(name, std::move(*value));
    }
    std::free(iter);  // NOLINT(cppcoreguidelines-no-malloc)
    return QVariant(map);
}

// Converts one node, and what it holds, into a QVariant with its own copy of the contents, so the
// result outlives the tree. The node is borrowed and not freed here.
Result<QVariant> fromNode(plist_t node, int depth) {
    if (node == nullptr) {
        return malformed(QStringLiteral("missing value"));
    }
    if (depth > PropertyList::kMaxDepth) {
        return tooDeep();
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return QVariant(value != 0);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // Undoes the cast toNode makes for negative numbers: a node holding 0xFFFFFFFFFFFFFFFF
            // gives -1.
            return QVariant(static_cast<qint64>(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return QVariant(value);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            // This pointer leads into the node and must not be freed, unlike the buffer
            // plist_get_data_val allocates for the data case below.
            const char* text = plist_get_string_ptr(node, &length);
            return QVariant(
                QString::fromUtf8(text, text != nullptr ? static_cast<qsizetype>(length) : 0));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            // Copies by length, as data may hold zero bytes. A null buffer counts as length 0,
            // whatever the reported length says.
            QByteArray data(bytes, static_cast<qsizetype>(bytes != nullptr ? length : 0));
            std::free(bytes);  // NOLINT(cppcoreguidelines-no-malloc)
            return QVariant(data);
        }
        case PLIST_DATE: {
            int32_t seconds = 0;
            int32_t micros = 0;
            // The reverse of dateNode: -2 seconds and 500000 microseconds give -2000 + 500 = -1500
            // ms. Parts below a millisecond are dropped. The upper bound adds 999 because dateNode
            // accepts the milliseconds within the last second too.
            plist_get_date_val(node, &seconds, &micros);
            // Hostile doubles reach us as odd second/microsecond pairs; keep the date
            // within what the writers can store again.
            const qint64 offset =
                std::clamp<qint64>(qint64(seconds) * 1000 + micros / 1000,
                                   qint64(std::numeric_limits<int32_t>::min()) * 1000,
                                   qint64(std::numeric_limits<int32_t>::max()) * 1000 + 999);
            const qint64 ms = kReferenceDateMs + offset;
            return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        }
        case PLIST_UID: {
            uint64_t value = 0;
            plist_get_uid_val(node, &value);
            // Wrapped in its own type, so that a uid is not mistaken for an integer and toNode can
            // write it as a uid again.
            return QVariant::fromValue(PlistUid{value});
        }
        case PLIST_ARRAY:
        case PLIST_DICT:
            return fromContainer(node, depth);
        default:
            return malformed(QStringLiteral("unknown value type"));
    }
}

// Takes ownership of a freshly parsed tree. The parse calls' return codes are not looked at: a
// null root is how a failed parse shows here.
Result<QVariant> convertParsed(plist_t root) {
    if (root == nullptr) {
        return malformed(QStringLiteral("not a property list"));
    }
    // Owned before the conversion starts, so the tree is freed when fromNode fails as well.
    const PlistPtr owner(root);
    return fromNode(root, 0);
}

// Runs before the bytes are parsed. kMaxBytes has to stay within the uint32_t range, since the
// libplist readers narrow the size to that type after this check.
Status checkSize(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return malformed(QStringLiteral("empty"));
    }
    if (bytes.size() > PropertyList::kMaxBytes) {
        return malformed(QStringLiteral("too large"));
    }
    return {};
}

// Gives a value the types that reading would give it: string lists and arrays become QVariantList,
// hashes become QVariantMap, integers become qint64. Fails where an item, key or value inside has
// no form, so the result is either whole or an error.
Result<QVariant> normalizedAt(const QVariant& value, int depth) {
    if (depth > PropertyList::kMaxDepth) {
        return tooDeep();
    }
    switch (detail::plistValueKind(value)) {
        case detail::PlistValueKind::Array:
        case detail::PlistValueKind::StringArray: {
            QVariantList list;
            // toList() also turns a string list into variants, so each string goes through the
            // String case one level deeper.
            for (const QVariant& item : value.toList()) {
                Result<QVariant> normal = normalizedAt(item, depth + 1);
                if (!normal) {
                    return normal.error();
                }
                list.append(std::move(*normal));
            }
            return QVariant(list);
        }
        case detail::PlistValueKind::Dict:
        case detail::PlistValueKind::Hash: {
            QVariantMap map;
            // A hash is converted to a map here, so entries are visited in key order and the first
            // error found does not depend on hash order.
            const QVariantMap source = value.toMap();
            for (auto it = source.begin(); it != source.end(); ++it) {
                if (it.key().contains(QChar(u'\0'))) {
                    return unsupported(QStringLiteral("key holds U+0000"));
                }
                Result<QVariant> normal = normalizedAt(it.value(), depth + 1);
                if (!normal) {
                    return normal.error();
                }
                map.insert(it.key(), std::move(*normal));
            }
            return QVariant(map);
        }
        // The common scalars directly: a node per value would cost a save of the
        // library's lists more than writing them.
        case detail::PlistValueKind::String: {
            const QString text = value.toString();
            if (text.contains(QChar(u'\0'))) {
                return unsupported(QStringLiteral("text holds U+0000"));
            }
            // A lone surrogate comes back from a file as U+FFFD: so it reads now.
            return QVariant(text.isValidUtf16() ? text : QString::fromUtf8(text.toUtf8()));
        }
        // Bool and integer values need no check; they are just brought to the one type reading
        // yields, so an int 5 becomes a qint64 5.
        case detail::PlistValueKind::Bool:
            return QVariant(value.toBool());
        case detail::PlistValueKind::Integer:
            return QVariant(value.toLongLong());
        default:
            break;
    }
    // Other scalars: the node a writer would make tells whether the value has a form.
    Result<PlistPtr> node = toNode(value, depth);
    // Reals, unsigned integers, data, dates and uids arrive here, as do values without a form,
    // which toNode refuses. An unsigned 5 comes back from its node as a qint64, and an unsigned
    // number past the qint64 range fails.
    if (!node) {
        return node.error();
    }
    // The node is only lent to fromNode; `node` frees it on return.
    return fromNode(node->get(), depth);
}

// The position of the first character of `text` that XML 1.0 has no form for, or -1.
qsizetype firstNonXmlAt(QStringView text) {
    const char16_t* const begin = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = begin[i];
        // Settles ordinary text with one test per unit. What gets past it is either a control
        // character or a unit from 0xD800 up.
        if (c >= 0x20 && c < 0xD800) {
            continue;
        }
        if (c < 0x20) {
            if (c == u'\t' || c == u'\n' || c == u'\r') {
                continue;
            }
            return i;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(begin[i + 1])) {
            // Steps over the low half, which would otherwise be taken for a lone surrogate on the
            // next turn.
            ++i;
            continue;
        }
        // Units from 0xE000 to 0xFFFD match nothing here and pass. A lone surrogate counts as
        // having no form, whereas PlistXmlWriter::escaped replaces it with U+FFFD.
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return i;
        }
    }
    return -1;
}

// Walks a value and stops at the first text or key that XML cannot hold. Nothing is changed or
// built, so it can run ahead of a write.
Status checkXmlTextAt(const QVariant& value, int depth) {
    if (depth > PropertyList::kMaxDepth) {
        return tooDeep();
    }
    // `what` is "text" or "key" and tells in the message which of the two held the character. The
    // character is searched for a second time, but only once the check has failed.
    const auto checkText = [](const QString& text, const char* what) -> Status {
        if (PropertyList::isXmlText(text)) {
            return {};
        }
        return unsupported(
            QStringLiteral("%1 holds %2, which XML cannot hold")
                .arg(QLatin1StringView(what), PropertyList::firstNonXmlCharacter(text)));
    };
    switch (detail::plistValueKind(value)) {
        case detail::PlistValueKind::Array:
            for (const QVariant& item : value.toList()) {
                if (Status status = checkXmlTextAt(item, depth + 1); !status) {
                    return status;
                }
            }
            return {};
        case detail::PlistValueKind::StringArray:
            for (const QString& text : value.toStringList()) {
                if (Status status = checkText(text, "text"); !status) {
                    return status;
                }
            }
            return {};
        case detail::PlistValueKind::Dict:
        case detail::PlistValueKind::Hash: {
            // As a map even for a hash, so that the same value reports the same key first each
            // time.
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (Status status = checkText(it.key(), "key"); !status) {
                    return status;
                }
                if (Status status = checkXmlTextAt(it.value(), depth + 1); !status) {
                    return status;
                }
            }
            return {};
        }
        case detail::PlistValueKind::String:
            return checkText(value.toString(), "text");
        // The remaining kinds carry no text. A value without a form passes as well, since refusing
        // it is left to toNode.
        default:
            return {};
    }
}

}  // namespace

Result<QVariant> PropertyList::normalized(const QVariant& value) {
    return normalizedAt(value, 0);
}

// Empty text passes, as there is no character to refuse.
bool PropertyList::isXmlText(QStringView text) {
    return firstNonXmlAt(text) < 0;
}

// Gives an empty string when the text has nothing to refuse. Otherwise the unit is named in hex
// with at least four digits: 0x1F becomes "U+001F", and a lone surrogate appears by its own value,
// such as "U+D800".
QString PropertyList::firstNonXmlCharacter(QStringView text) {
    const qsizetype at = firstNonXmlAt(text);
    if (at < 0) {
        return {};
    }
    return QStringLiteral("U+") +
           QString::number(text[at].unicode(), 16).toUpper().rightJustified(4, u'0');
}

Status PropertyList::checkXmlText(const QVariant& value) {
    return checkXmlTextAt(value, 0);
}

// Compares the first six bytes only and does not look at the version after them. Whatever lacks
// this prefix, empty input included, is sent by read() to the XML reader.
bool PropertyList::looksBinary(const QByteArray& bytes) {
    return bytes.startsWith("bplist");
}

Result<QVariant> PropertyList::read(const QByteArray& bytes) {
    return looksBinary(bytes) ? readBinary(bytes) : readXml(bytes);
}

Result<QVariant> PropertyList::readXml(const QByteArray& bytes) {
    PlistVariantBuilder builder;
    const Result<PlistReadEnd> end = readXmlPlist(bytes, builder);
    // On failure the builder may hold part of a document, so it is dropped without calling take().
    if (!end) {
        return end.error();
    }
    return builder.take();
}

// Reads XML with libplist's own parser. Size and depth are checked on the raw bytes first, before
// libplist builds its tree and fromNode recurses through it.
Result<QVariant> detail::readXmlThroughLibplist(const QByteArray& bytes) {
    if (Status status = checkSize(bytes); !status) {
        return status.error();
    }
    if (Status status = detail::checkXmlPlistDepth(bytes, PropertyList::kMaxDepth); !status) {
        return status.error();
    }
    // Has to be in place before the parse and live through it: a locale with a decimal comma would
    // stop at the point in "1.5".
    const CNumericLocale numbers;
    plist_t root = nullptr;
    plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    return convertParsed(root);
}

// The node limit is the smaller of kMaxNodes and the file's size, so a file of 100 bytes may
// expand to 100 nodes at the most.
Result<QVariant> PropertyList::readBinary(const QByteArray& bytes) {
    if (Status status = checkSize(bytes); !status) {
        return status.error();
    }
    // Every reference takes at least a byte of the file: a graph whose shared objects
    // expand past its size was made to be walked without end.
    return detail::readBinaryPlist(bytes, kMaxDepth, std::min<qint64>(kMaxNodes, bytes.size()));
}

// The shape check runs on the raw bytes with the depth and node limits before libplist expands
// them. No numeric locale is pinned here, as binary reals are not parsed from text.
Result<QVariant> detail::readBinaryThroughLibplist(const QByteArray& bytes) {
    if (Status status = checkSize(bytes); !status) {
        return status.error();
    }
    if (Status status =
            detail::checkBinaryPlistShape(bytes, PropertyList::kMaxDepth, PropertyList::kMaxNodes);
        !status) {
        return status.error();
    }
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    return convertParsed(root);
}

// Gives the bytes of a complete document or the first error met. The XML text check does not apply
// to binary, where control characters are allowed; U+0000 is still refused there, by utf8Text.
Result<QByteArray> PropertyList::write(const QVariant& value, PropertyListFormat format) {
    if (format == PropertyListFormat::Xml) {
        // A result that is set is final. An unset one sends the value on to the libplist route
        // below.
        if (auto direct = detail::writeXmlDirectly(value)) {
            return std::move(*direct);
        }
        // libplist would write such text as it is, into a file no reader takes back.
        if (Status status = checkXmlText(value); !status) {
            return status.error();
        }
    }
    Result<PlistPtr> root = toNode(value, 0);
    if (!root) {
        return root.error();
    }
    char* output = nullptr;
    uint32_t length = 0;
    // Made after the tree is built, because digits are formatted only while libplist serializes.
    const CNumericLocale numbers;
    if (format == PropertyListFormat::Xml) {
        plist_to_xml(root->get(), &output, &length);
    } else {
        plist_to_bin(root->get(), &output, &length);
    }
    // The return codes of the two calls are not used; output still being null is the sign of
    // failure.
    if (output == nullptr) {
        return unsupported(QStringLiteral("libplist wrote nothing"));
    }
    // Copied by length, since binary output contains zero bytes. The copy has to be made before
    // libplist's buffer is freed.
    QByteArray bytes(output, static_cast<qsizetype>(length));
    std::free(output);  // NOLINT(cppcoreguidelines-no-malloc)
    return bytes;
}

}  // namespace foundation
