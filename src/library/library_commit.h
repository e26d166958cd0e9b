#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/result.h"

// Several files replaced as one: the library file and the settings file change
// together, so a kill at any moment leaves either the old pair or the new one, and a
// rename that fails leaves the old pair.
//
// Each new file is written and synced beside its target first, and each file it
// replaces gets a second name (a hard link, ".NAME.tmp-previous-…"). Then a journal
// naming the (temporary file, target, second name) triples is written durably: its
// rename is the commit point. Then the temporary files are renamed over their targets,
// and the journal and the second names are removed. When a rename fails, the files
// already replaced are put back from their second names and the commit fails as a
// whole. A process killed after the journal's rename leaves the journal behind, and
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
// `takenBack`: a rename failed after the commit point and the old files were put back:
// the change is not stored, and retrying it would meet the same file.
struct Commit {
    foundation::Status status;
    bool landed = false;
    bool takenBack = false;
};

// Writes the files as one commit through `journalPath` (finishing a commit a killed
// process left first). Failures carry the system's text. When a rename after the commit
// point fails, the files replaced are put back, the journal is taken back and the old
// files stay (a failure, not `landed`); when only a later step fails (a folder's sync,
// the journal's removal), the journal stays, so the next recovery completes the commit.
// A target that is a symbolic link stays one (the file it leads to is replaced).
Commit commitFiles(const QString& journalPath, const QList<FileWrite>& files);

// Completes the commit a journal describes, if there is one; when one of its renames
// fails, takes it back from the second names it keeps. `targets` are the only files a
// journal may replace. A journal that names anything else, or that cannot be read (not
// a regular file, larger than a journal, a link someone else put there: it is opened by
// foundation::openGuarded), is left in place and fails ("error.library.journal"), as
// does one that can be neither completed nor taken back. Returns whether files were
// replaced. Also removes temporary files of `targets` that no journal names (a process
// killed before its commit point left them).
foundation::Result<bool> recoverCommit(const QString& journalPath, const QStringList& targets);

}  // namespace library::commit
