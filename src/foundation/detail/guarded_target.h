#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <utility>

#include "foundation/result.h"

// Where an export to a path the user chose lands, found one part at a time from open
// folders, so that no link planted on the way (before or while the write runs) can lead
// the write elsewhere.
namespace foundation::detail {

// An owned file descriptor, closed when dropped.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return m_descriptor; }
    bool valid() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

// The folder a write replaces a name in, held open, and that name.
struct GuardedTarget {
    Descriptor folder;  // opened with O_PATH: good for the *at calls
    QByteArray name;    // one part, never "." or "..": nothing, a regular file or (later) a link
    QString path;       // the path as walked (links followed), for messages
    bool exists = false;
    struct stat old {};  // the regular file there, when `exists`
};

// A link is followed only when nobody but the user (or root) can have put it there: it
// belongs to the user or to root, and it stands in a folder that belongs to the user or
// to root and that nobody else can write to (no world write, not sticky: a sticky folder
// keeps others from removing a link, not from hard-linking one of ours into it; group
// write only for the user's own group when it has no other member, as the folders of a
// user with umask 002 and a group of their own are).
bool followsLink(const struct stat& folder, const struct stat& link);
// Why followsLink refuses, in words for the message, naming `folderPath` ("its folder
// /srv/songs can be written by the group staff, which has other members"); empty when it
// follows.
QString linkDistrust(const struct stat& folder, const struct stat& link, const QString& folderPath);

// What a walk met on its way, for a caller that tells a missing file from a refused one.
struct WalkReport {
    int systemError = 0;       // the errno of a failed step, 0 for the walk's own refusals
    bool lastWasLink = false;  // the last part named was a link (followed)
};

// Walks `requested` from "/" (or the working folder) one part at a time without
// following any link (O_NOFOLLOW); a link on the way is read and walked only where
// followsLink allows it. Errors: "error.file.shared_link" for a link not followed,
// "error.file.not_regular" for a last part that is a folder, a device, a FIFO or a
// socket, "error.file.link_loop" past 40 links, else "error.file.unwritable"; the
// detail is "PATH: reason".
Result<GuardedTarget> openGuardedTarget(const QString& requested, WalkReport* report = nullptr);

// Fails with "error.file.shared_link" (or "error.file.not_regular") unless `name` in
// `folder` is nothing or a regular file now: checked again just before the rename.
Status checkFinalName(int folder, const QByteArray& name, const QString& path);

}  // namespace foundation::detail
