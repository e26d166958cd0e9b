#include "ui/platform/progress_overlay.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform_test_support.h"
#include "ui/platform/alert.h"

namespace ui::platform {
namespace {

using Mode = ProgressOverlay::Mode;

struct Overlay : ::testing::Test {
    Overlay() : scheduler(clock), overlay(&window, scheduler) {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("Play"), &window);
        layout->addWidget(field);
        layout->addWidget(button);
        window.resize(500, 400);
        window.show();
        field->setFocus();
    }
    foundation::ManualClock clock;
    Scheduler scheduler;
    QWidget window;
    ProgressOverlay overlay;
    QLineEdit* field = nullptr;
    QPushButton* button = nullptr;
};

// Input goes in as the window system gives it to the window: a click finds the widget
// under it, a key the window's focus.
void clickAt(QWidget& window, const QWidget& target) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      target.mapTo(&window, target.rect().center()));
}
void typeInto(QWidget& window, const QString& keys) {
    for (const QChar c : keys) {
        QTest::keyClick(window.windowHandle(), Qt::Key(QKeySequence(QString(c))[0].key()), {});
    }
}

// A status text stands beside a panel it is kept clear of (the count-in's dots) while
// the panel shows, below it, or above it without room below; in the middle again once
// the panel goes.
TEST_F(Overlay, AStatusStandsClearOfAPanelWhileItShows) {
    auto* panel = new QWidget(&window);
    overlay.keepClearOf(*panel);
    overlay.showStatus(QStringLiteral("The band is playing: stop it to turn the page."));
    const QRect middle = overlay.boxRect();
    for (const int top : {150, 300}) {
        SCOPED_TRACE(top);
        panel->setGeometry(130, top, 240, 90);
        panel->show();
        const QRect box = overlay.boxRect();
        EXPECT_FALSE(box.intersects(panel->geometry())) << "over the panel";
        EXPECT_TRUE(overlay.rect().contains(box));
        EXPECT_EQ(box.size(), middle.size());
        panel->hide();
        EXPECT_EQ(overlay.boxRect(), middle);
    }
}

