/*
 * Turns a QVariant tree into a keyed archive and back. Encoding walks the tree depth first, giving
 * a value a slot in one flat object table and replacing nested values by UIDs, the slots'
 * positions; the finished table then goes to PropertyList as a binary property list. Decoding
 * checks the outer dictionary, then follows UIDs from the root, so an object the root does not
 * lead to is never looked at. Encoder and Decoder each hold the state of a single run: the one its
 * table and the slots already given to texts and classes, the other the progress and result of
 * each slot. A first error ends the run and is passed up through the recursion.
 */
#include "foundation/keyed_archive.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <cmath>
#include <vector>

#include "foundation/detail/variant_numbers.h"
#include "foundation/property_list.h"

namespace foundation {
namespace {

constexpr qint64 kReferenceDateMs = 978307200000;  // 2001-01-01 00:00:00 UTC
constexpr qint64 kArchiveVersion = 100000;

const QString kNull = QStringLiteral("$null");
const QString kClass = QStringLiteral("$class");
const QString kObjects = QStringLiteral("NS.objects");
const QString kKeys = QStringLiteral("NS.keys");
const QString kTime = QStringLiteral("NS.time");

// The wrapper type is what tells a reference from a plain number: an integer 3 is a value, while
// PlistUid{3} names slot 3.
QVariant uid(quint64 index) {
    return QVariant::fromValue(PlistUid{index});
}

bool isUid(const QVariant& value) {
    return value.typeId() == qMetaTypeId<PlistUid>();
}

// The kinds that stand in the object table as they are, without a dictionary and a $class around
// them. Both directions rely on this test, so a kind added here is written bare and also accepted
// bare, as a table entry and as a field of a custom object.
bool isScalar(const QVariant& value) {
    const int type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::Bool ||
           detail::isIntegerVariant(value) || detail::isRealVariant(value);
}

class Encoder {
public:
    // Slot 0 is taken by the nil marker before anything else is encoded. The marker is not entered
    // in m_strings, so a real text "$null" gets a slot of its own and comes back as a text, not as
    // nil.
    Encoder() { m_objects.append(kNull); }

    // The root must be encoded before the archive map is built, because the map takes a copy of
    // m_objects as it stands then. For the root {"a": 1} the table becomes: 0 "$null", 1 the
    // dictionary, 2 "a", 3 the number 1, 4 the NSDictionary class entry; $top then holds UID 1.
    Result<QByteArray> finish(const QVariant& root) {
        const Result<quint64> top = encode(root, 0);
        if (!top) {
            return top.error();
        }
        const QVariantMap archive{
            {QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
            {QStringLiteral("$version"), kArchiveVersion},
            {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), uid(*top)}}},
            {QStringLiteral("$objects"), m_objects},
        };
        // A failure of the property list writer is reported under the archive's own error key,
        // with its detail kept, so a caller has one key to expect from encoding.
        const Result<QByteArray> bytes = PropertyList::write(archive, PropertyListFormat::Binary);
        if (!bytes) {
            return makeError(QStringLiteral("error.archive.unsupported"), bytes.error().detail);
        }
        return bytes;
    }

private:
    static Error unsupported(const QString& detail) {
        return makeError(QStringLiteral("error.archive.unsupported"), detail);
    }

    // Reserves the object's slot before its children, so a parent precedes what it holds.
    quint64 reserve() {
        m_objects.append(QVariant());
        return static_cast<quint64>(m_objects.size() - 1);
    }

    // Gives the slot of a class entry, writing it on first use, so a hundred dates share one
    // NSDate entry. The chain runs from the class itself to NSObject, and NSObject is not listed
    // twice when it is the class asked for.
    quint64 classUid(const QString& name) {
        const auto found = m_classes.constFind(name);
        if (found != m_classes.constEnd()) {
            return *found;
        }
        const quint64 index = reserve();
        QStringList chain{name};
        if (name != QLatin1String("NSObject")) {
            chain.append(QStringLiteral("NSObject"));
        }
        m_objects[static_cast<qsizetype>(index)] =
            QVariantMap{{QStringLiteral("$classname"), name}, {QStringLiteral("$classes"), chain}};
        m_classes.insert(name, index);
        return index;
    }

    // Encodes the items in order and returns their UIDs. The list holds references even for
    // numbers and nil, which is what the decoder's resolveAll requires of it.
    Result<QVariantList> encodeAll(const QVariantList& values, int depth) {
        QVariantList refs;
        for (const QVariant& value : values) {
            const Result<quint64> ref = encode(value, depth + 1);
            if (!ref) {
                return ref.error();
            }
            refs.append(uid(*ref));
        }
        return refs;
    }

