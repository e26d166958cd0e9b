/*
 * Exercises the player's glass slider, buttons and segmented control with simulated mouse,
 * keyboard and assistive input. A rule shared by the slider and the segmented control runs through
 * the tests: a change made by the user is reported by a signal, while a value set from code is
 * not. Spies count the signals, so their totals also catch duplicates.
 */
#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

#include "ui/kit/icon_images.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"

namespace ui::player {
namespace {

TEST(GlassSlider, APressOrDragSetsTheValueFromXAloneAndReportsEachChange) {
    GlassSlider slider;
    slider.resize(250, 50);
    QSignalSpy changes(&slider, &GlassSlider::valueChangedByUser);
    QSignalSpy releases(&slider, &GlassSlider::released);
    struct Case {
        int x, y;
        float value;
    };
    // At a width of 250 the track runs from x 25 to x 225, so the value is (x - 25) / 200, held
    // between 0 and 1. For x 125 that is 100 / 200 = 0.5, while x 3 and x 249 fall outside the
    // track and give 0 and 1. The differing y values must have no effect.
    for (const Case& c : {Case{25, 25, 0}, Case{225, 10, 1}, Case{125, 49, 0.5f}, Case{3, 25, 0},
                          Case{249, 25, 1}}) {
        SCOPED_TRACE(c.x);
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(c.x, c.y));
        EXPECT_FLOAT_EQ(slider.value(), c.value);
        EXPECT_FLOAT_EQ(changes.last().at(0).toFloat(), c.value);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(c.x, c.y));
        EXPECT_FLOAT_EQ(releases.last().at(0).toFloat(), c.value);
    }
    // One change for each of the five presses; a release at the same point must not count as
    // another.
    EXPECT_EQ(changes.count(), 5);
    EXPECT_EQ(releases.count(), 5);
}

TEST(GlassSlider, SettingTheValueOrTextReportsNothing) {
    GlassSlider slider;
    QSignalSpy changes(&slider, &GlassSlider::valueChangedByUser);
    slider.setValue(0.7f);
    slider.setText(QStringLiteral("Tempo"));
    EXPECT_FLOAT_EQ(slider.value(), 0.7f);
    EXPECT_EQ(changes.count(), 0);
}

TEST(GlassSlider, AccessibilityStepsDownByHalfTheArrowKeysAWholeStepEitherWay) {
    GlassSlider slider;
    slider.resize(250, 50);
    QSignalSpy changes(&slider, &GlassSlider::valueChangedByUser);
    QSignalSpy releases(&slider, &GlassSlider::released);
    struct Case {
        float from;
        bool up;
        float to;
    };
    // A step up adds 0.05 and a step down takes 0.025. From 0.97 the step up stops at 1. From 0.04
    // the step down lands on 0 rather than 0.015, so low values go straight to the end.
    for (const Case& c : {Case{0.97f, true, 1.0f}, Case{0.5f, false, 0.475f},
                          Case{0.04f, false, 0.0f}, Case{0.2f, true, 0.25f}}) {
        SCOPED_TRACE(c.from);
        slider.setValue(c.from);
        if (c.up) {
            slider.accessibilityIncrement();
        } else {
            slider.accessibilityDecrement();
        }
        EXPECT_NEAR(slider.value(), c.to, 1e-6);
    }
    // A key's step down undoes its step up, on every arrow.
    for (const auto& [up, down] :
         {std::pair{Qt::Key_Right, Qt::Key_Left}, std::pair{Qt::Key_Up, Qt::Key_Down}}) {
        slider.setValue(0.5f);
        QTest::keyClick(&slider, up);
        EXPECT_NEAR(slider.value(), 0.55, 1e-6);
        QTest::keyClick(&slider, down);
        EXPECT_NEAR(slider.value(), 0.5, 1e-6);
        QTest::keyClick(&slider, down);
        EXPECT_NEAR(slider.value(), 0.45, 1e-6);
    }
    // Four accessibility steps plus three key presses for each of two arrow pairs make 4 + 6 = 10.
    // The setValue() calls in between add nothing.
    EXPECT_EQ(changes.count(), 10);
    EXPECT_EQ(releases.count(), 0) << "steps never report a release";
}

