// Feeds every input to the property-list readers and the keyed-archive decoder. Whatever
// a reader accepts must also be writable again. The XML reader is the streaming one;
// it is also stopped part way, as a command that needs one record stops it.
#include <QByteArray>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using foundation::PropertyList;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const auto& value : {PropertyList::readXml(bytes), PropertyList::readBinary(bytes)}) {
        if (value.ok() &&
            !PropertyList::write(*value, foundation::PropertyListFormat::Binary).ok()) {
            std::abort();
        }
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
