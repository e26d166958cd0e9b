#pragma once

#include <QButtonGroup>
#include <QToolButton>
#include <QWidget>

namespace ui::chords {

// A two-or-more segment switch for a bar: one checkable button a segment (an icon or a
// text, with its accessible name), exactly one selected. Reports a change by the user.
class SegmentedChoice final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedChoice(QWidget* parent = nullptr);

    // Appends a segment; `icon` may be null (the text shows).
    QToolButton* addSegment(const QString& text, const QIcon& icon = {});
    QToolButton* segment(int index) const;
    int count() const;
    int selectedSegmentIndex() const;
    // Selects without reporting.
    void setSelectedSegmentIndex(int index);

Q_SIGNALS:
    void valueChanged(int index);

private:
    QButtonGroup m_group;
    bool m_quiet = false;
};

}  // namespace ui::chords
