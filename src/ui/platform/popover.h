#pragma once

#include <QFrame>
#include <QPointer>
#include <QRect>

namespace ui::platform {

// A small window next to what opened it (a bar button, a table row), holding one
// widget, as the tablet's popover: it closes when the user clicks elsewhere or presses
// Escape, or from code. It opens below its anchor, or above when there is no room,
// and stays inside the anchor's screen.
class Popover : public QFrame {
    Q_OBJECT

public:
    // `content` is taken.
    explicit Popover(QWidget* content, QWidget* parent = nullptr);
    ~Popover() override;

    QWidget* content() const { return m_content; }

    void presentFrom(QWidget* anchor);
    // At the button that shows `command`; nothing when no button shows it.
    void presentFromCommand(const QAction* command);
    // `rect` in `view`'s coordinates.
    void presentFromRect(QWidget* view, const QRect& rect);
    void dismiss();
    bool isPresented() const { return isVisible(); }

    // Where the popover goes for an anchor rectangle (global coordinates) inside
    // `bounds`, for a popover of `size`.
    static QRect placement(const QRect& anchor, const QSize& size, const QRect& bounds);

Q_SIGNALS:
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_content;
};

}  // namespace ui::platform
