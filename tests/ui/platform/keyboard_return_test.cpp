#include "ui/platform/keyboard_return.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform_test_support.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/alert.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/popover.h"
#include "ui/platform/popup_placement.h"
#include "ui/platform/share_dialog.h"

namespace ui::platform {
namespace {

class NoShare final : public ShareEnvironment {
public:
    bool openFile(const QString&) override { return true; }
    std::optional<QString> chooseSavePath(QWidget*, const QString&) override {
        return std::nullopt;
    }
    QString documentsFolder() const override { return QDir::tempPath(); }
};

// How a menu, sheet or alert is closed.
enum class Close { Choice, Escape, ClickOutside };

const char* closeName(Close close) {
    switch (close) {
        case Close::Choice:
            return "a choice";
        case Close::Escape:
            return "Escape";
        case Close::ClickOutside:
            break;
    }
    return "a click outside";
}

// One stand-in, opened from the window's opener button: what it shows as, and how it is
// closed each way (no closer: it cannot be closed that way, a modal one by a click
// outside).
struct Shown {
    QPointer<QWidget> top;  // the window it is (a dialog, a popup menu)
    std::function<void()> choose;
};

// A window with the control the user left (a field holding the keyboard), the button
// that opens a stand-in, and a control after them in the tab chain (a hiding control
// passes the keyboard on to it).
struct KeyboardReturnTest : ::testing::Test {
    QWidget window;
    QLineEdit* field = nullptr;
    QPushButton* opener = nullptr;
    QPushButton* next = nullptr;
    NoShare share;

    KeyboardReturnTest() {
        window.resize(640, 480);
        field = new QLineEdit(&window);
        field->setGeometry(20, 20, 200, 30);
        opener = new QPushButton(QStringLiteral("Open"), &window);
        opener->setGeometry(240, 20, 100, 30);
        next = new QPushButton(QStringLiteral("Next"), &window);
        next->setGeometry(20, 400, 100, 30);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
    }
};

// Whether the keyboard is on `widget` once the closing is handled (the next turns of
// the event loop).
bool settlesOn(QWidget* widget) {
    QTest::qWait(20);
    return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; }, 1000);
}

// Each stand-in opened from the opener: the window it shows, its choice.
using Opener = std::function<Shown(KeyboardReturnTest&)>;

struct StandIn {
    const char* name;
    Opener open;
    bool closesByClickOutside;
};

std::vector<StandIn> standIns() {
    return {
        {"an alert",
         [](KeyboardReturnTest& t) {
             auto* alert = new Alert(QStringLiteral("Delete"), QStringLiteral("Sure?"), t.opener);
             alert->setAttribute(Qt::WA_DeleteOnClose);
             alert->addButton(QStringLiteral("Cancel"), ButtonStyle::Cancel);
             const int yes = alert->addButton(QStringLiteral("Delete"));
             alert->present();
             return Shown{alert,
                          [alert, yes] { QTest::mouseClick(alert->button(yes), Qt::LeftButton); }};
         },
         false},
        {"an action sheet as a menu",
         [](KeyboardReturnTest& t) {
             auto* sheet = new ActionSheet(QStringLiteral("Sort by"), t.opener);
             sheet->addItem(QStringLiteral("Title"));
             sheet->addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
             sheet->showFrom(t.opener);
             return Shown{sheet->menu(), [sheet] { sheet->menuAction(0)->trigger(); }};
         },
         true},
        {"an action sheet in the middle",
         [](KeyboardReturnTest& t) {
             auto* sheet = new ActionSheet(QStringLiteral("Sort by"), t.opener);
             sheet->addItem(QStringLiteral("Title"));
             sheet->addItem(QStringLiteral("Cancel"), ButtonStyle::Cancel);
             sheet->showCentred(t.opener);
             return Shown{sheet->sheet(),
                          [sheet] { QTest::mouseClick(sheet->sheetButton(0), Qt::LeftButton); }};
         },
         false},
        {"a popover",
         [](KeyboardReturnTest& t) {
             auto* content = new QPushButton(QStringLiteral("Inside"));
             auto* popover = new Popover(content, t.opener);
             QObject::connect(content, &QPushButton::clicked, popover, &Popover::dismiss);
             popover->presentFrom(t.opener);
             return Shown{popover, [content] { QTest::mouseClick(content, Qt::LeftButton); }};
         },
         true},
        {"a form sheet",
         [](KeyboardReturnTest& t) {
             auto* sheet = FormSheet::present(test::titled(QStringLiteral("Info")), t.opener,
                                              FormSheet::Buttons::DoneAndCancel);
             return Shown{sheet, [sheet] { sheet->doneAction().trigger(); }};
         },
         false},
        {"a share dialog",
         [](KeyboardReturnTest& t) {
             auto* dialog = new ShareDialog(QStringLiteral("/tmp/a.pdf"), QStringLiteral("A"),
                                            t.share, t.opener);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->presentFrom(t.opener);
             return Shown{dialog, [dialog] {
                              QTest::mouseClick(
                                  dialog->button(ShareDialog::Choice::CopyToClipboard),
                                  Qt::LeftButton);
                          }};
         },
         false},
        {"a menu",
         [](KeyboardReturnTest& t) {
             auto* menu = new QMenu(t.opener);
             menu->setAttribute(Qt::WA_DeleteOnClose);
             QAction* item = menu->addAction(QStringLiteral("Rename"));
             popUpBelow(*menu, t.opener, t.opener->rect());
             return Shown{menu, [item] { item->trigger(); }};
         },
         true},
    };
}

