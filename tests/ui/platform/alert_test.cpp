/*
 * Drives alerts through mouse clicks, key presses and direct calls, and checks what buttonChosen
 * reports through a QSignalSpy attached before the input is sent. Buttons and text fields are
 * addressed by the index their add call returned, counted from 0 in the order of adding. An alert
 * on the stack is only hidden by a choice and lives to the end of its test. One from showMessage,
 * or one with WA_DeleteOnClose, is deleted after it closes, so those tests hold it in a QPointer
 * and call flushDeletes before they expect null.
 */
#include "ui/platform/alert.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform_test_support.h"

namespace ui::platform {
namespace {

using test::nameOf;
using test::roleOf;

TEST(Alert, ReportsTheChosenButtonOnceAndCloses) {
    QWidget window;
    window.show();
    Alert alert(QStringLiteral("Empty Trash"), QStringLiteral("Delete 3 songs for good?"), &window);
    const int cancel = alert.addButton(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    int handled = 0;
    // A button can carry its own handler, here with the window as its context object. The handler
    // runs as well as the signal, not instead of it: one click must leave both `handled` and the
    // signal count at 1.
    const int erase = alert.addButton(QStringLiteral("Delete"), ButtonStyle::Destructive, &window,
                                      [&] { ++handled; });
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(erase, 1);
    EXPECT_EQ(alert.cancelButtonIndex(), 0);
    QSignalSpy chosen(&alert, &Alert::buttonChosen);
    alert.present();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(alert.windowModality(), Qt::WindowModal);

    QTest::mouseClick(alert.button(erase), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), erase);
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(alert.isVisible());
    alert.dismissWithButtonIndex(cancel);  // already closed: nothing more
    EXPECT_EQ(chosen.count(), 1);
}

TEST(Alert, EscapeAndClosingChooseTheCancelButtonOrNone) {
    struct Case {
        const char* name;
        bool withCancel;
        int expected;
    };
    // With both buttons, OK has index 0 and Cancel 1, so Escape reports 1. With OK alone no button
    // has the Cancel style, and the alert still closes with one report, of -1, so a listener must
    // be ready for an index that is no button.
    for (const Case c : {Case{"with cancel", true, 1}, Case{"without", false, -1}}) {
        SCOPED_TRACE(c.name);
        Alert alert(QStringLiteral("Title"), {});
        alert.addButton(QStringLiteral("OK"));
        if (c.withCancel) {
            alert.addButton(QStringLiteral("Cancel"), ButtonStyle::Cancel);
        }
        QSignalSpy chosen(&alert, &Alert::buttonChosen);
        alert.present();
        QTest::keyClick(&alert, Qt::Key_Escape);
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.at(0).at(0).toInt(), c.expected);
    }
}

TEST(Alert, TextFieldsHoldWhatWasTypedWhenAButtonIsChosen) {
    Alert alert(QStringLiteral("New Playlist"), QStringLiteral("Name it"));
    // Fields and buttons are numbered apart: `name` is field 0 and `secret` field 1, while Cancel
    // is button 0 and `save` button 1.
    const int name = alert.addTextField(QStringLiteral("Name"));
    const int secret = alert.addTextField(QStringLiteral("Password"), {}, true);
    alert.addButton(QStringLiteral("Cancel"), ButtonStyle::Cancel);
    const int save = alert.addButton(QStringLiteral("Save"));
    QString seen;
    // The text is read inside the slot, while the choice is being reported, because that is when
    // callers need it: the fields must still hold their text at that moment.
    QObject::connect(&alert, &Alert::buttonChosen, &alert, [&](int index) {
        if (index == save) {
            seen = alert.text(name);
        }
    });
    alert.present();
    QTest::keyClicks(alert.textField(name), QStringLiteral("Gigs"));
    QTest::keyClicks(alert.textField(secret), QStringLiteral("pw"));
    EXPECT_EQ(alert.textField(secret)->echoMode(), QLineEdit::Password);
    // Return chooses the first button that is not Cancel.
    QTest::keyClick(alert.textField(name), Qt::Key_Return);
    EXPECT_EQ(seen, QStringLiteral("Gigs"));
    // The alert has only fields 0 and 1, so 7 is out of range and must give an empty string.
    EXPECT_EQ(alert.text(7), QString());
}

TEST(Alert, EveryControlIsNamedAndTheAlertIsAnAlert) {
    Alert alert(QStringLiteral("Error"), QStringLiteral("Could not open the file."));
    alert.addTextField(QStringLiteral("Name"));
    alert.addButton(QStringLiteral("OK"), ButtonStyle::Cancel);
    alert.present();
    // Assistive tools get the alert's role and its title as the name; the message is read through
    // its own getter.
    EXPECT_EQ(roleOf(&alert), QAccessible::AlertMessage);
    EXPECT_EQ(nameOf(&alert), QStringLiteral("Error"));
    EXPECT_EQ(alert.title(), QStringLiteral("Error"));
    EXPECT_EQ(alert.message(), QStringLiteral("Could not open the file."));
    EXPECT_EQ(roleOf(alert.button(0)), QAccessible::Button);
    EXPECT_EQ(nameOf(alert.button(0)), QStringLiteral("OK"));
    EXPECT_EQ(roleOf(alert.textField(0)), QAccessible::EditableText);
    EXPECT_EQ(nameOf(alert.textField(0)), QStringLiteral("Name"));
}

TEST(Alert, AMessageHasOneButtonAndGoesWhenClosed) {
    QWidget window;
    window.show();
    QPointer<Alert> alert = showMessage(&window, QStringLiteral("Saved"), QStringLiteral("Done."));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->buttonCount(), 1);
    EXPECT_EQ(alert->button(0)->text(), QStringLiteral("OK"));
    QTest::mouseClick(alert->button(0), Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(alert.isNull());
}

// A message's one button is chosen from the keyboard with Return or Enter, as with
// Escape; before, only Escape closed it, so "File Saved" stayed up under Return. The
// screens that build their one-button alerts themselves (the song screen's, the
// settings') get the same.
TEST(Alert, ReturnOrEnterClosesAMessage) {
    QWidget window;
    window.show();
    // Builds by hand what showMessage gives ready made. Its one button has the Cancel style, so
    // there is no other button for Return to prefer, and the key has to fall to Cancel.
    const auto built = [&] {
        auto* alert = new Alert(QStringLiteral("Reset"), QStringLiteral("Done."), &window);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->addButton(QStringLiteral("OK"), ButtonStyle::Cancel);
        alert->present();
        return alert;
    };
    const auto message = [&] {
        return showMessage(&window, QStringLiteral("File Saved"), QStringLiteral("Copied."));
    };
    // Qt reports the main Return key and the keypad's Enter as two different keys, so each is
    // tried on both kinds of alert, four passes in all.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const auto& make :
             {std::function<Alert*()>(message), std::function<Alert*()>(built)}) {
            SCOPED_TRACE(std::unique_ptr<char[]>(QTest::toString(key)).get());  // ours to free
            QPointer<Alert> alert = make();
            ASSERT_NE(alert, nullptr);
            // The count is read before flushDeletes, while the alert that sent the signal may
            // still exist; only after that is its deletion checked.
            QSignalSpy chosen(alert.data(), &Alert::buttonChosen);
            QTest::keyClick(alert->button(0), key);
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.at(0).at(0).toInt(), 0);
            test::flushDeletes();
            EXPECT_TRUE(alert.isNull());
        }
    }
}

}  // namespace
}  // namespace ui::platform
