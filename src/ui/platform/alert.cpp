/*
 * Builds a dialog from a title, a message, text fields and a row of buttons, and reports one
 * button index when it closes. Buttons and fields are added first, then present() sets the
 * modality, places the dialog and shows it without blocking. Clicks, Escape and the window's close
 * button all reach dismissWithButtonIndex(), which closes the dialog and emits buttonChosen. A
 * list shared by all alerts records which are up, so that hideEvent() can hand the keyboard to the
 * newest one left.
 */
#include "ui/platform/alert.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/localization.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/accessible_roles.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/popup_placement.h"

namespace ui::platform {
namespace {

QString alertStyleSheet() {
    using kit::StyleKit;
    // A style sheet selector writes the colons of a namespaced class as dashes, so the first rule
    // must be changed along with the class or namespace name.
    return QStringLiteral(
               "ui--platform--Alert { background: %1; }"
               "QLabel { color: %2; }"
               "QLineEdit { background: %3; color: %2; border: none; border-radius: 4px;"
               " padding: 6px; }"
               "QPushButton { color: %4; background: transparent; border: none;"
               " padding: 8px 16px; font-size: 15px; }"
               "QPushButton:focus { border: 1px solid %4; border-radius: 4px; }"
               "QPushButton[buttonStyle=\"cancel\"] { font-weight: 600; }"
               "QPushButton[buttonStyle=\"destructive\"] { color: #ff3b30; }")
        .arg(kit::toQColor(StyleKit::tableViewCellBackgroundColor()).name(),
             kit::toQColor(StyleKit::foregroundColor()).name(),
             kit::toQColor(StyleKit::textFieldBackgroundColor()).name(),
             kit::toQColor(StyleKit::mainTintColor()).name());
}

// The alerts presented and not yet closed, the newest last: when one closes while
// others stand, the newest of those takes the keyboard back (the window under them
// cannot take any key while they are up).
QList<QPointer<Alert>>& presentedAlerts() {
    static QList<QPointer<Alert>> alerts;
    return alerts;
}

// These strings must match the buttonStyle selectors in alertStyleSheet(). "default" matches none
// of them and so gets the plain QPushButton rule.
const char* styleName(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Cancel:
            return "cancel";
        case ButtonStyle::Destructive:
            return "destructive";
        case ButtonStyle::Default:
            break;
    }
    return "default";
}

}  // namespace

Alert::Alert(const QString& title, const QString& message, QWidget* parent) : QDialog(parent) {
    installAccessibleRoles();
    returnKeyboardOnClose(*this);
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(message);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(alertStyleSheet());
    setMinimumWidth(270);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    m_title = new QLabel(title, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 600;"));
    m_title->setVisible(!title.isEmpty());
    m_message = new QLabel(message, this);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Shown literally, so a message holding something like "<b>" is not read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setVisible(!message.isEmpty());
    m_fields = new QVBoxLayout;
    m_row = new QHBoxLayout;
    // The leading stretch takes the spare width and pushes the buttons to the right.
    m_row->addStretch(1);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addLayout(m_fields);
    layout->addLayout(m_row);
}

Alert::~Alert() = default;

int Alert::addButton(const QString& title, ButtonStyle style) {
    if (style == ButtonStyle::Cancel && m_cancelIndex >= 0) {
        if (QPushButton* cancel = button(m_cancelIndex)) {
            cancel->setText(title);
            cancel->setAccessibleName(title);
        }
        return m_cancelIndex;
    }
    const int index = static_cast<int>(m_buttons.size());
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    button->setProperty("buttonStyle", QLatin1String(styleName(style)));
    // An auto-default button becomes the default as soon as it gets focus. Turning that off leaves
    // setDefault() alone to decide which button Return presses.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, index] { dismissWithButtonIndex(index); });
    m_buttons.append(button);
    m_row->addWidget(button);
    if (style == ButtonStyle::Cancel) {
        m_cancelIndex = index;
    } else if (m_buttons.size() == 1 || m_cancelIndex == index - 1) {
        // Return chooses the first button that does something.
        button->setDefault(true);
    }
    return index;
}

int Alert::addTextField(const QString& placeholder, const QString& text, bool secret) {
    auto* field = new QLineEdit(text, this);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(placeholder);
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
    }
    m_fields->addWidget(field);
    m_textFields.append(field);
    // The first field takes the focus, so typing can start there; later fields leave it where it
    // is.
    if (m_textFields.size() == 1) {
        field->setFocus();
    }
    return static_cast<int>(m_textFields.size()) - 1;
}

