#pragma once

#include "ui/player/player_services.h"

#include <QString>
#include <QTreeWidget>

namespace ui::player {

// The tray's style page: a table of the three genres, each opening to its styles, with
// the current style checked. One genre is open at a time.
class TrayStylePage : public QTreeWidget {
    Q_OBJECT

public:
    TrayStylePage(const PlayerServices& services, QWidget* parent);

    // "Jazz-Medium Swing": the genre, a hyphen and the style's name; checks its row.
    void setStyle(const QString& style);
    const QString& style() const { return m_style; }
    // The catalogue's rows, made once, checked anew.
    void loadStylesDictionary();
    // Opens the current style's genre and scrolls its row into the middle.
    void findSelectedStyleAndScroll();

Q_SIGNALS:
    // A style row was chosen.
    void styleChosen(const QString& style);

private:
    void styleRowClicked(QTreeWidgetItem* item);
    void refreshStyleChecks();

    PlayerServices m_services;
    QString m_style;
};

}  // namespace ui::player
