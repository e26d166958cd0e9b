#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/file_lock.h"
#include "foundation/result.h"

namespace foundation {

class FileLock;

// One registered setting: the value read when nothing is stored, and for numbers the
// range reads are clamped to (an invalid minimum or maximum leaves that side open).
// Each setting is registered once, where its module defines it, e.g.
// {"PLAYER_TEMPO", 120, 40, 300}.
struct DefaultRegistration {
    QString key;
    QVariant defaultValue;
    QVariant minimum = {};
    QVariant maximum = {};
};

// The defaults store: property-list values (QString, qint64, double, bool, QDateTime,
// QByteArray, QVariantList, QVariantMap) by key, kept in memory and written as an XML
// property list by synchronize(). Thread-safe.
//
// Typed readers follow the platform's coercion rules: a number stored as text reads as
// that number ("10" -> 10, "3.7" -> 3 as an integer), text reads as bool true when it
// starts with Y, y, T, t or a digit 1-9 after blanks, signs and zeros ("YES", "yes",
// "true", "1"), a number read as text gives its decimal text, and anything missing or
// of another kind gives 0, false or empty. A registered default answers when nothing is
// stored.
//
// A file that was read whole but is no property list with a dictionary at its root is
// moved aside as "NAME.corrupt-YYYYMMDD-HHMMSS" and logged (setAsidePath()); the store
// then starts empty. A file that cannot be read whole (a read error, no regular file,
// too large) is left as it is (fileStatus()); so is a corrupt one that cannot be moved:
// synchronize() then refuses to write over it.
//
// Writes go under a file lock shared with the library (setFileLock): the file is read
// again, merged and replaced while no other program writes it.
class Defaults {
public:
    // The program's store: "defaults.plist" in the settings folder (Paths), opened on
    // first use.
    static Defaults& standardDefaults();
    // The file standardDefaults() uses, as the environment says now.
    static QString standardFilePath();

    // A store on `filePath`, read now when it exists (for tests and tools).
    explicit Defaults(QString filePath);
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    const QString& filePath() const { return m_filePath; }

    // The lock synchronize() writes under; none by default, the standard store's is the
    // library's ("UserSongs.lock" in the documents folder).
    void setFileLock(std::shared_ptr<FileLock> lock);
    std::shared_ptr<FileLock> fileLock() const;
    // How long synchronize() waits for that lock (FileLock::kDefaultWait unless set). A
    // store written from a window's thread waits briefly: while another program holds
    // the lock the changes stay to be written, and `busyRetry` is called (from the
    // thread that synchronized) to write them later.
    void setLockWait(std::chrono::milliseconds wait, std::function<void()> busyRetry);
    // Why the file is not used: "error.file.unreadable", "error.file.not_regular" or
    // "error.file.too_large" for a file that could not be read whole,
    // "error.defaults.unwritable" for a corrupt one that could not be moved aside.
    Status fileStatus() const;
    // Where the load kept a corrupt file; empty when it kept none.
    QString setAsidePath() const;

    // The stored value, else the registered default, else an invalid QVariant. A
    // setting registered with a number takes its default when what is stored is NaN or
    // an infinity (as a number, or as a text such as "nan" or "inf").
    QVariant objectForKey(const QString& key) const;
    bool hasStoredValue(const QString& key) const;

    qint64 integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QStringList stringArrayForKey(const QString& key) const;  // empty unless all are texts
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;

    // Stores `value`; an invalid QVariant removes the key. Fails with
    // "error.plist.unsupported", storing nothing, for a value that has no property-list
    // form, or a key or text the XML file cannot hold (PropertyList::isXmlText).
    Status setObject(const QString& key, const QVariant& value);
    void setInteger(const QString& key, qint64 value) { (void)setObject(key, value); }
    void setBool(const QString& key, bool value) { (void)setObject(key, value); }
    void setDouble(const QString& key, double value) { (void)setObject(key, value); }
    void setString(const QString& key, const QString& value) { (void)setObject(key, value); }
    void removeObject(const QString& key);

    // Registers defaults. A setting is registered once; registering a key again with
    // other values is logged and the new registration wins.
    void registerDefaults(const std::vector<DefaultRegistration>& registrations);
    std::optional<DefaultRegistration> registration(const QString& key) const;

    // Every stored value (registered defaults not included).
    QVariantMap storedValues() const;
    // Stored values over registered defaults.
    QVariantMap dictionaryRepresentation() const;

    // Writes the stored values to the file durably (writeFileDurably) when anything
    // changed since the last write, under the file lock. "error.defaults.busy" when
    // another program keeps the lock, "error.defaults.unwritable" on other failures,
    // "error.defaults.unconfirmed" when the file is in place but its folder's sync failed
    // (the values count as written).
    //
    // Another process may have written the file since this store read it: its values
    // are read in first, and only the keys changed here since then replace them, so
    // neither process erases the other's settings.
    Status synchronize();

    // The same write, made by `write` with the file's new bytes (none when nothing
    // changed): the library commits them together with its own file, holding the file
    // lock itself. The store counts as written when `write` succeeds, or fails with
    // "error.file.unconfirmed".
    using FileWriter = std::function<Status(const std::optional<QByteArray>& bytes)>;
    Status synchronizeWith(const FileWriter& write);

    // Reads the file again when another process has changed it since this store last
    // read or wrote it; values changed here and not yet written are kept over it.
    void reloadIfChanged();
    // Takes back the changes of `keys` not yet written: they hold what the file holds
    // again (a commit that could not replace the file stored none of them). A file that
    // cannot be read leaves them as they are.
    void discardChanges(const QStringList& keys);

    // The coercion rules, shared with the `zorvi defaults` command.
    static qint64 integerValue(const QVariant& value);
    static double doubleValue(const QVariant& value);
    static bool boolValue(const QVariant& value);
    static QString stringValue(const QVariant& value);

private:
    void load();
    // The file's identity and state when this store last read or wrote it.
    struct FileStamp {
        qint64 modified = -1;
        qint64 size = -1;
        quint64 inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp currentStamp() const;
    void reloadIfChangedLocked();
    void noteChange(const QString& key);
    QVariant clamped(const QString& key, const QVariant& value) const;

    QString m_filePath;
    mutable QMutex m_mutex;
    QMutex m_writeMutex;  // orders whole writes; taken before m_mutex
    QVariantMap m_values;
    QHash<QString, DefaultRegistration> m_registrations;
    quint64 m_generation = 0;         // bumps at every change
    quint64 m_writtenGeneration = 0;  // the generation the file holds
    bool m_fileBlocked = false;       // a file that could not be read, or moved aside
    Status m_fileStatus;              // why m_fileBlocked
    QString m_setAside;               // where the load kept a corrupt file
    std::shared_ptr<FileLock> m_lock;
    std::chrono::milliseconds m_lockWait = FileLock::kDefaultWait;
    std::function<void()> m_busyRetry;
    QSet<QString> m_changedKeys;  // set or removed here since the last write
    FileStamp m_stamp;
};

}  // namespace foundation
