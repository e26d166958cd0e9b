#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace ui::platform {

// How a button of an alert or an action sheet is drawn.
enum class ButtonStyle { Default, Cancel, Destructive };

// An alert over a screen: a title, a message, optional text fields and buttons; any
// button closes it and reports its index (buttons count from 0 in the order added).
// Escape and the window's close button choose the cancel button (or report -1 when
// there is none). Presented window-modal and without blocking the caller.
class Alert : public QDialog {
    Q_OBJECT

public:
    Alert(const QString& title, const QString& message, QWidget* parent = nullptr);
    ~Alert() override;

    // Appends a button; returns its index. Only one cancel button: a second replaces
    // the title of the first.
    int addButton(const QString& title, ButtonStyle style = ButtonStyle::Default);
    // As addButton, running `handler` when this button is chosen, while `context` lives.
    template <typename Handler>
    int addButton(const QString& title, ButtonStyle style, const QObject* context,
                  Handler handler) {
        const int index = addButton(title, style);
        connect(this, &Alert::buttonChosen, context, [index, handler](int chosen) {
            if (chosen == index) {
                handler();
            }
        });
        return index;
    }
    int cancelButtonIndex() const { return m_cancelIndex; }

    // Appends a text field (a password field when `secret`); returns its index.
    int addTextField(const QString& placeholder, const QString& text = {}, bool secret = false);
    QLineEdit* textField(int index) const;
    QString text(int index = 0) const;

    QString title() const;
    QString message() const;
    int buttonCount() const { return static_cast<int>(m_buttons.size()); }
    QPushButton* button(int index) const;

    // Shows the alert over its parent's window (window-modal); returns at once.
    void present();
    // Closes as if button `index` (-1: none) had been chosen.
    void dismissWithButtonIndex(int index);

Q_SIGNALS:
    // Once, when the alert closes: the chosen button, or -1.
    void buttonChosen(int index);

protected:
    void reject() override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QVBoxLayout* m_fields = nullptr;
    QHBoxLayout* m_row = nullptr;
    QList<QPointer<QPushButton>> m_buttons;
    QList<QPointer<QLineEdit>> m_textFields;
    int m_cancelIndex = -1;
    bool m_reported = false;
};

// A one-button alert ("OK" by default) over `parent`'s window, deleted when closed.
Alert* showMessage(QWidget* parent, const QString& title, const QString& message,
                   const QString& buttonTitle = {});

}  // namespace ui::platform
