#include "library/input_limits.h"

#include <QStringList>

#include <algorithm>

#include "foundation/durable_file.h"
#include "foundation/guarded_open.h"
#include "foundation/localization.h"
#include "model/field_text.h"

namespace library::input {

bool holdsControlCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20) {
            return true;
        }
    }
    return false;
}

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

namespace {

// The importer's words for what the guarded open refused.
foundation::Error inputError(const foundation::Error& why) {
    if (why.key == QLatin1String("error.file.not_regular")) {
        return foundation::makeError(QStringLiteral("IMPORT_NOT_A_REGULAR_FILE"), why.detail);
    }
    if (why.key == QLatin1String("error.file.too_large")) {
        return foundation::makeError(QStringLiteral("IMPORT_FILE_TOO_LARGE"), why.detail);
    }
    return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"), why.detail);
}

foundation::Error noSuchFile(const QString& path) {
    return foundation::makeError(QStringLiteral("IMPORT_UNREADABLE_FILE"),
                                 QStringLiteral("%1: no such file").arg(path));
}

}  // namespace

foundation::Status checkInputFile(const QString& path, qint64 maxBytes) {
    const foundation::Result<std::optional<foundation::OpenedFile>> opened =
        foundation::openGuarded(path, foundation::OpenFor::Reading, maxBytes);
    if (!opened) {
        return inputError(opened.error());
    }
    if (!opened->has_value()) {
        return noSuchFile(path);
    }
    return {};
}

foundation::Result<QByteArray> readInputFile(const QString& path, qint64 maxBytes) {
    foundation::Result<std::optional<QByteArray>> bytes =
        foundation::readRegularFile(path, maxBytes);
    if (!bytes) {
        return inputError(bytes.error());
    }
    if (!bytes->has_value()) {
        return noSuchFile(path);
    }
    return std::move(**bytes);
}

}  // namespace library::input
