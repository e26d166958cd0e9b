#pragma once

#include <QString>

namespace foundation {

// The program's folders. Each accessor creates its folder on demand, so callers can
// write into the returned path at once.
//
// With the environment variable ZORVI_HOME set (tests and scripts always set it), every
// folder lives under that one root: ROOT/Documents, ROOT/Settings and ROOT/Temporary.
// Without it they are the user's usual folders: ~/.local/share/zorvi-pro (documents),
// ~/.config/zorvi-pro (settings) and ~/.cache/zorvi-pro/tmp (temporary; kept out of the
// shared /tmp so another user cannot plant files there).
class Paths {
public:
    // Folders as the environment says now (ZORVI_HOME is read at each call, so a command
    // line option that sets it before the first use takes effect).
    static Paths standard();
    // Folders under `root`, as ZORVI_HOME=root would give; for tests.
    static Paths underRoot(const QString& root);

    QString documents() const;
    QString settings() const;
    QString temporary() const;
    // The lock file that covers the library file and the settings file together: whoever
    // writes either holds it ("UserSongs.lock" in the documents folder).
    QString storeLockFile() const { return storeLockFileIn(documents()); }
    static QString storeLockFileIn(const QString& documentsFolder);
    // The read-only resources compiled into the program (":/"); a resource path is
    // resources() + "strings/en/foundation.json".
    static QString resources();

    // The root ZORVI_HOME named, or empty when the user's folders are in use.
    const QString& root() const { return m_root; }

    // Shorthands for Paths::standard().documents() and so on.
    static QString documentsFolder() { return standard().documents(); }
    static QString settingsFolder() { return standard().settings(); }
    static QString temporaryFolder() { return standard().temporary(); }

private:
    Paths(QString root, QString documents, QString settings, QString temporary);

    QString m_root;
    QString m_documents;
    QString m_settings;
    QString m_temporary;
};

}  // namespace foundation
