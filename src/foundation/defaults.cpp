/*
 * Keeps settings in memory over a table of registered defaults, backed by one XML property list.
 * Construction loads the file; setters change memory and note the key, and the getters convert
 * whatever is stored to the type asked for. synchronize() takes the file lock if there is one,
 * merges a file that changed on disk with the keys changed here, and writes the result.
 * m_writeMutex serialises that file work and is taken before m_mutex, which guards the maps and is
 * free while the file is written; keep that order to avoid a deadlock.
 */
#include "foundation/defaults.h"
#include "foundation/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>

#include <sys/stat.h>
#include <cmath>
#include <limits>

#include "foundation/detail/variant_numbers.h"
#include "foundation/file_lock.h"
#include "foundation/log.h"
#include "foundation/paths.h"
#include "foundation/property_list.h"

namespace foundation {
namespace {

using detail::isIntegerVariant;
using detail::isRealVariant;

// The numeric prefix of a text as the platform reads it: blanks, a sign, digits, and for
// reals a fraction and an exponent; "12abc" -> "12", "abc" -> "".
QByteArray numericPrefix(const QString& text, bool real) {
    const QByteArray bytes = text.toUtf8();
    qsizetype i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r')) {
        ++i;
    }
    const qsizetype start = i;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
            ++i;
        }
        return i > from;
    };
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        ++i;
    }
    bool any = digits();
    if (real && i < bytes.size() && bytes[i] == '.') {
        ++i;
        // digits() must come first in this expression, or a text such as "12.5" would skip the
        // call and leave its fraction unread. A lone "." has no digits on either side and gives an
        // empty prefix.
        any = digits() || any;
    }
    if (!any) {
        return {};
    }
    if (real && i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
        // The exponent counts only with digits after it. Otherwise the position goes back to the
        // mark: "3e+" gives "3", which still parses, while "3e5x" gives "3e5".
        const qsizetype mark = i++;
        if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
            ++i;
        }
        if (!digits()) {
            i = mark;
        }
    }
    return bytes.mid(start, i - start);
}

// NaN or an infinity, stored as a number or as a text that reads as one ("nan",
// "inf"): no setting means that, and a mixer fed one plays full-scale noise.
bool isNonFiniteNumber(const QVariant& value) {
    if (isRealVariant(value)) {
        return !std::isfinite(value.toDouble());
    }
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // ok holds only when the whole trimmed text reads as a number, so an ordinary text such as
        // "info" is left alone.
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok && !std::isfinite(number);
    }
    return false;
}

// Counts whole seconds, so two calls within one second give the same text; load() adds a number to
// tell such names apart.
QString timestamp() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

}  // namespace

// Reads any stored value as a whole number and never fails. A text counts up to its first
// character that is no digit, so "12abc" and "12.9" both give 12 and "abc" gives 0; types with no
// numeric reading give 0 too.
qint64 Defaults::integerValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    if (isIntegerVariant(value)) {
        return value.toLongLong();
    }
    if (isRealVariant(value) || value.typeId() == QMetaType::QString) {
        double real = 0;
        if (isRealVariant(value)) {
            real = value.toDouble();
        } else {
            const QByteArray prefix = numericPrefix(value.toString(), false);
            bool ok = false;
            const qint64 parsed = prefix.toLongLong(&ok);
            // A prefix that is not empty is digits with an optional sign, so a failed parse here
            // means overflow. "99999999999999999999" therefore ends at the largest qint64, and
            // with a minus sign at the smallest.
            if (ok || prefix.isEmpty()) {
                return ok ? parsed : 0;
            }
            // Too many digits: the platform saturates.
            return prefix.startsWith('-') ? std::numeric_limits<qint64>::min()
                                          : std::numeric_limits<qint64>::max();
        }
        // NaN needs its own test because it compares false with both limits below and would reach
        // the cast.
        if (std::isnan(real)) {
            return 0;
        }
        // The constant is 2^63, one above the largest qint64, which a double cannot hold exactly.
        // Casting a real outside the range is undefined in C++, so both ends are caught before the
        // cast.
        if (real >= 9.2233720368547758e18) {
            return std::numeric_limits<qint64>::max();
        }
        if (real <= -9.2233720368547758e18) {
            return std::numeric_limits<qint64>::min();
        }
        return static_cast<qint64>(real);  // toward zero, as the platform does
    }
    return 0;
}

