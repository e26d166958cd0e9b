/*
 * Builds a row of checkable buttons in which the button group holds the selection and each
 * button's id equals its position. A toggle in the group becomes valueChanged, unless m_quiet
 * marks it as made by setSelectedSegmentIndex.
 */
#include "ui/chords/segmented_choice.h"

#include <QHBoxLayout>

namespace ui::chords {

SegmentedChoice::SegmentedChoice(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group.setExclusive(true);
    // The selected segment stands out as a lit plate.
    setStyleSheet(
        QStringLiteral("QToolButton { padding: 4px 10px; border-radius: 4px; }"
                       "QToolButton:checked { background: rgba(255, 255, 255, 64); }"));
    // A switch toggles two buttons, one off and one on; only the one going on is reported.
    connect(&m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_quiet)
            Q_EMIT valueChanged(id);
    });
}

QToolButton* SegmentedChoice::addSegment(const QString& text, const QIcon& icon) {
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolTip(text);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setMinimumWidth(64);
    // The count before adding becomes the id, so segments get 0, 1, 2 in order of adding.
    m_group.addButton(button, count());
    layout()->addWidget(button);
    return button;
}

QToolButton* SegmentedChoice::segment(int index) const {
    return static_cast<QToolButton*>(m_group.button(index));
}

int SegmentedChoice::count() const {
    return static_cast<int>(m_group.buttons().size());
}

// Gives -1 while no segment is checked, as after construction, since adding a segment does not
// select it.
int SegmentedChoice::selectedSegmentIndex() const {
    return m_group.checkedId();
}

// The toggle signal arrives inside setChecked, so m_quiet need only span that call. An index
// without a button leaves the selection alone.
void SegmentedChoice::setSelectedSegmentIndex(int index) {
    m_quiet = true;
    if (QAbstractButton* button = m_group.button(index))
        button->setChecked(true);
    m_quiet = false;
}

}  // namespace ui::chords
