#include "base/utils/per_thread_pattern.hpp"

#include <latch>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quiet_re2_options.hpp"

namespace zantibrel {
namespace {

// The instances that `count` threads, all alive at once, match with; each
// thread first checks that its instance finds `text`, and that it keeps the
// same instance for its next match (a null instance where not).
std::vector<const re2::RE2*> instances_of_threads_alive_together(const PerThreadPattern& pattern, std::size_t count,
                                                                 std::string_view text) {
    std::vector<const re2::RE2*> taken(count, nullptr);
    std::latch all_taken(static_cast<std::ptrdiff_t>(count));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            const re2::RE2& instance = pattern.for_this_thread();
            if (re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), instance) &&
                &pattern.for_this_thread() == &instance) {
                taken[i] = &instance;
            }
            all_taken.arrive_and_wait();
        });
    }
    for (std::thread& thread : threads) thread.join();
    return taken;
}

TEST(PerThreadPatternConcurrency, ThreadsThatEndedHandTheirInstancesToLaterThreads) {
    struct Case {
        const char* name;
        std::size_t together;  // threads alive at once, in every round
        int rounds;
    };
    const Case cases[] = {{"one thread after another", 1, 4}, {"three together", 3, 3}, {"six together", 6, 2}};
    for (const Case& c : cases) {
        const PerThreadPattern pattern("(?P<key>[a-z]+)=(?P<value>\\p{Nd}+)", quiet_options());
        std::set<const re2::RE2*> first_round;
        for (int round = 0; round < c.rounds; ++round) {
            const std::vector<const re2::RE2*> taken =
                instances_of_threads_alive_together(pattern, c.together, "key=42");
            const std::set<const re2::RE2*> distinct(taken.begin(), taken.end());
            EXPECT_FALSE(distinct.contains(nullptr)) << c.name;
            // Threads alive together never share an instance.
            EXPECT_EQ(distinct.size(), c.together) << c.name;
            if (round == 0) {
                first_round = distinct;
                // The first thread takes the instance compiled at construction.
                EXPECT_TRUE(distinct.contains(&pattern.compiled())) << c.name;
            } else {
                // Later rounds take the instances of the threads that ended:
                // nothing is compiled again.
                EXPECT_EQ(distinct, first_round) << c.name << ", round " << round;
            }
        }
    }
}

TEST(PerThreadPatternConcurrency, APatternThatDiesBeforeItsThreadsLeavesThemNothingToHandBack) {
    std::optional<PerThreadPattern> first(std::in_place, "first", quiet_options());
    std::latch matched(2);
    std::latch first_gone(1);
    std::thread holder([&] {
        EXPECT_TRUE(re2::RE2::PartialMatch("the first", first->for_this_thread()));
        matched.count_down();
        first_gone.wait();
        // Ends holding an instance of a pattern that no longer exists.
    });
    std::thread copy_holder([&] {
        EXPECT_TRUE(re2::RE2::PartialMatch("the first", first->for_this_thread()));
        matched.count_down();
        first_gone.wait();
    });
    matched.wait();
    first.reset();
    // May take the first pattern's slot: the threads that end must not hand
    // the first pattern's instances to it.
    const PerThreadPattern second("second", quiet_options());
    first_gone.count_down();
    holder.join();
    copy_holder.join();
    const std::vector<const re2::RE2*> taken = instances_of_threads_alive_together(second, 2, "the second");
    const std::set<const re2::RE2*> distinct(taken.begin(), taken.end());
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_FALSE(distinct.contains(nullptr));
    EXPECT_FALSE(re2::RE2::PartialMatch("the first", second.for_this_thread()));
    EXPECT_TRUE(re2::RE2::PartialMatch("the second", second.for_this_thread()));
}

}  // namespace
}  // namespace zantibrel
