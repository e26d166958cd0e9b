#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui::more {

// One page of a tutorial: its caption (one or more localisation keys, shown one a
// line), its picture's name, and the screen the picture is taken of.
struct TutorialPage {
    QStringList captionKeys;
    QString picture;
    QString scene;
};

struct Tutorial {
    QString titleKey;
    QList<TutorialPage> pages;
    QList<TutorialPage> tabletPages;  // empty: the same pages on every device
};

// The nine tutorials in their fixed order, read once from the compiled-in table
// (resources/more/tutorials.json); empty if it cannot be read, which its test rules out.
const QList<Tutorial>& tutorials();
// The pages of tutorial `row` on a tablet (the desktop) or a phone; empty outside 0 to 8.
QList<TutorialPage> tutorialPages(int row, bool tablet = true);
// The caption's text: the keys' texts joined by line breaks.
QString captionText(const TutorialPage& page);
// The page's picture (the photograph of its scene); null when there is none.
QImage tutorialPicture(const TutorialPage& page);

}  // namespace ui::more
