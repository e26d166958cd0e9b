#include "library/library_commit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>
#include <vector>

#include "foundation/durable_file.h"
#include "foundation/log.h"

namespace library::commit {
namespace {

// A journal names a few paths; anything larger is none of ours.
constexpr qint64 kMaxJournalBytes = qint64(1) << 16;

// One file of a commit: its new content's temporary file, the file it replaces, and the
// second name the replaced file keeps until the commit is done (empty when there was no
// file; unknown in a journal of an older version, which never took a commit back).
struct Rename {
    QString temporary;
    QString target;
    QString previous;
    bool previousKnown = true;
};

// The journal: one "TEMPORARY\tTARGET\tPREVIOUS" line a file, absolute paths, UTF-8.
QByteArray journalText(const QList<Rename>& renames) {
    QByteArray text;
    for (const Rename& rename : renames) {
        text += rename.temporary.toUtf8() + '\t' + rename.target.toUtf8() + '\t' +
                rename.previous.toUtf8() + '\n';
    }
    return text;
}

// Paths compared as places: "/home//x/./a" is "/home/x/a".
QString place(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A temporary file the durable writer makes for `target`: ".NAME.tmp-…" beside it.
bool isTemporaryOf(const QString& temporary, const QString& target) {
    const QFileInfo file(place(temporary));
    const QFileInfo of(place(target));
    return file.absolutePath() == of.absolutePath() &&
           file.fileName().startsWith(QLatin1Char('.') + of.fileName() + QStringLiteral(".tmp-"));
}

// The second name of a replaced file, named as the temporary files are, so that one a
// killed process left goes with them.
QString previousNameFor(const QString& target) {
    const QFileInfo info(target);
    const quint32 tag = QRandomGenerator::global()->generate();
    return info.absoluteDir().filePath(QStringLiteral(".%1.tmp-previous-%2")
                                           .arg(info.fileName())
                                           .arg(tag, 8, 16, QLatin1Char('0')));
}

bool isThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The journal's renames; none when it names files other than `targets`. A journal that
// cannot be read (not a regular file, too large, a link someone else put there) fails.
foundation::Result<std::optional<QList<Rename>>> readJournal(const QString& path,
                                                             const QStringList& targets) {
    const foundation::Result<std::optional<QByteArray>> bytes =
        foundation::readRegularFile(path, kMaxJournalBytes);
    if (!bytes) {
        return bytes.error();
    }
    QList<Rename> renames;
    if (!bytes->has_value()) {
        return std::optional<QList<Rename>>(renames);
    }
    QStringList places;
    for (const QString& target : targets) {
        places.append(place(target));
    }
    const QList<QByteArray> lines = (*bytes)->split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 2 && parts.size() != 3) {
            return std::optional<QList<Rename>>();
        }
        Rename rename{QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]),
                      parts.size() == 3 ? QString::fromUtf8(parts[2]) : QString(),
                      parts.size() == 3};
        if (!places.contains(place(rename.target)) ||
            !isTemporaryOf(rename.temporary, rename.target) ||
            (!rename.previous.isEmpty() && !isTemporaryOf(rename.previous, rename.target))) {
            return std::optional<QList<Rename>>();
        }
        renames.append(rename);
    }
    return std::optional<QList<Rename>>(renames);
}

void removeStrayTemporaries(const QStringList& targets) {
    for (const QString& target : targets) {
        const QFileInfo info(target);
        const QStringList found =
            info.absoluteDir().entryList({QLatin1Char('.') + info.fileName() + ".tmp-*"},
                                         QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : found) {
            // A young one may be another program's write in flight (the settings
            // file is also written outside the library's lock).
            const QString path = info.absoluteDir().filePath(name);
            if (QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) > 60) {
                QFile::remove(path);
            }
        }
    }
}

QStringList foldersOf(const QList<Rename>& renames) {
    QStringList folders;
    for (const Rename& rename : renames) {
        const QString folder = QFileInfo(rename.target).absolutePath();
        if (!folders.contains(folder)) {
            folders.append(folder);
        }
    }
    return folders;
}

