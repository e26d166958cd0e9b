/*
 * Decides what an import may take in and words the refusals. Songs are checked field by field for
 * characters and then for chart length, and a refusal becomes one line of text, or part of a list
 * with a bounded number of lines. Files are checked by kind and size before they are opened, and
 * the size is checked again on the bytes read.
 */
#include "library/input_limits.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "foundation/localization.h"
#include "model/field_text.h"

namespace library::input {

// Tabs and line breaks count as control characters here; U+007F does not.
bool holdsControlCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return true;
        }
    }
    return false;
}

// Characters are checked first, so a chart that is both too long and holds a bad character is
// reported for the character. A chart of exactly kMaxChartLength units passes.
std::optional<Refusal> textRefusal(const model::Song& song) {
    if (const std::optional<model::RefusedField> refused = model::refusedField(song)) {
        return Refusal{Refusal::Reason::Character, refused->field, refused->character, 0};
    }
    if (song.chordProgression.size() > kMaxChartLength) {
        return Refusal{Refusal::Reason::TooLong, QStringLiteral("chart"), {}, kMaxChartLength};
    }
    return std::nullopt;
}

bool isCleanSong(const model::Song& song) {
    return !textRefusal(song);
}

QString refusalMessage(const RefusedRecord& record) {
    // Handled before the place is worded, since a cut link has no record position to name.
    if (record.refusal.reason == Refusal::Reason::Cut) {
        return record.link > 0
                   ? foundation::trFormat(QStringLiteral("IMPORT_PAGE_LINK_CUT"), record.link)
                   : foundation::tr(QStringLiteral("IMPORT_LINK_CUT"));
    }
    const QString where =
        record.link > 0 ? foundation::trFormat(QStringLiteral("IMPORT_LINK_RECORD"), record.link,
                                               record.position)
                        : foundation::trFormat(QStringLiteral("IMPORT_RECORD"), record.position);
    const Refusal& refusal = record.refusal;
    switch (refusal.reason) {
        case Refusal::Reason::Character:
            return foundation::trFormat(QStringLiteral("IMPORT_REFUSED_CHARACTER"), where,
                                        refusal.field, refusal.character);
        case Refusal::Reason::TooLong:
            return foundation::trFormat(QStringLiteral("IMPORT_REFUSED_TOO_LONG"), where,
                                        refusal.field, refusal.limit);
        // Cut has returned above, so only Empty reaches the message below the switch. Without a
        // default label, compilers can warn when a new reason is not handled.
        case Refusal::Reason::Empty:
        case Refusal::Reason::Cut:
            break;
    }
    return foundation::trFormat(QStringLiteral("IMPORT_REFUSED_EMPTY"), where, refusal.field);
}

QString refusedRecordsText(const RefusedRecords& refused, qsizetype named) {
    if (refused.isEmpty()) {
        return {};
    }
    QStringList lines{
        foundation::trFormat(QStringLiteral("IMPORT_RECORDS_REFUSED"), refused.size())};
    // A negative `named` counts as 0, and the shown lines never exceed the list. With 12 refused
    // and `named` 10, the text is the total, ten lines and a last line counting 2 more.
    const qsizetype shown = std::min(refused.size(), std::max<qsizetype>(named, 0));
    for (qsizetype i = 0; i < shown; ++i) {
        lines.append(refusalMessage(refused.at(i)));
    }
    if (refused.size() > shown) {
        lines.append(foundation::trFormat(QStringLiteral("IMPORT_MORE_RECORDS_REFUSED"),
                                          refused.size() - shown));
    }
    return lines.join(u'\n');
}

foundation::Status checkInputFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    // Tested before isFile(), which is false for a missing path too and would have it reported as
    // not a regular file.
    if (!info.exists()) {
        return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                     QStringLiteral("%1: no such file").arg(path));
    }
    if (!info.isFile()) {
        return foundation::makeError(QStringLiteral("IMPORT_NOT_A_REGULAR_FILE"),
                                     QStringLiteral("%1: not a regular file").arg(path));
    }
    if (info.size() > maxBytes) {
        return foundation::makeError(
            QStringLiteral("IMPORT_FILE_TOO_LARGE"),
            QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    }
    return {};
}

foundation::Result<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    // The kind is checked before the open because opening a FIFO for reading can block until
    // something writes to it.
    if (const foundation::Status checked = checkInputFile(path, maxBytes); !checked) {
        return checked.error();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                     QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    // Asks for one byte past the bound, to tell a file that just fits from a longer one. With a
    // bound of 100, a file that grew to 150 after the size check gives 101 bytes and is refused
    // below, and no more than that is read.
    QByteArray bytes = file.read(maxBytes + 1);
    // A read that failed part way (EIO, ENOSPC) gives what came before it: part of a file
    // is no file, and must not be told as one that holds no song.
    if (file.error() != QFileDevice::NoError) {
        return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                     QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    if (bytes.size() > maxBytes) {
        return foundation::makeError(
            QStringLiteral("IMPORT_FILE_TOO_LARGE"),
            QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    }
    return bytes;
}

}  // namespace library::input
