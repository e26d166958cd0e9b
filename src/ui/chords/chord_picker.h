#pragma once

#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <array>

namespace ui::chords {

// A two-column picker (a root and a quality or scale): each column a list of row titles
// of its own width, in the palette's foreground colour on its dark background. Up and
// Down move within a column, Left and Right between the columns. Reports the user's
// choices; selectRow() from the screen reports nothing.
class ChordPicker final : public QWidget {
    Q_OBJECT
public:
    explicit ChordPicker(QWidget* parent = nullptr);

    void setColumn(int component, const QStringList& titles, int widthPx);
    int numberOfRows(int component) const;
    int selectedRow(int component) const;
    QString titleOfRow(int row, int component) const;
    void selectRow(int row, int component);
    QListWidget* column(int component) const { return m_columns.at(component); }

Q_SIGNALS:
    void rowSelected(int row, int component);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QListWidget*, 2> m_columns{};
    bool m_quiet = false;
};

}  // namespace ui::chords
