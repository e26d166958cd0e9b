/*
 * Exercises the guitar, piano and chord-scale widgets as live Qt objects: what they start with,
 * when they read a setting, how a press and release turn into `chordSelected`, and when selection
 * costs a view its shadow. Settings are written to the shared defaults through ScopedSetting, so
 * the scope in which one lives decides which view or draw sees it. Mouse input passes through
 * `tap`, and a signal spy counts the results. Tests that depend on drawing or on widget lookup
 * place the views under a host widget, which owns and deletes them.
 */
#include "foundation/defaults.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/guitar_chord_view.h"
#include "ui/chords/piano_chord_view.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace ui::chords {
namespace {

// Sets a setting for the life of one test and removes it afterwards.
class ScopedSetting {
public:
    ScopedSetting(const char* key, bool value) : m_key(QString::fromUtf8(key)) {
        foundation::Defaults::standardDefaults().setBool(m_key, value);
    }
    // The key ends up unset, not put back to an earlier value, so nesting two of these on one key
    // would leave it unset once the inner one ends.
    ~ScopedSetting() { (void)foundation::Defaults::standardDefaults().setObject(m_key, {}); }

private:
    QString m_key;
};

TEST(GuitarChordView, StartsBlankAndBecomesAUkulele) {
    GuitarChordView view({0, 0, 80, 100});
    EXPECT_EQ(view.position(), QStringLiteral(""));
    // QString compares null and empty as equal, so the line above can't tell them apart and this
    // check is needed as well.
    EXPECT_FALSE(view.position().isNull());
    EXPECT_EQ(view.chordCode(), QStringLiteral("xxxxxx"));
    EXPECT_EQ(view.stringsArray(), (QStringList{"E", "A", "D", "G", "B", "E"}));
    EXPECT_TRUE(view.castsShadow());
    view.makeIntoUkuleleChordView();
    EXPECT_TRUE(view.isUkulele());
    EXPECT_EQ(view.chordCode(), QStringLiteral("xxxx"));
    EXPECT_EQ(view.stringsArray(), (QStringList{"G", "C", "E", "A"}));
}

TEST(GuitarChordView, ReadsTheHandOnceAtCreation) {
    std::unique_ptr<GuitarChordView> left;
    {
        ScopedSetting hand("GUITAR_CHORDS_LEFT_HANDED", true);
        left = std::make_unique<GuitarChordView>(QRect{0, 0, 80, 100});
    }
    // The setting is already gone here, so a view that looked it up again would report a right
    // hand.
    EXPECT_TRUE(left->isLeftHanded());
    EXPECT_TRUE(left->drawing().leftHanded);
    left->makeIntoUkuleleChordView();
    // The change to a ukulele keeps the stored hand: G C E A comes out reversed.
    EXPECT_EQ(left->stringsArray(), (QStringList{"A", "E", "C", "G"}));
    GuitarChordView right({0, 0, 80, 100});
    EXPECT_FALSE(right.isLeftHanded());
}

TEST(GuitarChordView, ReadsTheMinorSignAtEachDraw) {
    GuitarChordView view({0, 0, 80, 100});
    view.setChordName(QStringLiteral("D-7"));
    EXPECT_FALSE(view.drawing().useMForMinor);
    // The view already exists when the setting appears, unlike the hand in the test above, and the
    // next drawing must still pick it up.
    ScopedSetting minor("USE_M_FOR_MINOR", true);
    EXPECT_TRUE(view.drawing().useMForMinor);
}

// Presses at `from` and releases at `to` on the view.
void tap(QWidget& view, QPoint from, QPoint to) {
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
}

TEST(ChordViews, ATapEndsWithinFortyPointsOfWhereItBegan) {
    struct Case {
        const char* name;
        QPoint from, to;
        bool tapped;
    };
    // A press at (40, 50) gives a square from (20, 30) to (60, 70). A release at x = 59 is inside
    // and one at x = 61 is outside; the exact edge of 20 is left untested.
    const Case cases[] = {
        {"same point", {40, 50}, {40, 50}, true},
        {"19 to the right", {40, 50}, {59, 50}, true},
        {"21 to the right", {40, 50}, {61, 50}, false},
        {"21 up", {40, 50}, {40, 29}, false},
        {"19 down and left", {40, 50}, {21, 69}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuitarChordView guitar({0, 0, 100, 100});
        QSignalSpy calls(&guitar, &ChordViewBase::chordSelected);
        // Selected beforehand so that both outcomes show: a tap clears the selection, a drag out
        // of the square leaves it.
        guitar.setSelected(true);
        tap(guitar, c.from, c.to);
        EXPECT_EQ(guitar.touchBeganHereRect(), QRectF(c.from.x() - 20, c.from.y() - 20, 40, 40));
        EXPECT_EQ(calls.size(), c.tapped ? 1 : 0);
        EXPECT_EQ(guitar.isSelected(), !c.tapped);

        PianoChordView piano({0, 0, 100, 100});
        QSignalSpy pianoCalls(&piano, &ChordViewBase::chordSelected);
        tap(piano, c.from, c.to);
        EXPECT_EQ(pianoCalls.size(), c.tapped ? 1 : 0);
    }
}

TEST(ChordViews, ATapWithoutAHandlerOnlyClearsTheSelection) {
    PianoChordView piano({0, 0, 100, 100});
    piano.setSelected(true);
    tap(piano, {10, 10}, {12, 12});
    EXPECT_FALSE(piano.isSelected());
    ChordScaleView card({0, 0, 110, 50});
    QSignalSpy calls(&card, &ChordViewBase::chordSelected);
    card.setSelected(true);
    tap(card, {10, 10}, {12, 12});
    EXPECT_FALSE(card.isSelected());
    EXPECT_EQ(calls.size(), 1);
}

TEST(ChordViews, ASelectedViewLosesItsShadowAtItsNextDraw) {
    QWidget host;
    host.resize(300, 200);
    auto* guitar = new GuitarChordView({10, 10, 80, 100}, ChordViewBase::Shadow::Cast, &host);
    auto* plain = new PianoChordView({100, 10, 100, 50}, ChordViewBase::Shadow::Cast, &host);
    auto* shadowless = new PianoChordView({100, 80, 100, 50}, ChordViewBase::Shadow::None, &host);
    auto* card = new ChordScaleView({10, 120, 110, 50}, ChordViewBase::Shadow::Cast, &host);
    EXPECT_FALSE(shadowless->castsShadow());
    guitar->setSelected(true);
    card->setSelected(true);
    EXPECT_TRUE(guitar->castsShadow());  // not before it draws
    // Drawing is what takes the shadow away, not `setSelected`, so the host must be drawn and
    // pending events handled before the next checks.
    host.grab();
    QApplication::processEvents();
    EXPECT_FALSE(guitar->castsShadow());
    EXPECT_TRUE(plain->castsShadow());
    EXPECT_TRUE(card->castsShadow());  // a selected card looks as any other
    guitar->setSelected(false);
    host.grab();
    QApplication::processEvents();
    EXPECT_FALSE(guitar->castsShadow());  // and keeps it lost
}

// Each view type has its own meta-object, so looking for one kind among a screen's
// widgets finds that kind only (a view's owner looks its pages up this way).
TEST(ChordViews, LookingUpOneKindOfViewFindsOnlyThatKind) {
    QWidget host;
    new GuitarChordView({0, 0, 80, 100}, ChordViewBase::Shadow::Cast, &host);
    new PianoChordView({0, 0, 100, 50}, ChordViewBase::Shadow::Cast, &host);
    new PianoChordView({0, 60, 100, 50}, ChordViewBase::Shadow::Cast, &host);
    new ChordScaleView({0, 0, 110, 50}, ChordViewBase::Shadow::Cast, &host);
    // A plain widget, which even the lookup by the common base must pass over: 1 + 2 + 1 views
    // make 4.
    new QWidget(&host);
    // `findChildren` matches by meta-object. A view class without its own would share its base's,
    // and this lookup would then return its siblings too.
    EXPECT_EQ(host.findChildren<GuitarChordView*>().size(), 1);
    EXPECT_EQ(host.findChildren<PianoChordView*>().size(), 2);
    EXPECT_EQ(host.findChildren<ChordScaleView*>().size(), 1);
    EXPECT_EQ(host.findChildren<ChordViewBase*>().size(), 4);
}

}  // namespace
}  // namespace ui::chords