// Every menu, sheet and alert gives the keyboard back, as it closes, to the control
// that had it when it opened: closed by a choice, by Escape or by a click outside, with
// the keyboard given back by the desktop (a window manager) or by nobody.
TEST_F(KeyboardReturnTest, EveryMenuSheetAndAlertGivesTheKeyboardBackToTheControlLeft) {
    for (const StandIn& standIn : standIns()) {
        for (const Close close : {Close::Choice, Close::Escape, Close::ClickOutside}) {
            if (close == Close::ClickOutside && !standIn.closesByClickOutside) {
                continue;
            }
            for (const bool manager : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << standIn.name << " closed by " << closeName(close)
                             << (manager ? ", a window manager" : ", none"));
                window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
                field->setFocus(Qt::MouseFocusReason);
                field->clear();
                ASSERT_EQ(QApplication::focusWidget(), field);
                const Shown shown = standIn.open(*this);
                ASSERT_TRUE(shown.top != nullptr && shown.top->isVisible());
                QTest::qWait(30);  // shown: the desktop has given it the keyboard
                switch (close) {
                    case Close::Choice:
                        shown.choose();
                        break;
                    case Close::Escape:
                        QTest::keyClick(shown.top, Qt::Key_Escape);
                        break;
                    case Close::ClickOutside:
                        // A popup holds the pointer: the press beside it comes to it.
                        QTest::mouseClick(
                            shown.top, Qt::LeftButton, {},
                            shown.top->mapFromGlobal(window.mapToGlobal(QPoint(600, 300))));
                        break;
                }
                if (manager) {
                    // A window manager gives the window its keyboard back as a window
                    // over it closes; without one (as offscreen) nobody does.
                    window.activateWindow();
                }
                EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.top || !shown.top->isVisible(); }));
                EXPECT_TRUE(settlesOn(field));
                EXPECT_TRUE(window.isActiveWindow());
                // The next key reaches the field.
                if (QWidget* focused = QApplication::focusWidget()) {
                    QTest::keyClick(focused, Qt::Key_A);
                }
                EXPECT_EQ(field->text(), QStringLiteral("a"));
                test::flushDeletes();
            }
        }
    }
}

// A control that hid meanwhile: the keyboard goes to the page the menu opened from, not
// on to the next control of the window.
TEST_F(KeyboardReturnTest, AControlGoneMeanwhileLeavesTheKeyboardOnTheOpenersPage) {
    auto* page = new QWidget(&window);
    page->setGeometry(0, 100, 640, 200);
    auto* control = new QPushButton(QStringLiteral("Step"), page);
    control->setGeometry(10, 10, 80, 30);
    page->show();
    control->setFocus(Qt::MouseFocusReason);
    auto* sheet = new ActionSheet(QStringLiteral("Instrument"), &window);
    sheet->addItem(QStringLiteral("C"), ButtonStyle::Default, &window,
                   [control] { control->hide(); });
    sheet->showFrom(page);
    ASSERT_NE(sheet->menu(), nullptr);
    QTest::qWait(30);
    sheet->menuAction(0)->trigger();
    EXPECT_TRUE(settlesOn(page));
}

// A choice that puts the keyboard somewhere on purpose (a name field it opens) keeps it
// there, and a click outside on another control leaves the keyboard with that control.
TEST_F(KeyboardReturnTest, AControlThatTookTheKeyboardOnPurposeKeepsIt) {
    auto* sheet = new ActionSheet(QStringLiteral("Playlist"), &window);
    sheet->addItem(QStringLiteral("Rename"), ButtonStyle::Default, &window,
                   [this] { next->setFocus(Qt::OtherFocusReason); });
    sheet->showFrom(opener);
    QTest::qWait(30);
    sheet->menuAction(0)->trigger();
    EXPECT_TRUE(settlesOn(next));
}

}  // namespace
}  // namespace ui::platform
