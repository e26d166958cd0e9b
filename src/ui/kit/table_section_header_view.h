#pragma once

#include <QLabel>
#include <QRect>
#include <QWidget>

#include <memory>

namespace ui::kit {

// The section header of plain lists: a band in tableViewSectionHeaderColor with a bold
// label at (13, 0, 250, 22) in tableViewSectionHeaderTextColor that shrinks to fit.
// It stretches to the list's width; callers set the label's text.
class TableSectionHeaderView : public QWidget {
public:
    explicit TableSectionHeaderView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_textLabel; }
    // Replaces the label (the old one is deleted); the header owns the new one.
    void setTextLabel(std::unique_ptr<QLabel> label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_textLabel = nullptr;  // a child, owned through Qt's parent
};

}  // namespace ui::kit