TEST(GlassSlider, IsASliderForAssistiveTools) {
    GlassSlider slider;
    slider.setAccessibleName(QStringLiteral("Tempo"));
    // The spoken value is a text of its own, so "120" can be read out while the slider's position
    // stays between 0 and 1.
    slider.setAccessibilityValue(QStringLiteral("120"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&slider);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Tempo"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("120"));
    ASSERT_NE(face->valueInterface(), nullptr);
    ASSERT_NE(face->actionInterface(), nullptr);
    slider.setValue(0.5f);
    // The increase action of the accessibility interface takes the same 0.05 step as
    // accessibilityIncrement().
    face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_NEAR(slider.value(), 0.55, 1e-6);
}

TEST(SquareGlassButton, ATitleSizesTheButtonAroundItsCentre) {
    SquareGlassButton button;
    button.setGeometry(100, 100, 100, 60);
    button.setCTitle(std::nullopt);
    EXPECT_EQ(button.size(), QSize(40, 48));
    // The old centre is 100 + 50 by 100 + 30, and the 40 by 48 button has to keep it. QRectF is
    // needed because QRect::center() works on whole pixels and would give (149, 129).
    EXPECT_EQ(QRectF(button.geometry()).center(), QPointF(150, 130));
    button.setCTitle(QStringLiteral("Library"));
    EXPECT_GT(button.width(), 40);
    EXPECT_EQ(button.height(), 48);
}

TEST(RoundGlassButton, TheFactoriesSetSignTitleAndImage) {
    std::unique_ptr<RoundGlassButton> plus(RoundGlassButton::plusButton());
    std::unique_ptr<RoundGlassButton> minus(RoundGlassButton::minusButton());
    std::unique_ptr<RoundGlassButton> image(
        RoundGlassButton::glassButtonWithImage(kit::IconImages::imageOfMetronomeIcon()));
    EXPECT_TRUE(plus->plus());
    EXPECT_FALSE(plus->cTitle().has_value());
    EXPECT_FALSE(minus->plus());
    // No title and an empty title differ: without one the button shows its plus or minus sign,
    // while an empty one suppresses the sign and leaves the image alone.
    ASSERT_TRUE(image->cTitle().has_value());
    EXPECT_TRUE(image->cTitle()->isEmpty()) << "an image button draws no sign";
    EXPECT_FALSE(image->image().isNull());
}

TEST(GlassSegmentedControl, AClickChoosesAndReportsASegmentSettingItDoesNot) {
    // The third value of a segment is its spoken name. Where it is empty the visible text is used,
    // so segment 0 is read as "0" and segment 2 as "Automatic".
    GlassSegmentedControl control({{QStringLiteral("0"), {}, {}},
                                   {QStringLiteral("1"), {}, {}},
                                   {QStringLiteral("Auto"), {}, QStringLiteral("Automatic")}});
    QSignalSpy chosen(&control, &GlassSegmentedControl::valueChanged);
    // The index is -1 until a segment has been chosen.
    EXPECT_EQ(control.selectedSegmentIndex(), -1);
    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(chosen.count(), 0);
    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    EXPECT_EQ(control.selectedSegmentIndex(), 2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(control.segment(2)->accessibleName(), QStringLiteral("Automatic"));
    EXPECT_EQ(control.segment(0)->accessibleName(), QStringLiteral("0"));
    QTest::mouseClick(control.segment(2), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1) << "the chosen segment again changes nothing";
}

// A screen reader turns a segment on with its toggle action, which is no click: the
// choice is reported all the same, once, and the chosen segment stays on.
TEST(GlassSegmentedControl, TheScreenReadersToggleChoosesASegment) {
    GlassSegmentedControl control(
        {{QStringLiteral("Guitar"), {}, {}}, {QStringLiteral("Piano"), {}, {}}});
    control.setSelectedSegmentIndex(0);
    QSignalSpy chosen(&control, &GlassSegmentedControl::valueChanged);
    // An ASSERT in here leaves only the lambda, so the checks after the call still run.
    const auto toggle = [](QAbstractButton* segment) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(segment);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->actionInterface(), nullptr);
        ASSERT_TRUE(node->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(control.segment(1));
    EXPECT_EQ(control.selectedSegmentIndex(), 1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    // Toggling a plain checkable button again would switch it off; here the segment has to stay on
    // and nothing may be reported.
    toggle(control.segment(1));
    EXPECT_EQ(control.selectedSegmentIndex(), 1) << "the chosen one cannot be turned off";
    EXPECT_EQ(chosen.count(), 1);
}

}  // namespace
}  // namespace ui::player