    // Fills the slot the caller reserved with one UID per field. The map is gathered locally and
    // stored only at the end, since encoding a field appends to m_objects and may move its
    // storage.
    Result<quint64> encodeFields(quint64 index, const QString& className, const QVariantMap& fields,
                                 int depth) {
        QVariantMap object;
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // The object's class reference is stored under this same key in the same map, so a
            // field of that name would be overwritten by it.
            if (it.key() == kClass) {
                return unsupported(QStringLiteral("a field named $class"));
            }
            const Result<quint64> ref = encode(it.value(), depth + 1);
            if (!ref) {
                return ref.error();
            }
            object.insert(it.key(), uid(*ref));
        }
        object.insert(kClass, uid(classUid(className)));
        m_objects[static_cast<qsizetype>(index)] = object;
        return index;
    }

    // Returns the slot that holds the value, 0 for nil. The root is at depth 0 and a child one
    // deeper, so depth 256 is still accepted and 257 is refused; the decoder counts in the same
    // way. The limit also bounds the recursion and with it the stack used.
    Result<quint64> encode(const QVariant& value, int depth) {
        if (depth > KeyedArchive::kMaxDepth) {
            return unsupported(QStringLiteral("nested too deeply"));
        }
        if (!value.isValid()) {
            return quint64(0);
        }
        // Equal texts share one slot, which keeps keys repeated across many dictionaries from
        // being stored again. This has to come before the isScalar branch, which would take a text
        // too but give it a new slot each time.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            const auto known = m_strings.constFind(text);
            if (known != m_strings.constEnd()) {
                return *known;
            }
            const quint64 index = reserve();
            m_objects[static_cast<qsizetype>(index)] = text;
            m_strings.insert(text, index);
            return index;
        }
        if (isScalar(value)) {
            const quint64 index = reserve();
            m_objects[static_cast<qsizetype>(index)] = value;
            return index;
        }
        switch (value.typeId()) {
            case QMetaType::QDateTime: {
                const QDateTime date = value.toDateTime();
                if (!date.isValid()) {
                    return unsupported(QStringLiteral("invalid date"));
                }
                const quint64 index = reserve();
                // NS.time is stored inline, not as a reference.
                const double seconds = double(date.toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
                // The right side may append a class entry and so move the table's storage. That
                // does no harm to the slot on the left, because since C++17 the right operand of
                // an assignment is evaluated first. The same holds for the array and dictionary
                // stores below.
                m_objects[static_cast<qsizetype>(index)] = QVariantMap{
                    {kTime, seconds}, {kClass, uid(classUid(QStringLiteral("NSDate")))}};
                return index;
            }
            case QMetaType::QVariantList:
            case QMetaType::QStringList: {
                const quint64 index = reserve();
                Result<QVariantList> refs = encodeAll(value.toList(), depth);
                if (!refs) {
                    return refs.error();
                }
                m_objects[static_cast<qsizetype>(index)] = QVariantMap{
                    {kObjects, *refs}, {kClass, uid(classUid(QStringLiteral("NSArray")))}};
                return index;
            }
            // A hash is written through a map as well, so its entries come out in key order and
            // not in the hash's own order.
            case QMetaType::QVariantMap:
            case QMetaType::QVariantHash:
                return encodeDictionary(value.toMap(), depth);
            default:
                break;
        }
        if (value.typeId() == qMetaTypeId<ArchivedObject>()) {
            const ArchivedObject object = value.value<ArchivedObject>();
            if (object.className.isEmpty()) {
                return unsupported(QStringLiteral("an object without a class name"));
            }
            // The slot is reserved while the arguments are evaluated, before encodeFields starts
            // on the fields, so here too the parent gets a lower index than children that are new
            // to the table.
            return encodeFields(reserve(), object.className, object.fields, depth);
        }
        return unsupported(
            QStringLiteral("no archived form for %1").arg(QString::fromLatin1(value.typeName())));
    }

    // Writes two parallel lists in which position i of the keys belongs to position i of the
    // objects. Both are appended only once key and value have been encoded, so they stay equal in
    // length, as decodeDictionary demands.
    Result<quint64> encodeDictionary(const QVariantMap& map, int depth) {
        const quint64 index = reserve();
        QVariantList keys;
        QVariantList values;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const Result<quint64> key = encode(it.key(), depth + 1);
            // When the key failed, its error is carried over into item, so the one test below
            // covers both calls.
            const Result<quint64> item = key ? encode(it.value(), depth + 1) : key;
            if (!item) {
                return item.error();
            }
            keys.append(uid(*key));
            values.append(uid(*item));
        }
        m_objects[static_cast<qsizetype>(index)] =
            QVariantMap{{kKeys, keys},
                        {kObjects, values},
                        {kClass, uid(classUid(QStringLiteral("NSDictionary")))}};
        return index;
    }

    // The position in this list is the UID, so entries are only appended and later filled in
    // place, never removed or reordered. After a failed encode some reserved slots stay empty;
    // that does not matter, since finish returns the error and not the table.
    QVariantList m_objects;
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
};

