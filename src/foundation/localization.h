#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/log.h"

namespace foundation {

// User-visible texts by key. Every module ships its English texts as a flat JSON object
// (key -> text) in resources/strings/en/<module>.json, compiled in under
// ":/strings/en/"; the shared table loads every such file once.
class Localization {
public:
    // The table of every ":/strings/en/*.json" resource, loaded on first use.
    static const Localization& shared();

    // A table of the given JSON files (resource or disk paths), for tests. A file that
    // cannot be read or is not a flat object of texts is logged and skipped; a key that
    // a later file repeats is logged and the later text wins.
    explicit Localization(const QStringList& files);

    // The text of `key`, or the key itself when the table has none.
    QString text(const QString& key) const;
    bool contains(const QString& key) const { return m_texts.contains(key); }
    qsizetype size() const { return m_texts.size(); }

    // The JSON files of a folder, sorted by name (":/strings/en" by default).
    static QStringList stringFiles(const QString& folder = QStringLiteral(":/strings/en"));

private:
    void load(const QString& file);

    QHash<QString, QString> m_texts;
};

// The English text of `key` from the shared table (the key itself when missing).
inline QString tr(const QString& key) {
    return Localization::shared().text(key);
}

// The text of `key` used as a printf-like format ("%@", "%i", ...; see formatString).
template <typename... Args>
QString trFormat(const QString& key, const Args&... args) {
    return formatString(tr(key).toUtf8().constData(), args...);
}

}  // namespace foundation
