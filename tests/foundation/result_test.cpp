/*
 * Checks that a result or status holds either a success or an error, and that the error's key
 * survives the conversion into it.
 */
#include <gtest/gtest.h>

#include "foundation/result.h"

namespace {

using foundation::Error;
using foundation::Result;
using foundation::Status;

TEST(Result, CarriesEitherTheValueOrTheReason) {
    const Result<int> good = 7;
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);

    const Result<int> bad =
        foundation::makeError(QStringLiteral("error.test"), QStringLiteral("why"));
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().key, QStringLiteral("error.test"));
    EXPECT_EQ(bad.valueOr(3), 3);

    // A default-built Status counts as success, so there is no value to give.
    const Status done;
    EXPECT_TRUE(done.ok());
    const Status failed = Error{QStringLiteral("error.other"), {}};
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().key, QStringLiteral("error.other"));
}

}  // namespace
