#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace ui::player {

// The tray's segmented choice: a row of segments, each a text or an image, framed in
// the accent colour with the chosen one filled faintly. Each segment is a button of its
// own (reachable by Tab, chosen with Space, named for assistive tools).
class GlassSegmentedControl : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString text;
        QImage image;
        QString accessibleName;  // empty: the text
    };

    explicit GlassSegmentedControl(QList<Item> items, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_segments.size()); }
    // -1 while none is chosen.
    int selectedSegmentIndex() const;
    // Chooses a segment without reporting it (-1: none).
    void setSelectedSegmentIndex(int index);
    void setItem(int index, const Item& item);
    QAbstractButton* segment(int index) const;
    // Sizes each segment to its content, keeping the control's centre.
    void sizeToFit();

Q_SIGNALS:
    // The user chose another segment.
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSegments();

    QList<QAbstractButton*> m_segments;
    QButtonGroup* m_group = nullptr;
    bool m_settingSelection = false;
};

}  // namespace ui::player
