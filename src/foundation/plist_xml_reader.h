#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "foundation/result.h"

namespace foundation {

// What an XML property list holds, in document order, as the reader meets it. A
// consumer fills its own structures straight from these calls, with no tree in between.
// Every call returns false to stop the read there (a command that has found what it
// needs); the read then ends with PlistReadEnd::Stopped.
class PlistXmlEvents {
public:
    virtual ~PlistXmlEvents() = default;
    virtual bool beginArray() = 0;
    virtual bool endArray() = 0;
    virtual bool beginDict() = 0;
    virtual bool endDict() = 0;
    // A dictionary key; the next value or container belongs to it.
    virtual bool key(const QString& key) = 0;
    virtual bool string(const QString& text) = 0;
    // integer (qint64), real (double), true/false (bool), date (QDateTime, UTC) or
    // data (QByteArray): the values PropertyList::read gives for them.
    virtual bool scalar(const QVariant& value) = 0;
};

enum class PlistReadEnd { Finished, Stopped };

// Reads an XML property list in one pass (libxml2's SAX parser) and reports it to
// `events`. The document is checked as it goes: well-formed XML, known elements only, a
// key before every dictionary value, one root value, nesting at most
// PropertyList::kMaxDepth, no text holding U+0000, no external entity or DTD ever
// loaded. Fails with "error.plist.malformed" or "error.plist.too_deep"; what was
// reported before the failure must then be thrown away by the consumer.
Result<PlistReadEnd> readXmlPlist(const QByteArray& bytes, PlistXmlEvents& events);

}  // namespace foundation
