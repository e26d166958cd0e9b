#pragma once

#include <QStringList>
#include <QWidget>

namespace ui::library {

// The section index down a list's right edge: one entry per section, the first
// being the search entry (drawn as a magnifier). Pressing or dragging over an entry
// reports its number (entrySelected).
class SectionIndexBar final : public QWidget {
    Q_OBJECT
public:
    explicit SectionIndexBar(QWidget* parent = nullptr);

    void setTitles(QStringList titles);
    const QStringList& titles() const { return m_titles; }

    // The entry under a point's height; -1 when there are no entries.
    int entryAt(int y) const;
    // The height band an entry is drawn in.
    QRect entryRect(int entry) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // Pressed or dragged onto entry `entry` (once per entry a drag passes).
    void entrySelected(int entry);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int entryHeight() const;
    int top() const;
    void selectAt(int y);

    QStringList m_titles;
    int m_lastEntry = -1;
};

}  // namespace ui::library