// Texts go through the real form of the prefix: "1.5e3x" gives 1500. A text such as "nan" has no
// digits and gives 0 here, which is why objectForKey() filters it earlier, so that the registered
// default is used instead.
double Defaults::doubleValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1.0 : 0.0;
    }
    if (isIntegerVariant(value) || isRealVariant(value)) {
        return value.toDouble();
    }
    if (value.typeId() == QMetaType::QString) {
        const QByteArray prefix = numericPrefix(value.toString(), true);
        return prefix.isEmpty() ? 0.0 : prefix.toDouble();
    }
    return 0.0;
}

// Numbers are true when not zero. For a text, "007" is true because 7 follows the zeros, "Yes" is
// true by its first letter, and "-0", "on" and an empty text are false.
bool Defaults::boolValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (isIntegerVariant(value)) {
        return value.toLongLong() != 0;
    }
    if (isRealVariant(value)) {
        return value.toDouble() != 0.0;
    }
    if (value.typeId() != QMetaType::QString) {
        return false;
    }
    // Blanks, then a sign, then zeros are skipped; the next character decides.
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    while (i < text.size() && text[i] == u'0') {
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// Reals get the shortest text that reads back as the same double, so 0.1 gives "0.1" and not a
// long row of digits. Lists, maps, data and dates give an empty string.
QString Defaults::stringValue(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::QString:
            return value.toString();
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return isIntegerVariant(value) ? QString::number(value.toLongLong()) : QString();
    }
}

QString Defaults::standardFilePath() {
    return Paths::standard().settings() + QStringLiteral("/defaults.plist");
}

Defaults& Defaults::standardDefaults() {
    static Defaults defaults(standardFilePath());
    // The library's lock: set once, before anyone can write through the store.
    static const bool locked = [] {
        defaults.setFileLock(std::make_shared<FileLock>(Paths::standard().storeLockFile()));
        return true;
    }();
    (void)locked;
    return defaults;
}

void Defaults::setFileLock(std::shared_ptr<FileLock> lock) {
    QMutexLocker locker(&m_mutex);
    m_lock = std::move(lock);
}

void Defaults::setLockWait(std::chrono::milliseconds wait, std::function<void()> busyRetry) {
    QMutexLocker locker(&m_mutex);
    m_lockWait = wait;
    m_busyRetry = std::move(busyRetry);
}

// Hands out a shared pointer, so a save under way keeps the lock it took alive even if
// setFileLock() replaces it meanwhile.
std::shared_ptr<FileLock> Defaults::fileLock() const {
    QMutexLocker locker(&m_mutex);
    return m_lock;
}

Status Defaults::fileStatus() const {
    QMutexLocker locker(&m_mutex);
    return m_fileStatus;
}

QString Defaults::setAsidePath() const {
    QMutexLocker locker(&m_mutex);
    return m_setAside;
}

Defaults::Defaults(QString filePath) : m_filePath(std::move(filePath)) {
    load();
}

// Identifies the file's present state by time, size and inode, so that a replacement of equal size
// within the same clock tick can still be noticed. A failed stat gives the empty stamp, which
// reloadIfChangedLocked() recognises by its inode of 0.
Defaults::FileStamp Defaults::currentStamp() const {
    struct stat info {};
    if (::stat(QFile::encodeName(m_filePath).constData(), &info) != 0) {
        return {};
    }
    return {static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<qint64>(info.st_size), static_cast<quint64>(info.st_ino)};
}

