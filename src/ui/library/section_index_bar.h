#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace ui::library {

// The section index down a list's right edge: one entry per section, the first
// being the search entry (drawn as a magnifier). Pressing or dragging over an entry
// hands its number to the select handler.
class SectionIndexBar final : public QWidget {
public:
    using SelectHandler = std::function<void(int entry)>;

    explicit SectionIndexBar(QWidget* parent = nullptr);

    void setTitles(QStringList titles);
    const QStringList& titles() const { return m_titles; }
    void setSelectHandler(SelectHandler handler) { m_select = std::move(handler); }

    // The entry under a point's height; -1 when there are no entries.
    int entryAt(int y) const;
    // The height band an entry is drawn in.
    QRect entryRect(int entry) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int entryHeight() const;
    int top() const;
    void selectAt(int y);

    QStringList m_titles;
    SelectHandler m_select;
    int m_lastEntry = -1;
};

}  // namespace ui::library
