/*
 * Builds the result of an import and turns it into a message key and a text. The factories fill in
 * either a count or a cause, and the presence of a cause alone tells failure from success. key()
 * looks the cause up in the table below, and message() formats the text of that key.
 */
#include "library/import_outcome.h"

#include <array>
#include <utility>

#include "foundation/localization.h"
#include "library/input_limits.h"

namespace library {
namespace {

using Cause = ImportOutcome::Cause;

struct CauseText {
    Cause cause;
    const char* key;
};

// Each cause has a message of its own; those of a file name it.
constexpr std::array kCauseTexts{
    CauseText{Cause::NoSong, "IMPORT_NOTHING_IMPORTED"},
    CauseText{Cause::Cut, "IMPORT_LINK_CUT"},
    CauseText{Cause::TooLong, "IMPORT_LINK_TOO_LONG"},
    CauseText{Cause::Unreadable, "IMPORT_UNREADABLE_FILE"},
    CauseText{Cause::NotRegularFile, "IMPORT_NOT_A_REGULAR_FILE"},
    CauseText{Cause::TooLarge, "IMPORT_FILE_TOO_LARGE"},
    CauseText{Cause::CopyFailed, "IMPORT_COPY_FAILED"},
    CauseText{Cause::ReadOnly, "LIBRARY_READ_ONLY"},
};

// A cause without a row in kCauseTexts gives an empty key, and no compile-time check asks for one,
// so a new cause needs its row too.
QString keyOf(Cause cause) {
    for (const CauseText& text : kCauseTexts) {
        if (text.cause == cause) {
            return QString::fromLatin1(text.key);
        }
    }
    return {};
}

}  // namespace

ImportOutcome ImportOutcome::imported(int count) {
    ImportOutcome outcome;
    outcome.m_count = count;
    return outcome;
}

ImportOutcome ImportOutcome::failed(Cause cause, QString subject, QString reason) {
    ImportOutcome outcome;
    outcome.m_cause = cause;
    outcome.m_subject = std::move(subject);
    outcome.m_reason = std::move(reason);
    return outcome;
}

// Any key other than the two compared here ends as Unreadable. The path becomes the subject, and
// the error's detail the reason.
ImportOutcome ImportOutcome::readFailed(const QString& path, const foundation::Error& error) {
    const Cause cause = error.key == QLatin1String("IMPORT_NOT_A_REGULAR_FILE")
                            ? Cause::NotRegularFile
                        : error.key == QLatin1String("IMPORT_FILE_TOO_LARGE") ? Cause::TooLarge
                                                                              : Cause::Unreadable;
    return failed(cause, path, error.detail);
}

QString ImportOutcome::key() const {
    return m_cause ? keyOf(*m_cause) : QString();
}

QString ImportOutcome::message() const {
    if (!m_cause) {
        return {};
    }
    // This message takes the length limit in place of the subject.
    if (*m_cause == Cause::TooLong) {
        return foundation::trFormat(key(), input::kMaxLinkLength);
    }
    return foundation::trFormat(key(), m_subject);
}

}  // namespace library
