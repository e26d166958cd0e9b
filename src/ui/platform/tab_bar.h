#pragma once

#include <QImage>
#include <QTabBar>

#include <vector>

namespace ui::platform {

// What a tab shows: its title (the text, already localised) and its icon, drawn once
// for the normal and once for the selected state.
struct TabItem {
    QString title;
    QImage image;
    QImage selectedImage;
};

// The tab bar at the bottom of the lists: each tab its icon above its title, in the
// darker tint and, when selected, in the tint; a badge text in a red disc on a tab's
// icon. A QTabBar underneath, so each tab is a page tab to assistive tools. Disabled,
// its tabs are drawn faint.
class TabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int kHeightPx = 49;
    // The tabs' opacity while the bar is disabled.
    static constexpr double kDisabledOpacity = 0.35;

    explicit TabBar(QWidget* parent = nullptr);

    int addItem(const TabItem& item);
    TabItem item(int index) const;
    // The badge of a tab; empty removes it.
    void setBadge(int index, const QString& text);
    QString badge(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void tabRemoved(int index) override;

private:
    struct TabData {
        TabItem item;
        QString badge;
    };
    std::vector<TabData> m_data;  // by tab index; the tabs do not move
};

}  // namespace ui::platform
