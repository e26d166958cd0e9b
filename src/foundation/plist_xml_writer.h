#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

#include "foundation/result.h"

namespace foundation {

// Writes an XML property list in one pass, value by value, into bytes: the same bytes
// PropertyList::write gives for the same values (tab indents, "<array/>" and "<dict/>"
// for empty containers, only "&", "<" and ">" escaped). A writer that meets text XML
// cannot hold (PropertyList::isXmlText: U+0000 and the other control characters but
// tab, line feed and carriage return, U+FFFE, U+FFFF) or nesting past
// PropertyList::kMaxDepth keeps the first such error and finish() returns it; nothing
// it wrote is then of use. A lone surrogate is written as U+FFFD.
//
//     PlistXmlWriter out;
//     out.beginArray();
//     out.beginDict();
//     out.key("title");
//     out.string(song.title);
//     out.endDict();
//     out.endArray();
//     Result<QByteArray> bytes = std::move(out).finish();
class PlistXmlWriter {
public:
    // `reserveBytes`: the expected size, to grow the buffer once.
    explicit PlistXmlWriter(qsizetype reserveBytes = 1 << 16);

    void beginArray();
    void endArray();
    void beginDict();
    void endDict();
    void key(const QString& key);
    void string(const QString& text);
    void integer(qint64 number);
    // A finite real; others have no form here (see PropertyList::write).
    void real(double number);
    void boolean(bool value);

    // Whether every call so far had a form.
    bool ok() const { return m_error.key.isEmpty(); }
    // The document, closed, or the first error.
    Result<QByteArray> finish() &&;
    // Marks the document as failed (a caller's value without a form).
    void fail(Error error);

private:
    void beforeValue();
    void open(const char* tag);
    void close(const char* tag);
    void escaped(const QString& text);
    void refuse(char16_t c);
    void indent();
    // The output is written into m_out's room; m_size bytes of it are the document.
    // (QByteArray::append costs many times a copy for the short pieces of a record.)
    char* room(qsizetype bytes);
    void put(const char* text, qsizetype length) {
        std::memcpy(room(length), text, size_t(length));
    }
    template <size_t N>
    void put(const char (&text)[N]) {
        put(text, qsizetype(N - 1));
    }
    void put(char c) { *room(1) = c; }

    struct Open {
        const char* tag;
        // The opening tag waits for the first child: an empty container is written as
        // one self-closing tag.
        bool written = false;
    };
    QByteArray m_out;
    qsizetype m_size = 0;
    std::vector<Open> m_open;
    Error m_error;
};

}  // namespace foundation
