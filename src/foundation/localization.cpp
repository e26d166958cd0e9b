/*
 * Builds a table of texts from JSON files and looks them up by key. The constructor loads the
 * files in the order given, and that order decides which text a repeated key keeps; the shared
 * table gets it from the name-sorted folder listing. A problem in a file is logged, and loading
 * goes on.
 */
#include "foundation/localization.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace foundation {

const Localization& Localization::shared() {
    // A local static is built once, even when several threads ask for it first.
    static const Localization table(stringFiles());
    return table;
}

Localization::Localization(const QStringList& files) {
    for (const QString& file : files) {
        load(file);
    }
}

QStringList Localization::stringFiles(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        files.append(dir.filePath(name));
    }
    return files;
}

void Localization::load(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        log("unreadable strings file: %@", file);
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        log("malformed strings file: %@ (%@)", file, error.errorString());
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Only this entry is dropped; the file's other texts are still loaded.
        if (!it.value().isString()) {
            log("strings file %@: the value of %@ is not a text", file, it.key());
            continue;
        }
        if (m_texts.contains(it.key())) {
            log("strings file %@ repeats the key %@", file, it.key());
        }
        m_texts.insert(it.key(), it.value().toString());
    }
}

QString Localization::text(const QString& key) const {
    return m_texts.value(key, key);
}

}  // namespace foundation