namespace {

// What a binary file (another program's) may hold and the XML file this store writes
// cannot (a text with U+FFFF): dropped as it is read, by name, so that no later save
// fails on it.
void dropUnwritableValues(QVariantMap& values, const QString& file) {
    for (auto it = values.begin(); it != values.end();) {
        // Wrapping the entry in a map of its own has the key checked along with the value.
        const Status text = PropertyList::checkXmlText(QVariantMap{{it.key(), it.value()}});
        if (text) {
            ++it;
            continue;
        }
        log("the setting %@ in %@ holds what the settings file cannot keep (%@); it was dropped",
            it.key(), file, text.error().detail);
        it = values.erase(it);
    }
}

}  // namespace

// Entry point for callers who do not hold m_writeMutex; synchronizeWith() already holds it and
// calls the Locked form directly.
void Defaults::reloadIfChanged() {
    QMutexLocker writeLock(&m_writeMutex);
    reloadIfChangedLocked();
}

void Defaults::reloadIfChangedLocked() {
    // Taken before the file is read: if another write lands in between, the older stamp is the one
    // kept, and the next check reads the file again.
    const FileStamp stamp = currentStamp();
    // A file that went away takes nothing with it: the values here stay.
    if (stamp == m_stamp || m_fileBlocked || stamp.inode == 0) {
        return;
    }
    const Result<std::optional<QByteArray>> bytes = readRegularFile(m_filePath);
    const Result<QVariant> contents = bytes && bytes->has_value()
                                          ? PropertyList::read(**bytes)
                                          : Result<QVariant>(makeError("unreadable"));
    // m_stamp is not updated on this path, so the next call tries the file again.
    if (!contents || contents->typeId() != QMetaType::QVariantMap) {
        log("the settings file %@ changed but cannot be read; the values here stay", m_filePath);
        return;
    }
    QVariantMap values = contents->toMap();
    dropUnwritableValues(values, m_filePath);
    QMutexLocker lock(&m_mutex);
    // Unsaved changes win over the file, key by key. If a was set to 5 here while another program
    // wrote a=1 and b=3, the result is a=5 and b=3. A changed key that is missing from m_values
    // was removed here, so it is taken out of the file's values as well.
    for (const QString& key : std::as_const(m_changedKeys)) {
        const auto mine = m_values.constFind(key);
        if (mine != m_values.constEnd()) {
            values.insert(key, *mine);
        } else {
            values.remove(key);
        }
    }
    if (values != m_values) {
        m_values = std::move(values);
        ++m_generation;
    }
    // With no unsaved keys, memory now mirrors what was read, so the generation counts as written
    // and the next save has nothing to do.
    if (m_changedKeys.isEmpty()) {
        m_writtenGeneration = m_generation;
    }
    m_stamp = stamp;
}

// Puts the named keys back to what the file holds and keeps other unsaved changes. A key without
// an unsaved change is skipped, and one the file lacks is removed, so reads fall back to its
// registered default. If the file cannot be read or parsed, nothing changes. m_stamp stays as it
// is, so that another program's edits to other keys are still picked up by the next reload.
void Defaults::discardChanges(const QStringList& keys) {
    QMutexLocker writeLock(&m_writeMutex);
    if (m_fileBlocked) {
        return;
    }
    const Result<std::optional<QByteArray>> bytes = readRegularFile(m_filePath);
    if (!bytes) {
        return;
    }
    QVariantMap stored;
    if (bytes->has_value()) {
        const Result<QVariant> contents = PropertyList::read(**bytes);
        if (!contents || contents->typeId() != QMetaType::QVariantMap) {
            return;
        }
        stored = contents->toMap();
        dropUnwritableValues(stored, m_filePath);
    }
    QMutexLocker lock(&m_mutex);
    for (const QString& key : keys) {
        if (!m_changedKeys.remove(key)) {
            continue;
        }
        if (const auto found = stored.constFind(key); found != stored.constEnd()) {
            m_values.insert(key, *found);
        } else {
            m_values.remove(key);
        }
        ++m_generation;
    }
    // Once no unsaved key is left there is nothing to write; otherwise the raised generation keeps
    // the remaining changes due for saving.
    if (m_changedKeys.isEmpty()) {
        m_writtenGeneration = m_generation;
    }
}

