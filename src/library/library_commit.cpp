#include "library/library_commit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

#include "foundation/durable_file.h"
#include "foundation/log.h"

namespace library::commit {
namespace {

// The journal: one "TEMPORARY\tTARGET" line a file, absolute paths, UTF-8.
QByteArray journalText(const QList<QPair<QString, QString>>& renames) {
    QByteArray text;
    for (const auto& [temporary, target] : renames) {
        text += temporary.toUtf8() + '\t' + target.toUtf8() + '\n';
    }
    return text;
}

// A temporary file the durable writer makes for `target`: ".NAME.tmp-…" beside it.
bool isTemporaryOf(const QString& temporary, const QString& target) {
    const QFileInfo file(temporary);
    const QFileInfo of(target);
    return file.absolutePath() == of.absolutePath() &&
           file.fileName().startsWith(QLatin1Char('.') + of.fileName() + QStringLiteral(".tmp-"));
}

std::optional<QList<QPair<QString, QString>>> readJournal(const QString& path,
                                                          const QStringList& targets) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QList<QPair<QString, QString>> renames;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 2) {
            return std::nullopt;
        }
        const QString temporary = QString::fromUtf8(parts[0]);
        const QString target = QString::fromUtf8(parts[1]);
        if (!targets.contains(target) || !isTemporaryOf(temporary, target)) {
            return std::nullopt;
        }
        renames.append({temporary, target});
    }
    return renames;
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

}  // namespace

foundation::Result<bool> recoverCommit(const QString& journalPath,
                                       const QStringList& requestedTargets) {
    // The journal names the files the links lead to, as the writes replaced them.
    QStringList targets;
    for (const QString& target : requestedTargets) {
        targets.append(foundation::replacedFileOf(target));
    }
    bool replaced = false;
    if (QFileInfo::exists(journalPath)) {
        const auto renames = readJournal(journalPath, targets);
        if (!renames) {
            foundation::log("The commit journal %@ names other files; it is removed unused",
                            journalPath);
        } else {
            for (const auto& [temporary, target] : *renames) {
                if (!QFileInfo::exists(temporary)) {
                    continue;  // renamed before the kill
                }
                if (const foundation::Status moved =
                        foundation::replaceFileDurably(temporary, target);
                    !moved) {
                    return moved.error();
                }
                replaced = true;
            }
        }
        if (const foundation::Status removed = foundation::removeFileDurably(journalPath);
            !removed) {
            return removed.error();
        }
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
        return {status};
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
    QList<QPair<QString, QString>> renames;
    for (const foundation::DurableFile& file : written) {
        renames.append({file.temporaryPath(), file.path()});
    }
    // The commit point: until the journal is in place, the old files are the library.
    // A journal in place whose folder's sync failed is the commit all the same (the
    // next recovery would finish it): the renames go on, and the commit is unconfirmed.
    const foundation::Status journal =
        foundation::writeFileDurably(journalPath, journalText(renames));
    if (!journal && journal.error().key != QLatin1String("error.file.unconfirmed")) {
        return {journal};
    }
    for (foundation::DurableFile& file : written) {
        file.release();  // the journal owns the temporary files now
    }
    // Past the commit point the journal covers every step, so the folders are synced
    // once after all the renames, and the journal's removal needs no sync at all (a
    // journal that comes back names temporary files that are gone: nothing to do).
    QStringList folders;
    for (const auto& [temporary, target] : renames) {
        if (const foundation::Status status = foundation::replaceFile(temporary, target); !status) {
            if (folders.isEmpty() && foundation::removeFileDurably(journalPath)) {
                // Nothing was replaced yet (an immutable file, say): taking the journal
                // back returns to the old files, so the failure means what it says.
                for (const auto& pair : renames) {
                    QFile::remove(pair.first);
                }
                return {status};
            }
            return {unconfirmed(status), true};
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!folders.contains(folder)) {
            folders.append(folder);
        }
    }
    for (const QString& folder : std::as_const(folders)) {
        if (const foundation::Status status = foundation::syncFolder(folder); !status) {
            return {unconfirmed(status), true};
        }
    }
    if (const foundation::Status removed = foundation::removeFile(journalPath); !removed) {
        return {unconfirmed(removed), true};
    }
    return {journal, true};
}

}  // namespace library::commit
