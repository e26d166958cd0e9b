#pragma once

#include <QWidget>

namespace ui::chords {

// The row of dots under a strip's pages: white for the current page, grey for the
// others, 5 across; hidden while there is only one page.
class PageIndicator final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDotDiameter = 5;

    explicit PageIndicator(QWidget* parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    // Kept within the pages.
    void setCurrentPage(int page);
    // Sizes the indicator to its dots and centres it on `centre`.
    void centreOn(QPointF centre);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pages = 0;
    int m_current = 0;
};

}  // namespace ui::chords
