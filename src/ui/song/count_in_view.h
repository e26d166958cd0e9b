#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace ui::song {

// One beat dot of the count-in panel: where it stands and whether it is lit.
struct CountInDot {
    QRectF frame;
    bool on = false;
    bool operator==(const CountInDot&) const = default;
};

// The dots of a panel `width` x `height` for the label of the beat now sounding ("3" in
// a one-bar count-in, "2-3" in a two-bar one; a leading "*" is dropped) out of `beats`
// marks in the whole count-in. Two rows for a two-bar count-in: the first fills during
// the first bar and stays lit while the second fills. None for an empty label.
QList<CountInDot> countInDots(double width, double height, const QString& label, int beats);

// The small panel of beat dots shown over the chart while the count-in plays, 240 x 140.
class CountInView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 140;

    explicit CountInView(QWidget* parent = nullptr);

    // The label of the beat now sounding, and the number of marks of the whole count-in.
    void setCount(const QString& text, int beats);
    void clear();
    const QString& text() const { return m_text; }
    int beats() const { return m_beats; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_beats = 0;
};

}  // namespace ui::song
