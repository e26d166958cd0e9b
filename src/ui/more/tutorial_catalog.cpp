/*
 * Loads the tutorials from a JSON resource on first use and answers questions about them from that
 * one table. Callers pick a page list by row and device, then pass a page back to get its
 * translated caption or its image. Reading is lenient: absent or mistyped entries become empty
 * values rather than errors.
 */
#include "ui/more/tutorial_catalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/localization.h"
#include "foundation/log.h"

namespace ui::more {

namespace {

QList<TutorialPage> readPages(const QJsonArray& array) {
    QList<TutorialPage> pages;
    for (const QJsonValue& value : array) {
        // An entry that is not an object reads as an empty one and still adds a page, so the
        // positions of the later pages do not shift.
        const QJsonObject object = value.toObject();
        TutorialPage page;
        for (const QJsonValue& key : object.value(QStringLiteral("caption")).toArray()) {
            page.captionKeys << key.toString();
        }
        page.picture = object.value(QStringLiteral("picture")).toString();
        page.scene = object.value(QStringLiteral("scene")).toString();
        pages << page;
    }
    return pages;
}

QList<Tutorial> readTutorials() {
    QFile file(QStringLiteral(":/more/tutorials.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        foundation::log("tutorials table missing");
        return {};
    }
    // Unparsable data gives an empty document: the loop below does not run and the list is empty,
    // without a log line.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QList<Tutorial> result;
    for (const QJsonValue& value : document.object().value(QStringLiteral("tutorials")).toArray()) {
        const QJsonObject object = value.toObject();
        result << Tutorial{object.value(QStringLiteral("title")).toString(),
                           readPages(object.value(QStringLiteral("pages")).toArray()),
                           readPages(object.value(QStringLiteral("tabletPages")).toArray())};
    }
    return result;
}

}  // namespace

const QList<Tutorial>& tutorials() {
    // Initialised once, even with several threads calling; an empty result of a failed read is
    // kept too and not tried again.
    static const QList<Tutorial> table = readTutorials();
    return table;
}

QList<TutorialPage> tutorialPages(int row, bool tablet) {
    if (row < 0 || row >= tutorials().size()) {
        return {};
    }
    const Tutorial& tutorial = tutorials()[row];
    // A tutorial without tablet pages falls back to the common ones, so a tablet gets an empty
    // list only if both are empty.
    return tablet && !tutorial.tabletPages.isEmpty() ? tutorial.tabletPages : tutorial.pages;
}

QString captionText(const TutorialPage& page) {
    QStringList lines;
    for (const QString& key : page.captionKeys) {
        lines << foundation::tr(key);
    }
    return lines.join(QLatin1Char('\n'));
}

QImage tutorialPicture(const TutorialPage& page) {
    // The file is found by the page's `scene`, not by its `picture`.
    return QImage(QStringLiteral(":/tutorials/%1.png").arg(page.scene));
}

}  // namespace ui::more
