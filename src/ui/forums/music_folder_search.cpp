/*
 * Finds recordings below a folder by file name or title tag. Both public searches walk the tree
 * through eachRecording(), which hands each path to a callback and stops when the callback returns
 * false or the scan limit is reached. searchMusicFolder() visits them all and reads their tags,
 * while musicFolderIsEmpty() stops at the first one.
 */
#include "ui/forums/music_folder_search.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>

namespace ui::forums {
namespace {

const QStringList kRecordingPatterns{
    QStringLiteral("*.mp3"),  QStringLiteral("*.m4a"), QStringLiteral("*.aac"),
    QStringLiteral("*.flac"), QStringLiteral("*.ogg"), QStringLiteral("*.oga"),
    QStringLiteral("*.opus"), QStringLiteral("*.wav"), QStringLiteral("*.aif"),
    QStringLiteral("*.aiff"), QStringLiteral("*.wma")};

QString fromTag(const TagLib::String& text) {
    return QString::fromStdString(text.to8Bit(true)).trimmed();
}

MusicFile describe(const QString& path) {
    MusicFile file;
    file.path = path;
    // The false argument skips the audio properties (length, bit rate), as only the tags are used
    // here.
    const TagLib::FileRef ref(QFile::encodeName(path).constData(), false);
    if (!ref.isNull() && ref.tag()) {
        file.title = fromTag(ref.tag()->title());
        file.artist = fromTag(ref.tag()->artist());
        file.album = fromTag(ref.tag()->album());
    }
    // Covers a file that could not be read, one without a tag and one whose title is blank, since
    // fromTag() trims. "01. Intro.mp3" gives "01. Intro": only the last extension goes.
    if (file.title.isEmpty()) {
        file.title = QFileInfo(path).completeBaseName();
    }
    return file;
}

template <typename Visit>
void eachRecording(const QString& folder, Visit visit) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return;
    }
    QDirIterator it(folder, kRecordingPatterns, QDir::Files | QDir::Readable,
                    QDirIterator::Subdirectories);
    int scanned = 0;
    // Only files that match the patterns count towards the limit, as the iterator skips the others
    // itself.
    while (it.hasNext() && scanned < kMaxMusicFilesScanned) {
        ++scanned;
        if (!visit(it.next())) {
            return;
        }
    }
}

}  // namespace

QString standardMusicFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

QList<MusicFile> searchMusicFolder(const QString& folder, const QString& text) {
    QList<MusicFile> found;
    const QString wanted = text.trimmed();
    // Every name contains the empty string, so a blank search would otherwise return the whole
    // folder.
    if (wanted.isEmpty()) {
        return found;
    }
    eachRecording(folder, [&](const QString& path) {
        const bool nameMatches =
            QFileInfo(path).completeBaseName().contains(wanted, Qt::CaseInsensitive);
        // The tags are read even when the name matches already, because the result carries title,
        // artist and album.
        MusicFile file = describe(path);
        if (nameMatches || file.title.contains(wanted, Qt::CaseInsensitive)) {
            found.append(std::move(file));
        }
        return true;
    });
    std::sort(found.begin(), found.end(),
              [](const MusicFile& a, const MusicFile& b) { return a.path < b.path; });
    return found;
}

// A missing folder, or an empty path, also counts as empty, because eachRecording() then never
// calls back.
bool musicFolderIsEmpty(const QString& folder) {
    bool empty = true;
    eachRecording(folder, [&](const QString&) {
        empty = false;
        return false;
    });
    return empty;
}

}  // namespace ui::forums
