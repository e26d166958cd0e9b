// Feeds every input to the property-list readers and the keyed-archive decoder. Whatever
// a reader accepts must also be writable again.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/keyed_archive.h"
#include "foundation/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using foundation::PropertyList;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const auto& value : {PropertyList::readXml(bytes), PropertyList::readBinary(bytes)}) {
        if (value.ok() &&
            !PropertyList::write(*value, foundation::PropertyListFormat::Binary).ok()) {
            std::abort();
        }
    }
    const auto decoded = foundation::KeyedArchive::decode(bytes);
    if (decoded.ok() && !foundation::KeyedArchive::encode(*decoded).ok()) {
        std::abort();
    }
    return 0;
}