// The caller must hold m_mutex. Removed keys are noted too, because the merge would otherwise
// bring them back from the file.
void Defaults::noteChange(const QString& key) {
    m_changedKeys.insert(key);
    ++m_generation;
}

// Runs from the constructor, before other threads can reach the object, and so takes no mutex.
// Without a file the store starts empty; contents that do not parse to a dictionary are moved
// aside so that a later save cannot overwrite them.
void Defaults::load() {
    m_stamp = currentStamp();
    const Result<std::optional<QByteArray>> bytes = readRegularFile(m_filePath);
    if (!bytes) {
        // Not read whole: nothing says it is damaged, so it stays as it is, unwritten.
        m_fileBlocked = true;
        m_fileStatus = bytes.error();
        log("unreadable defaults file %@: %@; it will not be written", m_filePath,
            bytes.error().detail);
        return;
    }
    if (!bytes->has_value()) {
        return;
    }
    const Result<QVariant> contents = PropertyList::read(**bytes);
    if (contents && contents->typeId() == QMetaType::QVariantMap) {
        m_values = contents->toMap();
        dropUnwritableValues(m_values, m_filePath);
        return;
    }
    const QString reason =
        contents ? QStringLiteral("the root is not a dictionary") : contents.error().detail;
    QString aside = m_filePath + QStringLiteral(".corrupt-") + timestamp();
    // If the first name is taken, the next tries end in -2, -3 and so on, so an earlier set-aside
    // file is kept.
    for (int n = 2; QFile::exists(aside); ++n) {
        aside = m_filePath + QStringLiteral(".corrupt-") + timestamp() + QLatin1Char('-') +
                QString::number(n);
    }
    if (QFile::rename(m_filePath, aside)) {
        m_setAside = aside;
        m_stamp = currentStamp();
        log("corrupt defaults file moved aside: %@ -> %@ (%@)", m_filePath, aside, reason);
    } else {
        // The damaged file is still at its path, so saving is blocked: synchronizeWith() returns
        // an error and the reload leaves the file alone.
        m_fileBlocked = true;
        m_fileStatus = makeError(QStringLiteral("error.defaults.unwritable"),
                                 QStringLiteral("%1 holds unreadable settings").arg(m_filePath));
        log("corrupt defaults file %@ (%@) could not be moved aside; it will not be written",
            m_filePath, reason);
    }
}

// A stored value wins over the registered default, and a key with neither gives an invalid
// QVariant. The exception is a number that is not finite under a key whose default is numeric:
// there the default is returned. For a key with a text default, a stored "nan" is an ordinary text
// and is returned.
QVariant Defaults::objectForKey(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const auto stored = m_values.constFind(key);
    const auto registered = m_registrations.constFind(key);
    const bool numeric =
        registered != m_registrations.constEnd() &&
        (isIntegerVariant(registered->defaultValue) || isRealVariant(registered->defaultValue));
    if (stored != m_values.constEnd() && !(numeric && isNonFiniteNumber(*stored))) {
        return *stored;
    }
    return registered != m_registrations.constEnd() ? registered->defaultValue : QVariant();
}

bool Defaults::hasStoredValue(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

// Limits a value to its registered range, comparing as doubles. With a range of 0 to 100, the text
// "250x" reads as 250 and the maximum is returned; a value inside the range comes back
// unconverted. An invalid bound means no limit on that side. It locks m_mutex itself, so the
// caller must not hold it.
QVariant Defaults::clamped(const QString& key, const QVariant& value) const {
    QMutexLocker lock(&m_mutex);
    const auto registered = m_registrations.constFind(key);
    if (registered == m_registrations.constEnd()) {
        return value;
    }
    const double number = doubleValue(value);
    if (registered->minimum.isValid() && number < doubleValue(registered->minimum)) {
        return registered->minimum;
    }
    if (registered->maximum.isValid() && number > doubleValue(registered->maximum)) {
        return registered->maximum;
    }
    return value;
}

qint64 Defaults::integerForKey(const QString& key) const {
    return integerValue(clamped(key, objectForKey(key)));
}

bool Defaults::boolForKey(const QString& key) const {
    return boolValue(objectForKey(key));
}

double Defaults::doubleForKey(const QString& key) const {
    return doubleValue(clamped(key, objectForKey(key)));
}

QString Defaults::stringForKey(const QString& key) const {
    return stringValue(objectForKey(key));
}

QVariantList Defaults::arrayForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
               ? value.toList()
               : QVariantList();
}

