/*
 * Tests how NotificationCenter matches and orders its observers, and how ObserverToken controls a
 * registration's lifetime. A handler stays registered while its token is active, so the tests keep
 * tokens in named variables even where they are not used again.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <optional>
#include <vector>

#include "foundation/notification_center.h"

namespace {

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObserverToken;

TEST(NotificationCenter, DeliversInRegistrationOrderWithNameObjectAndUserInfo) {
    NotificationCenter center;
    QStringList calls;
    int sender = 0;
    int other = 0;
    auto first = center.addObserver(QStringLiteral("BAR"), [&](const Notification& n) {
        calls << QStringLiteral("first:") +
                     n.userInfo.value(QStringLiteral("ZVB_BAR_NUMBER")).toString();
    });
    auto fromSender = center.addObserver(QStringLiteral("BAR"), &sender, [&](const Notification&) {
        calls << QStringLiteral("sender");
    });
    auto any = center.addObserver(
        QString(), [&](const Notification& n) { calls << QStringLiteral("any:") + n.name; });
    auto third = center.addObserver(QStringLiteral("BAR"),
                                    [&](const Notification&) { calls << QStringLiteral("third"); });

    // All four match: an observer without a sender accepts any, and an empty name accepts every
    // notification.
    center.post(QStringLiteral("BAR"), &sender, {{QStringLiteral("ZVB_BAR_NUMBER"), 4}});
    EXPECT_EQ(calls, (QStringList{"first:4", "sender", "any:BAR", "third"}));

    calls.clear();
    // Another sender leaves out the filtered observer. With no user info, the missing number reads
    // as empty text, hence "first:".
    center.post(QStringLiteral("BAR"), &other);
    EXPECT_EQ(calls, (QStringList{"first:", "any:BAR", "third"}));

    calls.clear();
    center.post(QStringLiteral("CHORUS"));
    EXPECT_EQ(calls, (QStringList{"any:CHORUS"}));
}

TEST(NotificationCenter, DestroyedOrRemovedTokenStopsDelivery) {
    NotificationCenter center;
    int calls = 0;
    {
        auto token = center.addObserver(QStringLiteral("N"), [&](const Notification&) { ++calls; });
        center.post(QStringLiteral("N"));
        EXPECT_EQ(center.observerCount(), 1);
    }
    center.post(QStringLiteral("N"));
    // The second post came after the token's scope ended, so it is not counted.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0);

    auto token = center.addObserver(QStringLiteral("N"), [&](const Notification&) { ++calls; });
    // Moving hands over the registration without removing it, so the observer is still called once
    // before moved.remove(). That call makes the total 2.
    ObserverToken moved = std::move(token);
    EXPECT_FALSE(token.isActive());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(moved.isActive());
    center.post(QStringLiteral("N"));
    moved.remove();
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, 2);
}

// Observers are kept in optionals so that a handler can destroy a token, its own included, with
// reset().
TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
    NotificationCenter center;
    QStringList calls;
    std::optional<ObserverToken> self;
    std::optional<ObserverToken> later;
    std::optional<ObserverToken> added;
    auto before =
        center.addObserver(QStringLiteral("N"), [&](const Notification&) { calls << "before"; });
    self = center.addObserver(QStringLiteral("N"), [&](const Notification&) {
        calls << "self";
        self.reset();   // removes the running observer; its handler stays alive until it returns
        later.reset();  // removes an observer not yet called in this delivery
        added =
            center.addObserver(QStringLiteral("N"), [&](const Notification&) { calls << "added"; });
    });
    later = center.addObserver(QStringLiteral("N"), [&](const Notification&) { calls << "later"; });

    center.post(QStringLiteral("N"));
    // The observer added during this delivery is not called until the next post, and "later" is
    // skipped although it was registered when the post began.
    EXPECT_EQ(calls, (QStringList{"before", "self"}));
    calls.clear();
    center.post(QStringLiteral("N"));
    EXPECT_EQ(calls, (QStringList{"before", "added"}));
}

// The token is declared outside the block so that the centre is destroyed first; remove() must
// then cope without it.
TEST(NotificationCenter, TokenOutlivingItsCentreIsHarmless) {
    ObserverToken token;
    {
        NotificationCenter center;
        token = center.addObserver(QStringLiteral("N"), [](const Notification&) {});
    }
    token.remove();
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenter, DeliversOnThePostingThread) {
    NotificationCenter center;
    QThread* deliveredOn = nullptr;
    auto token = center.addObserver(
        QStringLiteral("N"), [&](const Notification&) { deliveredOn = QThread::currentThread(); });
    QThread* poster = QThread::create([&] { center.post(QStringLiteral("N")); });
    poster->start();
    // Waiting for the thread to finish makes deliveredOn safe to read here. The thread object is
    // deleted only after its address has been compared.
    poster->wait();
    EXPECT_EQ(deliveredOn, poster);
    delete poster;
}

}  // namespace
