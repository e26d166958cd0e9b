#pragma once

#include <QString>
#include <QWidget>

namespace ui::player {

// A short treble staff with the key signature of a key name: its flats or sharps in
// their usual order and places. A click on it asks for the song's own key again.
class TranspositionStaffView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 136;
    static constexpr int kHeight = 100;

    explicit TranspositionStaffView(QWidget* parent = nullptr);

    double scale() const { return m_scale; }
    // Resizes the view to 136 x 100 times `scale` and redraws.
    void setScale(double scale);
    const QString& currentKey() const { return m_key; }
    // A library key name ("Eb", "C#-", "123"); redraws.
    void configureForKeySignature(const QString& key);

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_scale = 1;
    QString m_key;
};

}  // namespace ui::player
