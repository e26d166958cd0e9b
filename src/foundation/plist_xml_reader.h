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
    // The same two given the text's UTF-8 bytes (null for an empty text), for a consumer
    // that compares or skips a text without converting it; by default they convert.
    virtual bool keyUtf8(const QByteArray& utf8) { return key(QString::fromUtf8(utf8)); }
    virtual bool stringUtf8(const QByteArray& utf8) { return string(QString::fromUtf8(utf8)); }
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
//
// A document in the form the writers make (the usual declaration and document type,
// UTF-8, elements and the predefined entities only, no carriage return) is read by
// a scanner of that form alone, checked whole before any event is reported; any other
// document goes to libxml2. Both give the same events and the same errors.
Result<PlistReadEnd> readXmlPlist(const QByteArray& bytes, PlistXmlEvents& events);

namespace detail {
// The same read through libxml2 only, whatever the document's form (tests compare the
// two ways).
Result<PlistReadEnd> readXmlPlistThroughLibxml2(const QByteArray& bytes, PlistXmlEvents& events);
// Whether the scanner takes the document.
bool isPlainXmlPlist(const QByteArray& bytes);
}  // namespace detail

}  // namespace foundation