TEST_F(Overlay, AClearMaskBlocksClicksAndKeysToTheWindowUntilDismissed) {
    QSignalSpy clicked(button, &QPushButton::clicked);
    typeInto(window, QStringLiteral("ok"));
    ASSERT_EQ(field->text(), QStringLiteral("ok")) << "the window takes keys before";
    field->clear();
    overlay.showActivity(QStringLiteral("Importing…"));
    EXPECT_EQ(overlay.mode(), Mode::Activity);
    EXPECT_TRUE(overlay.blocksInput());
    EXPECT_EQ(overlay.geometry(), window.rect()) << "it covers the whole window";
    clickAt(window, *button);
    typeInto(window, QStringLiteral("abc"));
    // The window's code moving the focus to the field meanwhile gives the keys nothing.
    field->setFocus(Qt::OtherFocusReason);
    typeInto(window, QStringLiteral("d"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    typeInto(window, QStringLiteral("e"));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(field->text().isEmpty()) << field->text().toStdString();

    QSignalSpy dismissed(&overlay, &ProgressOverlay::dismissed);
    overlay.dismiss();
    EXPECT_FALSE(overlay.blocksInput()) << "input comes back at once, before the fade";
    EXPECT_EQ(dismissed.count(), 0);
    clock.advance(ProgressOverlay::kFadeMs);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_FALSE(overlay.isVisible());
    clickAt(window, *button);
    EXPECT_EQ(clicked.count(), 1);
}

// A blocking overlay takes the keys, and gives the focus back to the control that had it
// (by a click: not as if Tab had moved it) instead of the next control in the window.
TEST_F(Overlay, TheFocusGoesBackToWhereItWasWhenTheBlockEnds) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(button->hasFocus());
    overlay.showActivity(QStringLiteral("Importing…"));
    EXPECT_TRUE(overlay.hasFocus());
    overlay.dismiss();
    clock.advance(ProgressOverlay::kFadeMs);
    EXPECT_TRUE(button->hasFocus())
        << "the focus is on "
        << qPrintable(QApplication::focusWidget()
                          ? QApplication::focusWidget()->metaObject()->className()
                          : "nothing");
}

TEST_F(Overlay, WithoutAMaskTheWindowStaysUsable) {
    overlay.showProgress(0.25, {}, OverlayMask::None);
    EXPECT_FALSE(overlay.blocksInput());
    typeInto(window, QStringLiteral("ok"));
    EXPECT_EQ(field->text(), QStringLiteral("ok"));
    QSignalSpy clicked(button, &QPushButton::clicked);
    clickAt(window, *button);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Overlay, AnAlertAboveTheBlockedWindowStillTakesInput) {
    overlay.showActivity();
    Alert alert(QStringLiteral("Question"), {}, &window);
    alert.addTextField(QStringLiteral("Name"));
    alert.present();
    QTest::keyClicks(alert.textField(0), QStringLiteral("x"));
    EXPECT_EQ(alert.text(0), QStringLiteral("x"));
}

TEST_F(Overlay, ProgressIsClampedAndFollowsEachReport) {
    const double reports[] = {0.1, 0.5, 1.0, 7.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
    const double shown[] = {0.1, 0.5, 1.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i) {
        overlay.showProgress(reports[i]);
        EXPECT_DOUBLE_EQ(overlay.progress(), shown[i]) << i;
        EXPECT_EQ(overlay.mode(), Mode::Progress);
    }
}

TEST_F(Overlay, MarksAndStatusTextsGoByThemselvesAfterTheirDisplayTime) {
    struct Case {
        const char* name;
        void (ProgressOverlay::*show)(const QString&);
        QString status;
        Mode mode;
    };
    const Case cases[] = {
        {"success without text", &ProgressOverlay::showSuccess, {}, Mode::Success},
        {"error", &ProgressOverlay::showError, QStringLiteral("The file could not be opened."),
         Mode::Error},
        {"status", &ProgressOverlay::showStatus, QStringLiteral("Copied."), Mode::Status},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (overlay.*c.show)(c.status);
        EXPECT_EQ(overlay.mode(), c.mode);
        EXPECT_EQ(overlay.status(), c.status);
        EXPECT_FALSE(overlay.blocksInput()) << "a mark shown alone blocks nothing";
        const qint64 shownFor = ProgressOverlay::displayTimeMs(c.status, c.mode);
        clock.advance(shownFor - 1);
        EXPECT_EQ(overlay.mode(), c.mode);
        clock.advance(1);
        EXPECT_EQ(overlay.mode(), Mode::Hidden);
        clock.advance(ProgressOverlay::kFadeMs);
        EXPECT_FALSE(overlay.isVisible());
    }
}

TEST_F(Overlay, AMarkAfterAnImportKeepsItsMaskUntilItGoes) {
    overlay.showActivity(QStringLiteral("Importing…"));
    overlay.showError(QStringLiteral("Could not open the file."));
    EXPECT_TRUE(overlay.blocksInput());
    overlay.showActivity();  // a new request before the mark went: it stays
    clock.advance(10'000);
    EXPECT_EQ(overlay.mode(), Mode::Activity);
}

TEST_F(Overlay, DisplayTimesGrowWithTheTextWithinTheirBounds) {
    EXPECT_EQ(ProgressOverlay::displayTimeMs({}), 1500);
    EXPECT_EQ(ProgressOverlay::displayTimeMs(QString(30, u'x')), 2300);
    EXPECT_EQ(ProgressOverlay::displayTimeMs(QString(500, u'x')), 5000);
    EXPECT_EQ(ProgressOverlay::displayTimeMs(QString(500, u'x'), Mode::Error), 5000);
}

// An error is read by someone whose eyes are on what they asked for (the chart, as the
// band was to start): a short one went in under 2 s, before it was seen. However short
// its text, it stays 3 s; a success or status text of the same length goes sooner.
TEST_F(Overlay, AnErrorStaysLongEnoughToBeRead) {
    const QString texts[] = {{},
                             QStringLiteral("no audio output device"),
                             QStringLiteral("the audio output did not start"),
                             QStringLiteral("Name already in use")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        overlay.showError(text);
        clock.advance(ProgressOverlay::kErrorDisplayMs - 1);
        EXPECT_EQ(overlay.mode(), Mode::Error) << "gone before it could be read";
        clock.advance(1);
        EXPECT_EQ(overlay.mode(), Mode::Hidden);
        clock.advance(ProgressOverlay::kFadeMs);
        overlay.showSuccess(text);
        clock.advance(ProgressOverlay::kErrorDisplayMs - 1);
        EXPECT_EQ(overlay.mode(), Mode::Hidden) << "a success mark is no error";
        clock.advance(ProgressOverlay::kFadeMs);
    }
}

// Never translucent: a chart under a fading box showed through its text.
TEST_F(Overlay, ComesWholeAtOnceAndIsAProgressIndicatorNamedByItsStatus) {
    overlay.showActivity(QStringLiteral("Importing…"));
    EXPECT_DOUBLE_EQ(Animator::opacity(overlay), 1.0);
    overlay.dismiss();
    EXPECT_FALSE(overlay.isVisible()) << "gone at once";
    overlay.showActivity(QStringLiteral("Importing…"));
    EXPECT_DOUBLE_EQ(Animator::opacity(overlay), 1.0);
    clock.advance(ProgressOverlay::kFadeMs);
    EXPECT_DOUBLE_EQ(Animator::opacity(overlay), 1.0);
    EXPECT_EQ(test::roleOf(&overlay), QAccessible::ProgressBar);
    EXPECT_EQ(test::nameOf(&overlay), QStringLiteral("Importing…"));
}

TEST_F(Overlay, FollowsItsWindowsSizeAndIsFoundThroughAnyWidgetInIt) {
    window.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.size(), window.size());
    ProgressOverlay& shared = ProgressOverlay::of(button);
    EXPECT_EQ(&shared, &ProgressOverlay::of(field)) << "one overlay a window";
}

}  // namespace
}  // namespace ui::platform