// All or nothing: a single item that is not a text empties the whole result, so callers never get
// a partly filled list.
QStringList Defaults::stringArrayForKey(const QString& key) const {
    QStringList strings;
    for (const QVariant& item : arrayForKey(key)) {
        if (item.typeId() != QMetaType::QString) {
            return {};
        }
        strings.append(item.toString());
    }
    return strings;
}

QVariantMap Defaults::dictionaryForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// Binary data, like dates, lists and dictionaries, is not converted from other types: a text
// stored under the key gives an empty result.
QByteArray Defaults::dataForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QDateTime Defaults::dateForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

// Stores the normalized form of the value, and an invalid value removes the key. All checks come
// before the lock, so a refused value leaves the earlier one in place.
Status Defaults::setObject(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        removeObject(key);
        return {};
    }
    Result<QVariant> normal = PropertyList::normalized(value);
    if (!normal) {
        return normal.error();
    }
    // The file is an XML property list: a text it cannot hold would make the whole
    // file unreadable at the next start, every setting lost with it.
    if (!PropertyList::isXmlText(key)) {
        return makeError(QStringLiteral("error.plist.unsupported"),
                         QStringLiteral("key holds %1, which XML cannot hold")
                             .arg(PropertyList::firstNonXmlCharacter(key)));
    }
    if (Status status = PropertyList::checkXmlText(*normal); !status) {
        return status;
    }
    QMutexLocker lock(&m_mutex);
    const auto stored = m_values.constFind(key);
    // The types are compared as well because QVariant finds numbers of different types equal:
    // replacing the integer 1 with the real 1.0 would otherwise be taken for no change.
    if (stored != m_values.cend() && *stored == *normal && stored->typeId() == normal->typeId()) {
        return {};  // nothing to write: a save that changed no setting writes no file
    }
    m_values.insert(key, std::move(*normal));
    noteChange(key);
    return {};
}

void Defaults::removeObject(const QString& key) {
    QMutexLocker lock(&m_mutex);
    // Removing a key that is not stored notes no change, so it causes no write.
    if (m_values.remove(key) > 0) {
        noteChange(key);
    }
}

// Registered defaults stay out of m_values and so are not written to the file; a new default takes
// effect wherever no usable value is stored. When a key is registered twice, the later one wins
// and a difference is only logged.
void Defaults::registerDefaults(const std::vector<DefaultRegistration>& registrations) {
    QMutexLocker lock(&m_mutex);
    for (const DefaultRegistration& registration : registrations) {
        const auto earlier = m_registrations.constFind(registration.key);
        if (earlier != m_registrations.constEnd() &&
            (earlier->defaultValue != registration.defaultValue ||
             earlier->minimum != registration.minimum ||
             earlier->maximum != registration.maximum)) {
            log("default %@ registered twice with different values", registration.key);
        }
        m_registrations.insert(registration.key, registration);
    }
}

std::optional<DefaultRegistration> Defaults::registration(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    const auto found = m_registrations.constFind(key);
    return found != m_registrations.constEnd() ? std::optional(*found) : std::nullopt;
}

QVariantMap Defaults::storedValues() const {
    QMutexLocker lock(&m_mutex);
    return m_values;
}

QVariantMap Defaults::dictionaryRepresentation() const {
    QMutexLocker lock(&m_mutex);
    QVariantMap all;
    for (auto it = m_registrations.constBegin(); it != m_registrations.constEnd(); ++it) {
        all.insert(it.key(), it->defaultValue);
    }
    // Stored values go in second so that they replace the defaults of the same keys.
    all.insert(m_values);
    return all;
}