class Decoder {
public:
    // The two vectors are sized from m_objects, not from the parameter, which has been moved from
    // by then. This needs m_objects to stay declared before them, since members are initialized in
    // the order of their declaration.
    explicit Decoder(QVariantList objects)
        : m_objects(std::move(objects)),
          m_state(static_cast<std::size_t>(m_objects.size()), State::New),
          m_decoded(static_cast<std::size_t>(m_objects.size())) {}

    // The object a UID names, decoded (once; later references share the result).
    Result<QVariant> resolve(const QVariant& ref, int depth) {
        if (!isUid(ref)) {
            return malformed(QStringLiteral("a reference that is not a UID"));
        }
        const quint64 index = ref.value<PlistUid>().value;
        if (index >= static_cast<quint64>(m_objects.size())) {
            return malformed(
                QStringLiteral("UID %1 past the %2 objects").arg(index).arg(m_objects.size()));
        }
        // Nil is answered before the depth and state checks, so slot 0 is never decoded and its
        // marker text never appears as a value.
        if (index == 0) {
            return QVariant();
        }
        if (depth > KeyedArchive::kMaxDepth) {
            return malformed(QStringLiteral("nested too deeply"));
        }
        const auto slot = static_cast<std::size_t>(index);
        if (m_state[slot] == State::Done) {
            return m_decoded[slot];
        }
        // A slot still in progress was reached again from inside itself: if object 1 is an array
        // holding UID 1, the second visit ends here instead of recursing. Two references side by
        // side are no cycle, because the first has set the slot to Done by then.
        if (m_state[slot] == State::InProgress) {
            return malformed(QStringLiteral("object %1 contains itself").arg(index));
        }
        m_state[slot] = State::InProgress;
        Result<QVariant> value = decodeObject(m_objects.at(static_cast<qsizetype>(index)), depth);
        // The slot stays InProgress after a failure. Nothing resolves it again, since the callers
        // pass the error straight up to KeyedArchive::decode.
        if (!value) {
            return value;
        }
        m_state[slot] = State::Done;
        m_decoded[slot] = *value;
        return value;
    }

private:
    enum class State : unsigned char { New, InProgress, Done };

    static Error malformed(const QString& detail) {
        return makeError(QStringLiteral("error.archive.malformed"), detail);
    }

    // Decides which name decodeTyped gets. Class entries are read straight from the table and not
    // through resolve, as they are descriptions and not values. UID 0 is refused because nil
    // cannot describe a class.
    Result<QString> className(const QVariantMap& object) {
        const QVariant ref = object.value(kClass);
        if (!isUid(ref)) {
            return malformed(QStringLiteral("an object without a $class UID"));
        }
        const quint64 index = ref.value<PlistUid>().value;
        if (index == 0 || index >= static_cast<quint64>(m_objects.size())) {
            return malformed(QStringLiteral("$class UID %1 out of range").arg(index));
        }
        const QVariant entry = m_objects.at(static_cast<qsizetype>(index));
        const QVariantMap info = entry.toMap();
        const QVariant name = info.value(QStringLiteral("$classname"));
        if (entry.typeId() != QMetaType::QVariantMap || name.typeId() != QMetaType::QString ||
            name.toString().isEmpty()) {
            return malformed(QStringLiteral("a $class entry without a $classname"));
        }
        // A subclass we do not know is read as the first known class of its chain.
        const QVariantList chain = info.value(QStringLiteral("$classes")).toList();
        // The chain runs from the class to its ancestors, so the nearest known one wins: with
        // MyList, NSMutableArray, NSArray, NSObject the result is NSMutableArray. With Song,
        // NSObject nothing matches, and Song itself is returned and becomes an ArchivedObject. A
        // missing chain reads as an empty list and ends the same way.
        for (const QVariant& link : chain) {
            if (link.typeId() == QMetaType::QString && knownClass(link.toString())) {
                return link.toString();
            }
        }
        return name.toString();
    }

