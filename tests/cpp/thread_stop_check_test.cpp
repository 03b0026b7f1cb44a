/*
 * Steps a thread's stop check and reads from a CountingStop how often it was asked. Steps add up
 * across calls until 4096 have gathered, and then one question is put. The order of calls
 * therefore matters within a test.
 */
#include <gtest/gtest.h>

#include "base/utils/thread_stop_check.hpp"
#include "counting_stop.hpp"

namespace zantibrel {
namespace {

using testing::CountingStop;

// Counts `steps` single steps, then reports how many questions they raised.
int questions_after(int steps, CountingStop& stop) {
    for (int i = 0; i < steps; ++i) stop_if_asked_now_and_then();
    return stop.questions();
}

TEST(ThreadStopCheck, TheScopesCheckIsAskedOnceEveryFewThousandSteps) {
    CountingStop never(0);
    const ScopedStopCheck scope(&never);
    EXPECT_EQ(questions_after(4095, never), 0);
    // This single step completes the first 4096.
    EXPECT_EQ(questions_after(1, never), 1);
    EXPECT_EQ(questions_after(3 * 4096, never), 4);
    // Steps counted at once, as a scan counts its kilobytes.
    stop_if_asked_now_and_then(5000);
    EXPECT_EQ(never.questions(), 5);
}

TEST(ThreadStopCheck, AStopAskedThrowsAndAScopeEndedGivesBackTheCheckBeforeIt) {
    CountingStop outer(0);
    CountingStop inner(1);
    const ScopedStopCheck outer_scope(&outer);
    {
        const ScopedStopCheck inner_scope(&inner);
        EXPECT_THROW(questions_after(4096, inner), CallStopped);
    }
    // The inner scope has ended, so these 8192 steps go to the outer check: one question for each
    // 4096, none of them counted by inner.
    EXPECT_NO_THROW(questions_after(2 * 4096, outer));
    EXPECT_EQ(outer.questions(), 2);
    EXPECT_EQ(inner.questions(), 1);
}

TEST(ThreadStopCheck, WithoutAScopeNoStepThrows) {
    EXPECT_NO_THROW(stop_if_asked_now_and_then(1u << 30));
    for (int i = 0; i < 3 * 4096; ++i) stop_if_asked_now_and_then();
}

}  // namespace
}  // namespace zantibrel
