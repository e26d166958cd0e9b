#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/result.h"

// Several files replaced as one: the library file and the settings file change
// together, so a kill at any moment leaves either the old pair or the new one.
//
// Each new file is written and synced beside its target first. Then a journal naming
// the (temporary file, target) pairs is written durably: its rename is the commit
// point. Then the temporary files are renamed over their targets, and the journal is
// removed. A process killed after the journal's rename leaves the journal behind, and
// recoverCommit() finishes the renames; one killed before it leaves only temporary
// files, which the next commit or recovery removes.
namespace library::commit {

struct FileWrite {
    QString path;
    QByteArray bytes;
};

// What a commit did. `landed`: the new files are the files now (or will be at the next
// recovery), also when a step after the commit point failed; the writer must then count
// them as written, or it would take its own changes in again as another program's.
struct Commit {
    foundation::Status status;
    bool landed = false;
};

// Writes the files as one commit through `journalPath` (finishing a commit a killed
// process left first). Failures carry the system's text. When the first rename after
// the commit point fails, the journal is taken back and the old files stay; when a
// later step fails, the journal stays, so the next recovery completes the commit.
// A target that is a symbolic link stays one (the file it leads to is replaced).
Commit commitFiles(const QString& journalPath, const QList<FileWrite>& files);

// Completes the commit a journal describes, if there is one. `targets` are the only
// files a journal may replace (a journal naming anything else is removed unused).
// Returns whether files were replaced. Also removes temporary files of `targets` that
// no journal names (a process killed before its commit point left them).
foundation::Result<bool> recoverCommit(const QString& journalPath, const QStringList& targets);

}  // namespace library::commit
