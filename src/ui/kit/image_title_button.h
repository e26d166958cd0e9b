#pragma once

#include <QAbstractButton>
#include <QImage>

namespace ui::kit {

// A button drawn as its background image stretched over it, with its title centred
// on top in barButtonItemTextFont: white, over a shadow of black at half alpha 1 px
// higher.
class ImageTitleButton : public QAbstractButton {
public:
    ImageTitleButton(const QImage& background, const QString& title, QWidget* parent = nullptr);

    const QImage& backgroundImage() const { return m_background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_background;
};

}  // namespace ui::kit