    // These names must match the branches of decodeTyped. A name listed here without a branch
    // there would fall through to decodeCustom, and a branch whose name is missing here would not
    // be found for its subclasses.
    static bool knownClass(const QString& name) {
        static const QStringList known{QStringLiteral("NSArray"),
                                       QStringLiteral("NSMutableArray"),
                                       QStringLiteral("NSSet"),
                                       QStringLiteral("NSMutableSet"),
                                       QStringLiteral("NSOrderedSet"),
                                       QStringLiteral("NSDictionary"),
                                       QStringLiteral("NSMutableDictionary"),
                                       QStringLiteral("NSString"),
                                       QStringLiteral("NSMutableString"),
                                       QStringLiteral("NSData"),
                                       QStringLiteral("NSMutableData"),
                                       QStringLiteral("NSDate"),
                                       QStringLiteral("NSNull")};
        return known.contains(name);
    }

    // Resolves a list of UIDs one level deeper. An absent NS.objects or NS.keys arrives as an
    // invalid QVariant and is refused, not taken as empty. Nil items are kept as invalid values,
    // so positions and lengths still match the reference list.
    Result<QVariantList> resolveAll(const QVariant& refs, int depth) {
        if (refs.typeId() != QMetaType::QVariantList) {
            return malformed(QStringLiteral("a reference list that is not an array"));
        }
        QVariantList values;
        for (const QVariant& ref : refs.toList()) {
            Result<QVariant> value = resolve(ref, depth + 1);
            if (!value) {
                return value.error();
            }
            values.append(std::move(*value));
        }
        return values;
    }

    Result<QVariant> decodeDictionary(const QVariantMap& object, int depth) {
        Result<QVariantList> keys = resolveAll(object.value(kKeys), depth);
        if (!keys) {
            return keys.error();
        }
        Result<QVariantList> values = resolveAll(object.value(kObjects), depth);
        if (!values) {
            return values.error();
        }
        // Checked before the loop, which reads both lists by the same index.
        if (keys->size() != values->size()) {
            return malformed(QStringLiteral("NS.keys and NS.objects differ in length"));
        }
        QVariantMap map;
        for (qsizetype i = 0; i < keys->size(); ++i) {
            if (keys->at(i).typeId() != QMetaType::QString) {
                return malformed(QStringLiteral("a dictionary key that is not a text"));
            }
            // When a key occurs twice, the later pair replaces the earlier one, so the map can be
            // smaller than the key list.
            map.insert(keys->at(i).toString(), values->at(i));
        }
        return QVariant(map);
    }

