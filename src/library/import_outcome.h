#pragma once

#include <QString>

#include <optional>

#include "foundation/result.h"

namespace library {

// How an import ended: the count of what it brought in (an ImportResultCount of at
// least 1, song_link_import.h), or the one cause of its bringing in nothing. Every route
// (`zorvi import`, the window's opened and handed-over links, files and pages, its
// restore) reports this value as it is, so that a file that could not be read is never
// told as one that holds no song, and a failure never prints a count.
class ImportOutcome {
public:
    enum class Cause {
        NoSong,          // read whole, but nothing in it could be imported
        Cut,             // a link cut short
        TooLong,         // a link longer than input::kMaxLinkLength
        Unreadable,      // the file (or the standard input) could not be read
        NotRegularFile,  // a device, a pipe or a folder, refused unread
        TooLarge,        // a file past its bound, refused unread
        CopyFailed,      // the copy of an opened song file into the inbox failed
        ReadOnly,        // the library can only be read: nothing is brought in
    };

    // `count` at least 1.
    static ImportOutcome imported(int count);
    // `subject` goes into the cause's message: the path for the causes of a file, the
    // library's folder and reason for ReadOnly; `reason` is the system's text, for the log.
    static ImportOutcome failed(Cause cause, QString subject = {}, QString reason = {});
    // The failure of a file's check or read (input::readInputFile, checkInputFile), by its
    // key: "IMPORT_NOT_A_REGULAR_FILE", "IMPORT_FILE_TOO_LARGE", else unreadable.
    static ImportOutcome readFailed(const QString& path, const foundation::Error& error);

    bool ok() const { return !m_cause.has_value(); }
    // What was brought in; 0 for a failure.
    int count() const { return m_count; }
    std::optional<Cause> cause() const { return m_cause; }
    const QString& subject() const { return m_subject; }
    const QString& reason() const { return m_reason; }
    // The key of the cause's message, which the command line prints before its text;
    // empty for a success.
    QString key() const;
    // The text the user reads; empty for a success.
    QString message() const;

private:
    int m_count = 0;
    std::optional<Cause> m_cause;
    QString m_subject;
    QString m_reason;
};

}  // namespace library