// Puts back the files the first `done` renames replaced. False when one could not be
// put back (or an older journal did not say where the file was kept).
bool putBack(const QList<Rename>& renames, qsizetype done) {
    for (qsizetype i = done - 1; i >= 0; --i) {
        const Rename& rename = renames.at(i);
        if (!rename.previousKnown) {
            return false;
        }
        const foundation::Status back =
            rename.previous.isEmpty() ? foundation::removeFile(rename.target)
                                      : foundation::replaceFile(rename.previous, rename.target);
        if (!back) {
            foundation::log("A file a failed commit replaced could not be put back: %@",
                            back.error().detail);
            return false;
        }
    }
    return true;
}

// After the old files are back: nothing of the commit stays. The temporary files go
// first, so that a journal whose removal fails names nothing left to rename.
foundation::Status dropTakenBackCommit(const QString& journalPath, const QList<Rename>& renames) {
    for (const Rename& rename : renames) {
        (void)foundation::removeFile(rename.temporary);
    }
    for (const QString& folder : foldersOf(renames)) {
        (void)foundation::syncFolder(folder);
    }
    const foundation::Status removed = foundation::removeFileDurably(journalPath);
    for (const Rename& rename : renames) {
        if (!rename.previous.isEmpty()) {
            (void)foundation::removeFile(rename.previous);
        }
    }
    return removed;
}

void removePrevious(const QList<Rename>& renames) {
    for (const Rename& rename : renames) {
        if (!rename.previous.isEmpty()) {
            (void)foundation::removeFile(rename.previous);
        }
    }
}

}  // namespace

foundation::Result<bool> recoverCommit(const QString& journalPath,
                                       const QStringList& requestedTargets) {
    // The journal names the files the links lead to, as the writes replaced them.
    QStringList targets;
    for (const QString& target : requestedTargets) {
        targets.append(foundation::replacedFileOf(target));
    }
    bool replaced = false;
    if (isThere(journalPath)) {
        const foundation::Result<std::optional<QList<Rename>>> read =
            readJournal(journalPath, targets);
        if (!read) {
            // Not removed: whatever it is, nothing here made it, and what it may name is
            // not known.
            return foundation::makeError(QStringLiteral("error.library.journal"),
                                         read.error().detail);
        }
        if (!read->has_value()) {
            return foundation::makeError(
                QStringLiteral("error.library.journal"),
                QStringLiteral("%1: names files of another library; it was left in place")
                    .arg(journalPath));
        }
        const QList<Rename>& renames = **read;
        qsizetype done = 0;
        std::optional<foundation::Error> failed;
        for (const Rename& rename : renames) {
            if (QFileInfo::exists(rename.temporary)) {
                if (const foundation::Status moved =
                        foundation::replaceFile(rename.temporary, rename.target);
                    !moved) {
                    failed = moved.error();
                    break;
                }
                replaced = true;
            }
            ++done;  // renamed now, or before the kill
        }
        if (failed) {
            // A file that cannot be replaced (made immutable since, say): the commit is
            // taken back whole when the files it replaced were kept, else it stays for
            // a later try.
            if (!putBack(renames, done)) {
                return *failed;
            }
            if (const foundation::Status dropped = dropTakenBackCommit(journalPath, renames);
                !dropped) {
                return dropped.error();
            }
            foundation::log(
                "A library commit cut short could not be completed (%@); it was "
                "taken back from %@",
                failed->detail, journalPath);
            return false;
        }
        for (const QString& folder : foldersOf(renames)) {
            if (const foundation::Status synced = foundation::syncFolder(folder); !synced) {
                return synced.error();
            }
        }
        if (const foundation::Status removed = foundation::removeFileDurably(journalPath);
            !removed) {
            return removed.error();
        }
        removePrevious(renames);
        if (replaced) {
            foundation::log("A library commit cut short was completed from %@", journalPath);
        }
    }
    // Temporary files no journal names belong to no commit: a save killed before its
    // commit point left them.
    removeStrayTemporaries(QStringList(targets) << journalPath);
    return replaced;
}