    // Rebuilds an object whose class has no mapping of its own. Its fields keep their keys; a UID
    // is followed, and a number, text or data stored inline is taken as it is. An inline list or
    // dictionary is refused, since its contents would bypass the UID checks.
    Result<QVariant> decodeCustom(const QString& name, const QVariantMap& object, int depth) {
        ArchivedObject custom{name, {}};
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == kClass) {
                continue;
            }
            if (isUid(it.value())) {
                Result<QVariant> field = resolve(it.value(), depth + 1);
                if (!field) {
                    return field;
                }
                custom.fields.insert(it.key(), std::move(*field));
            } else if (isScalar(it.value())) {
                custom.fields.insert(it.key(), it.value());  // encodeInteger:forKey: and kin
            } else {
                return malformed(QStringLiteral("field %1 of %2 is neither a UID nor a number")
                                     .arg(it.key(), name));
            }
        }
        return QVariant::fromValue(custom);
    }

    // Picks the reading by class name. Sets and ordered sets become plain lists, and mutable
    // classes read like their immutable ones, so encoding the result again writes NSArray,
    // NSDictionary and so on, not the class that was read.
    Result<QVariant> decodeTyped(const QString& name, const QVariantMap& object, int depth) {
        if (name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray") ||
            name == QLatin1String("NSSet") || name == QLatin1String("NSMutableSet") ||
            name == QLatin1String("NSOrderedSet")) {
            Result<QVariantList> items = resolveAll(object.value(kObjects), depth);
            return items ? Result<QVariant>(QVariant(*items)) : Result<QVariant>(items.error());
        }
        if (name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary")) {
            return decodeDictionary(object, depth);
        }
        if (name == QLatin1String("NSString") || name == QLatin1String("NSMutableString")) {
            const QVariant text = object.value(QStringLiteral("NS.string"));
            if (text.typeId() != QMetaType::QString) {
                return malformed(QStringLiteral("NS.string is not a text"));
            }
            return text;
        }
        if (name == QLatin1String("NSData") || name == QLatin1String("NSMutableData")) {
            const QVariant bytes = object.value(QStringLiteral("NS.bytes"));
            if (bytes.typeId() != QMetaType::QByteArray) {
                return malformed(QStringLiteral("NS.bytes is not data"));
            }
            return bytes;
        }
        if (name == QLatin1String("NSDate")) {
            const QVariant time = object.value(kTime);
            const double seconds = time.toDouble();
            // A whole number of seconds may be stored as an integer, so both number types are
            // accepted. The bound of 1e11 seconds, some 3,170 years either side of 2001, keeps the
            // milliseconds at 1e14, far inside qint64; NaN and infinity are refused before
            // llround, which has no defined result for them.
            if ((time.typeId() != QMetaType::Double && time.typeId() != QMetaType::LongLong) ||
                !std::isfinite(seconds) || std::abs(seconds) > 1e11) {
                return malformed(QStringLiteral("NS.time is not a time"));
            }
            // Rounding brings back the exact millisecond after the division in the encoder: 1.5
            // becomes 1500 and gives 978307201500. Truncating could lose one where the double lies
            // just below the true value.
            return QVariant(QDateTime::fromMSecsSinceEpoch(
                kReferenceDateMs + static_cast<qint64>(std::llround(seconds * 1000.0)), Qt::UTC));
        }
        if (name == QLatin1String("NSNull")) {
            return QVariant();
        }
        return decodeCustom(name, object, depth);
    }

    // A table entry is either a bare value or a dictionary that names its class; a bare list is
    // refused. The depth is passed on unchanged, because the step down is counted where a
    // reference is followed.
    Result<QVariant> decodeObject(const QVariant& object, int depth) {
        if (isScalar(object)) {
            return object;
        }
        if (object.typeId() != QMetaType::QVariantMap) {
            return malformed(QStringLiteral("an object that is neither a value nor a dictionary"));
        }
        const QVariantMap map = object.toMap();
        const Result<QString> name = className(map);
        if (!name) {
            return name.error();
        }
        return decodeTyped(*name, map, depth);
    }

    QVariantList m_objects;
    std::vector<State> m_state;
    std::vector<QVariant> m_decoded;
};

}  // namespace

Result<QVariant> KeyedArchive::decode(const QByteArray& archive) {
    const Result<QVariant> plist = PropertyList::read(archive);
    if (!plist) {
        return makeError(QStringLiteral("error.archive.malformed"), plist.error().detail);
    }
    auto malformed = [](const char* detail) {
        return makeError(QStringLiteral("error.archive.malformed"), QString::fromLatin1(detail));
    };
    if (plist->typeId() != QMetaType::QVariantMap) {
        return malformed("the archive is not a dictionary");
    }
    const QVariantMap top = plist->toMap();
    // Values of absent keys are invalid QVariants, so a missing entry fails these comparisons and
    // type checks just as a wrong one does. For $version only the type is checked, not the number.
    if (top.value(QStringLiteral("$archiver")) != QVariant(QStringLiteral("NSKeyedArchiver"))) {
        return malformed("no NSKeyedArchiver $archiver");
    }
    if (top.value(QStringLiteral("$version")).typeId() != QMetaType::LongLong) {
        return malformed("no $version");
    }
    const QVariant objects = top.value(QStringLiteral("$objects"));
    // The first entry must be the nil marker because resolve treats UID 0 as nil without looking
    // at the slot.
    if (objects.typeId() != QMetaType::QVariantList || objects.toList().isEmpty() ||
        objects.toList().first() != QVariant(kNull)) {
        return malformed("no $objects table starting with $null");
    }
    // The chained lookup may run before the type of $top is tested: toMap gives an empty map for
    // another type, and root is then no UID.
    const QVariant root = top.value(QStringLiteral("$top")).toMap().value(QStringLiteral("root"));
    if (top.value(QStringLiteral("$top")).typeId() != QMetaType::QVariantMap || !isUid(root)) {
        return malformed("no root UID in $top");
    }
    Decoder decoder(objects.toList());
    return decoder.resolve(root, 0);
}

Result<QByteArray> KeyedArchive::encode(const QVariant& root) {
    Encoder encoder;
    return encoder.finish(root);
}

}  // namespace foundation
