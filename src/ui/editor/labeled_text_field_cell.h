#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace ui::editor {

// A row of the song info screen: a caption at the left and a text field at the right.
// The field capitalises words, has Next on its return key and a clear button while
// editing, and refuses the characters the info screen never stores, whether typed or
// pasted. Each edit and the return key are reported with the row the cell stands for.
class LabeledTextFieldCell final : public QWidget {
    Q_OBJECT

public:
    explicit LabeledTextFieldCell(int row, QWidget* parent = nullptr);

    QLabel& leftLabel() const { return *m_leftLabel; }
    QLineEdit& rightTextField() const { return *m_rightTextField; }
    int row() const { return m_row; }
    // False: the field ignores touches and keys.
    void setEditable(bool editable);
    bool editable() const { return m_editable; }
    // Empties the field without telling anyone.
    void clear();

Q_SIGNALS:
    // The text the field holds after an edit.
    void textEdited(int row, const QString& text);
    void returnPressed(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    int m_row;
    bool m_editable = true;
    QLabel* m_leftLabel = nullptr;
    QLineEdit* m_rightTextField = nullptr;
};

}  // namespace ui::editor
