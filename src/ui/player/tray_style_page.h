#pragma once

#include "ui/player/player_services.h"
#include "ui/player/tray_page_frame.h"

#include <QString>
#include <QTreeWidget>

namespace ui::player {

// The tray's style page: a table of the three genres, each opening to its styles, with
// the current style checked. One genre is open at a time.
class TrayStylePage : public QTreeWidget, public TrayPageContent {
    Q_OBJECT

public:
    explicit TrayStylePage(TrayPageFrame& frame);

    // Shows the table with every genre closed, then scrolls to the current style.
    void build(bool fastSetting) override;
    QList<TrayFade> fadeTargets() override { return {{this}}; }
    void layOut(const TrayLayout& layout) override;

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

    TrayPageFrame& m_frame;
    PlayerServices m_services;
    QString m_style;
};

}  // namespace ui::player
