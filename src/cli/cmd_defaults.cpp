#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "cli/cli.h"
#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/paths.h"
#include "foundation/property_list.h"
#include "library/library_lock.h"
#include "library/song_book.h"

namespace cli {
namespace {

const Command& defaultsCommand() {
    static const Command* command = [] {
        for (const Command& candidate : commands()) {
            if (QLatin1String(candidate.name) == QLatin1String("defaults")) {
                return &candidate;
            }
        }
        return static_cast<const Command*>(nullptr);
    }();
    return *command;
}

// "140" an integer, "0.75" or "1e3" a real, YES/NO (or true/false) a bool, anything
// else a text.
QVariant parseValue(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression real(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (ok) {
            return value;
        }
    }
    if (real.match(text).hasMatch()) {
        return text.toDouble();
    }
    if (text == QLatin1String("YES") || text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("NO") || text == QLatin1String("false")) {
        return false;
    }
    return text;
}

QJsonValue toJson(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QVariantList: {
            QJsonArray array;
            for (const QVariant& item : value.toList()) {
                array.append(toJson(item));
            }
            return array;
        }
        case QMetaType::QVariantMap: {
            QJsonObject object;
            const QVariantMap map = value.toMap();
            for (auto it = map.begin(); it != map.end(); ++it) {
                object.insert(it.key(), toJson(it.value()));
            }
            return object;
        }
        case QMetaType::QByteArray:
            return QString::fromLatin1(value.toByteArray().toBase64());
        case QMetaType::QDateTime:
            return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
        default:
            return QJsonValue::fromVariant(value);
    }
}

// One value as `get` prints it: texts and numbers as they are, bools as YES/NO, dates
// in ISO form, data in Base64, arrays and dictionaries as JSON.
QString display(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
        case QMetaType::QVariantList:
            return QString::fromUtf8(
                       QJsonDocument(toJson(value).toArray()).toJson(QJsonDocument::Indented))
                .trimmed();
        case QMetaType::QVariantMap:
            return QString::fromUtf8(
                       QJsonDocument(toJson(value).toObject()).toJson(QJsonDocument::Indented))
                .trimmed();
        case QMetaType::QByteArray:
        case QMetaType::QDateTime:
            return toJson(value).toString();
        default:
            return foundation::Defaults::stringValue(value);
    }
}

int save(Context& context, foundation::Defaults& defaults) {
    const foundation::Status status = defaults.synchronize();
    if (!status && status.error().key == QLatin1String("error.defaults.unconfirmed")) {
        // Stored: telling a failure would have the user set it again for nothing.
        context.err << status.error().key << ": " << foundation::tr(status.error().key) << ' '
                    << status.error().detail << '\n';
        context.err.flush();
        return kExitOk;
    }
    if (!status) {
        return failure(
            context, status.error().key,
            foundation::tr(status.error().key) + QLatin1Char(' ') + status.error().detail);
    }
    return kExitOk;
}

int dump(Context& context, const foundation::Defaults& defaults, bool json) {
    if (json) {
        context.out << QJsonDocument(toJson(defaults.storedValues()).toObject())
                           .toJson(QJsonDocument::Indented);
        return kExitOk;
    }
    const auto xml = foundation::PropertyList::write(defaults.storedValues(),
                                                     foundation::PropertyListFormat::Xml);
    if (!xml) {
        return failure(context, xml.error().key, foundation::tr(xml.error().key));
    }
    context.out << QString::fromUtf8(*xml);
    return kExitOk;
}

}  // namespace

// zorvi defaults get KEY | set KEY VALUE | remove KEY | dump [--json]: the defaults store
// of ZORVI_HOME (or the user's settings folder).
int runDefaults(Context& context) {
    const QStringList& args = context.args;
    const QString verb = args.value(0);
    const bool shaped =
        (verb == QLatin1String("get") && args.size() == 2) ||
        (verb == QLatin1String("set") && args.size() == 3) ||
        (verb == QLatin1String("remove") && args.size() == 2) ||
        (verb == QLatin1String("dump") &&
         (args.size() == 1 || (args.size() == 2 && args[1] == QLatin1String("--json"))));
    if (!shaped) {
        return usageError(defaultsCommand(), context);
    }
    // The library's lock: a setting written alone never lands over a library commit. A
    // process whose library is open (and may hold the lock) shares that lock object.
    library::LibraryLock lock(foundation::Paths::standard().documents(),
                              foundation::Defaults::standardFilePath());
    // Taken once before the file is read: a commit another program cut short after its
    // commit point holds the settings it stored, and taking the lock completes it.
    if (!library::SongBook::sharedSongsMade() && lock.acquire()) {
        lock.release();
    }
    foundation::Defaults defaults(foundation::Defaults::standardFilePath());
    defaults.setFileLock(library::SongBook::sharedSongsMade()
                             ? foundation::Defaults::standardDefaults().fileLock()
                             : lock.fileLock());
    if (verb == QLatin1String("get")) {
        if (!defaults.hasStoredValue(args[1])) {
            return failure(
                context, QStringLiteral("error.defaults.no_value"),
                foundation::trFormat(QStringLiteral("error.defaults.no_value"), args[1]));
        }
        context.out << display(defaults.objectForKey(args[1])) << '\n';
        return kExitOk;
    }
    if (verb == QLatin1String("set")) {
        // A value the settings file cannot hold is refused, not written into a file the
        // next start would set aside.
        if (const foundation::Status stored = defaults.setObject(args[1], parseValue(args[2]));
            !stored) {
            return failure(
                context, stored.error().key,
                foundation::tr(stored.error().key) + QLatin1Char(' ') + stored.error().detail);
        }
        return save(context, defaults);
    }
    if (verb == QLatin1String("remove")) {
        defaults.removeObject(args[1]);
        return save(context, defaults);
    }
    return dump(context, defaults, args.size() == 2);
}

}  // namespace cli
