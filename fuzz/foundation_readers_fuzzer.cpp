// Feeds every input to the property-list readers and the keyed-archive decoder. Whatever
// a reader accepts must also be writable again, and what the XML writer then writes
// must read back: the same value when it came from XML (a carriage return comes back as
// a line feed, as XML readers give it), and at least a readable file when it came from
// a binary list (whose dates keep fractions of a second that XML drops). The XML reader
// is the streaming one; it is also stopped part way, as a command that needs one
// record stops it.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/keyed_archive.h"
#include "foundation/plist_variant_builder.h"
#include "foundation/plist_xml_reader.h"
#include "foundation/property_list.h"

namespace {

// Stops after a number of events taken from the input's first byte.
class StoppingEvents final : public foundation::PlistXmlEvents {
public:
    explicit StoppingEvents(int budget) : m_budget(budget) {}
    bool beginArray() override { return step(); }
    bool endArray() override { return step(); }
    bool beginDict() override { return step(); }
    bool endDict() override { return step(); }
    bool key(const QString&) override { return step(); }
    bool string(const QString&) override { return step(); }
    bool scalar(const QVariant&) override { return step(); }

private:
    bool step() { return --m_budget > 0; }
    int m_budget;
};

// `value` with its line ends as an XML reader gives them back.
QVariant withXmlLineEnds(const QVariant& value) {
    const auto lineEnds = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    };
    switch (value.typeId()) {
        case QMetaType::QString:
            return lineEnds(value.toString());
        case QMetaType::QVariantList: {
            QVariantList list;
            for (const QVariant& item : value.toList()) {
                list.append(withXmlLineEnds(item));
            }
            return list;
        }
        case QMetaType::QVariantMap: {
            QVariantMap map;
            const QVariantMap source = value.toMap();
            for (auto it = source.begin(); it != source.end(); ++it) {
                map.insert(lineEnds(it.key()), withXmlLineEnds(it.value()));
            }
            return map;
        }
        default:
            return value;
    }
}

void checkXmlRoundTrip(const QVariant& value, bool fromXml) {
    using foundation::PropertyList;
    const auto written = PropertyList::write(value, foundation::PropertyListFormat::Xml);
    if (!written.ok()) {
        return;  // refused whole: nothing unreadable was written
    }
    const auto reread = PropertyList::readXml(*written);
    if (!reread.ok() || (fromXml && *reread != withXmlLineEnds(value))) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using foundation::PropertyList;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto fromXml = PropertyList::readXml(bytes);
    const auto fromBinary = PropertyList::readBinary(bytes);
    for (const auto* value : {&fromXml, &fromBinary}) {
        if (value->ok() &&
            !PropertyList::write(**value, foundation::PropertyListFormat::Binary).ok()) {
            std::abort();
        }
    }
    if (fromXml.ok()) {
        checkXmlRoundTrip(*fromXml, true);
    }
    if (fromBinary.ok()) {
        checkXmlRoundTrip(*fromBinary, false);
    }
    if (size > 0) {
        StoppingEvents events(data[0]);
        (void)foundation::readXmlPlist(bytes, events);
    }
    // The plain-form scanner and libxml2 must read alike: the same value or the same
    // refusal.
    {
        foundation::PlistVariantBuilder plain;
        foundation::PlistVariantBuilder libxml2;
        const auto fast = foundation::readXmlPlist(bytes, plain);
        const auto slow = foundation::detail::readXmlPlistThroughLibxml2(bytes, libxml2);
        if (fast.ok() != slow.ok() || (fast.ok() && plain.take() != libxml2.take()) ||
            (!fast.ok() && fast.error().detail != slow.error().detail)) {
            std::abort();
        }
    }
    const auto decoded = foundation::KeyedArchive::decode(bytes);
    if (decoded.ok() && !foundation::KeyedArchive::encode(*decoded).ok()) {
        std::abort();
    }
    return 0;
}
