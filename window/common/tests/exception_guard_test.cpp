/*
 * Hands runGuarded small lambdas and records what it does with them: one test for a program that
 * ends normally, and a parameterised one for programs that throw.
 */
#include "exception_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

TEST(ExceptionGuard, NormalEndExitsWithZeroAndShowsNothing)
{
    bool ran = false;
    // Empty until showError is called, which tells "not called" from "called with an empty
    // message".
    std::optional<std::string> shown;

    const int exitCode
        = runGuarded([&] { ran = true; }, [&](const std::string &message) { shown = message; });

    EXPECT_TRUE(ran);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(shown.has_value());
}

struct Failure {
    const char *name;
    std::function<void()> program;
    std::string message;
};

// The name stands for the row, as a std::function has no readable content.
void PrintTo(const Failure &failure, std::ostream *out)
{
    *out << failure.name;
}

class ExceptionGuardFailure : public testing::TestWithParam<Failure> { };

TEST_P(ExceptionGuardFailure, IsShownOnceAndExitsWithOne)
{
    // The text alone would not prove a call: for the thrown 42 the expected message is empty, just
    // as shown is at the start.
    int shownCount = 0;
    std::string shown;

    const int exitCode = runGuarded(GetParam().program, [&](const std::string &text) {
        ++shownCount;
        shown = text;
    });

    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(shown, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Failures, ExceptionGuardFailure,
    testing::Values(Failure {"standard_exception_shows_its_message",
                        [] { throw std::runtime_error("out of memory"); }, "out of memory"},
        Failure {"anything_else_shows_an_empty_message", [] { throw 42; }, ""}),
    [](const testing::TestParamInfo<Failure> &row) { return std::string(row.param.name); });

} // namespace