namespace {

// A failure past the commit point: the new files are the files, unconfirmed on the disk
// (the settings store counts its file written only for this key).
foundation::Status unconfirmed(const foundation::Status& status) {
    return foundation::makeError(QStringLiteral("error.file.unconfirmed"), status.error().detail);
}

// One file needs no journal: its rename is the commit point.
Commit commitOneFile(const FileWrite& file) {
    foundation::Result<foundation::DurableFile> out = foundation::DurableFile::create(file.path);
    if (!out) {
        return {out.error()};
    }
    if (foundation::Status status = out->write(file.bytes); !status) {
        return {status};
    }
    if (foundation::Status status = out->finish(); !status) {
        return {status};
    }
    const QString temporary = out->release();
    if (foundation::Status status = foundation::replaceFile(temporary, out->path()); !status) {
        QFile::remove(temporary);
        return {status, false, true};
    }
    if (const foundation::Status synced =
            foundation::syncFolder(QFileInfo(out->path()).absolutePath());
        !synced) {
        return {unconfirmed(synced), true};
    }
    return {{}, true};
}

}  // namespace

Commit commitFiles(const QString& journalPath, const QList<FileWrite>& files) {
    QStringList targets;
    for (const FileWrite& file : files) {
        targets.append(file.path);
    }
    if (const foundation::Result<bool> recovered = recoverCommit(journalPath, targets);
        !recovered) {
        return {recovered.error()};
    }
    if (files.size() == 1) {
        return commitOneFile(files.first());
    }
    std::vector<foundation::DurableFile> written;
    written.reserve(static_cast<size_t>(files.size()));
    for (const FileWrite& file : files) {
        foundation::Result<foundation::DurableFile> out =
            foundation::DurableFile::create(file.path);
        if (!out) {
            return {out.error()};
        }
        if (const foundation::Status status = out->write(file.bytes); !status) {
            return {status};
        }
        if (const foundation::Status status = out->finish(); !status) {
            return {status};
        }
        written.push_back(std::move(*out));
    }
    // Each file to be replaced keeps a second name until the commit is done, so that a
    // rename that fails after another succeeded can put the old one back: a commit of
    // several files lands whole or not at all.
    QList<Rename> renames;
    const auto dropPrevious = [&renames] { removePrevious(renames); };
    for (const foundation::DurableFile& file : written) {
        Rename rename{file.temporaryPath(), file.path(), QString(), true};
        if (QFileInfo::exists(file.path())) {
            rename.previous = previousNameFor(file.path());
            if (const foundation::Status kept =
                    foundation::keepPreviousFile(file.path(), rename.previous);
                !kept) {
                dropPrevious();
                return {kept};
            }
        }
        renames.append(rename);
    }
    // The commit point: until the journal is in place, the old files are the library.
    // A journal in place whose folder's sync failed is the commit all the same (the
    // next recovery would finish it): the renames go on, and the commit is unconfirmed.
    const foundation::Status journal =
        foundation::writeFileDurably(journalPath, journalText(renames));
    if (!journal && journal.error().key != QLatin1String("error.file.unconfirmed")) {
        dropPrevious();
        return {journal};
    }
    for (foundation::DurableFile& file : written) {
        file.release();  // the journal owns the temporary files now
    }
    // Past the commit point the journal covers every step, so the folders are synced
    // once after all the renames, and the journal's removal needs no sync at all (a
    // journal that comes back names temporary files that are gone: nothing to do).
    for (qsizetype i = 0; i < renames.size(); ++i) {
        const Rename& rename = renames.at(i);
        if (const foundation::Status status =
                foundation::replaceFile(rename.temporary, rename.target);
            !status) {
            // A file that cannot be replaced (an immutable one, an error of the disk):
            // the files already replaced are put back, and the commit failed as a whole.
            if (putBack(renames, i)) {
                // Its temporary files gone, a journal whose removal failed names
                // nothing left to do.
                (void)dropTakenBackCommit(journalPath, renames);
                return {status, false, true};
            }
            // Neither forward nor back: the journal stays, and the next recovery
            // completes the commit (or takes it back).
            return {unconfirmed(status), true};
        }
    }
    for (const QString& folder : foldersOf(renames)) {
        if (const foundation::Status status = foundation::syncFolder(folder); !status) {
            return {unconfirmed(status), true};
        }
    }
    if (const foundation::Status removed = foundation::removeFile(journalPath); !removed) {
        return {unconfirmed(removed), true};
    }
    dropPrevious();
    return {journal, true};
}

}  // namespace library::commit