QLineEdit* Alert::textField(int index) const {
    return index >= 0 && index < m_textFields.size() ? m_textFields.at(index).data() : nullptr;
}

QString Alert::text(int index) const {
    const QLineEdit* field = textField(index);
    return field != nullptr ? field->text() : QString();
}

QString Alert::title() const {
    return m_title->text();
}

QString Alert::message() const {
    return m_message->text();
}

QPushButton* Alert::button(int index) const {
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).data() : nullptr;
}

void Alert::present() {
    // An alert whose one button is its cancel button ("OK" under a message): Return
    // chooses it too, as Escape does.
    if (m_buttons.size() == 1 && m_buttons.front() != nullptr) {
        m_buttons.front()->setDefault(true);
    }
    // Set before show(), because Qt does not apply a modality change to a window that is already
    // visible.
    setWindowModality(parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    adjustSize();
    if (parentWidget() != nullptr) {
        move(centredOver(parentWidget(), size()));
    }
    // Removing first means that an alert presented again moves to the newest place and is not
    // listed twice.
    presentedAlerts().removeAll(this);
    presentedAlerts().append(this);
    show();
    raise();
    activateWindow();
}

// Takes this alert off the list however it came to be hidden. With A and then B presented, closing
// B leaves A as the last entry, and A is raised and activated. A hide of an alert that is not on
// the list changes nothing for the others.
void Alert::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    QList<QPointer<Alert>>& alerts = presentedAlerts();
    const bool wasPresented = alerts.removeAll(this) > 0;
    // An alert destroyed while still up does not reach this override, since its Alert part is
    // already gone. Its QPointer stays behind as null and must be dropped before last() is used.
    alerts.removeAll(nullptr);
    if (!wasPresented || alerts.isEmpty()) {
        return;
    }
    // After Qt has given the activation back to the parent window.
    QPointer<Alert> next = alerts.last();
    // The alert is also the context of the queued call, so the call is dropped if it is destroyed
    // first. The check inside covers one that was merely hidden in the meantime.
    QMetaObject::invokeMethod(
        next,
        [next] {
            if (next && next->isVisible()) {
                next->raise();
                next->activateWindow();
            }
        },
        Qt::QueuedConnection);
}

void Alert::dismissWithButtonIndex(int index) {
    if (m_reported) {
        return;
    }
    // Nothing clears this flag, so one Alert object reports once in its life; make a new one for
    // each question.
    m_reported = true;
    // With two buttons, index 5 becomes -1, which closes the dialog as rejected and is emitted as
    // -1.
    const int chosen = index >= 0 && index < m_buttons.size() ? index : -1;
    if (chosen == m_cancelIndex || chosen < 0) {
        // The class name is needed here: a plain reject() would call the override below, return at
        // the m_reported check and leave the dialog open.
        QDialog::reject();
    } else {
        QDialog::accept();
    }
    // Still valid with WA_DeleteOnClose, because Qt defers that deletion to the event loop.
    Q_EMIT buttonChosen(chosen);
}

void Alert::reject() {
    // Escape and closing the window: the cancel button.
    dismissWithButtonIndex(m_cancelIndex);
}

Alert* showMessage(QWidget* parent, const QString& title, const QString& message,
                   const QString& buttonTitle) {
    // The alert deletes itself when closed, so a caller that keeps the returned pointer should
    // hold it in a QPointer. As present() does not block, buttonChosen can still be connected
    // after this returns.
    auto* alert = new Alert(title, message, parent);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->addButton(
        buttonTitle.isEmpty() ? foundation::tr(QStringLiteral("platform.ok")) : buttonTitle,
        ButtonStyle::Cancel);
    alert->present();
    return alert;
}

}  // namespace ui::platform