Status Defaults::synchronize() {
    // Read, merged and written while no other program writes this file or the library's:
    // a library commit landing between this read and this rename would be undone.
    const std::shared_ptr<FileLock> lock = fileLock();
    if (lock) {
        std::chrono::milliseconds wait{};
        std::function<void()> retry;
        {
            // Both settings are copied and m_mutex released before the wait for the file lock, so
            // other threads can go on reading and changing settings meanwhile.
            QMutexLocker locker(&m_mutex);
            wait = m_lockWait;
            retry = m_busyRetry;
        }
        if (const Status taken = lock->acquire(wait); !taken) {
            const bool busy = taken.error().key == QLatin1String("error.file.busy");
            // Called with none of this object's mutexes held, so the callback may use the store.
            // The save itself still returns the busy error.
            if (busy && retry) {
                retry();
            }
            return makeError(busy ? QStringLiteral("error.defaults.busy")
                                  : QStringLiteral("error.defaults.unwritable"),
                             taken.error().detail);
        }
    }
    const Status status = synchronizeWith([this](const std::optional<QByteArray>& bytes) -> Status {
        // No bytes means that nothing changed since the last write, so the file is left untouched.
        if (!bytes) {
            return {};
        }
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        return writeFileDurably(m_filePath, *bytes);
    });
    if (lock) {
        lock->release();
    }
    return status;
}

// Merges, takes a snapshot and passes its XML to the writer. With nothing to save the writer is
// still called, without bytes, and its status is returned; when the file is blocked or the XML
// cannot be built it is not called at all.
Status Defaults::synchronizeWith(const FileWriter& write) {
    QMutexLocker writeLock(&m_writeMutex);
    reloadIfChangedLocked();
    QVariantMap snapshot;
    quint64 generation = 0;
    QSet<QString> changed;
    {
        QMutexLocker lock(&m_mutex);
        if (m_fileBlocked) {
            return makeError(QStringLiteral("error.defaults.unwritable"),
                             m_fileStatus
                                 ? QStringLiteral("%1 holds unreadable settings").arg(m_filePath)
                                 : m_fileStatus.error().detail);
        }
        if (m_generation == m_writtenGeneration) {
            return write(std::nullopt);
        }
        // Values, generation and changed keys are copied under one lock so that they describe the
        // same moment. Setters may then run while the writer works on the copy.
        snapshot = m_values;
        generation = m_generation;
        changed = m_changedKeys;
    }
    const Result<QByteArray> xml = PropertyList::write(snapshot, PropertyListFormat::Xml);
    if (!xml) {
        return makeError(QStringLiteral("error.defaults.unwritable"), xml.error().detail);
    }
    const Status written = write(*xml);
    // A file in place whose sync was not confirmed holds the values: they are written.
    const bool unconfirmed =
        !written && written.error().key == QLatin1String("error.file.unconfirmed");
    // A failed write leaves the generation and the changed keys as they were, so the next
    // synchronize() tries the same changes again.
    if (!written && !unconfirmed) {
        return makeError(QStringLiteral("error.defaults.unwritable"), written.error().detail);
    }
    QMutexLocker lock(&m_mutex);
    // Records the snapshot's generation and not the current one. If the snapshot was taken at 7
    // and a setter raised the count to 8 during the write, 7 is recorded and the next save sees a
    // difference.
    m_writtenGeneration = generation;
    // Taking the stamp of the file just written keeps the next reload from reading our own save
    // back.
    m_stamp = currentStamp();
    // Keys changed again while the file was written stay to be written.
    for (const QString& key : std::as_const(changed)) {
        // A missing key gives an invalid value on both sides, so a removal that is now in the file
        // is cleared from the changed keys too.
        if (m_values.value(key) == snapshot.value(key)) {
            m_changedKeys.remove(key);
        }
    }
    if (unconfirmed) {
        return makeError(QStringLiteral("error.defaults.unconfirmed"), written.error().detail);
    }
    return {};
}

}  // namespace foundation
